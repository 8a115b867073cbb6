// The Deformations dialog: step bars, angle fields and buttons that deform
// the whole outline live, OK keeping the result and Cancel restoring it.
#pragma once

#include "core/Drawing.h"
#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"

namespace tv {

struct Document;
struct Messenger;

class DeformationsDialog : public TemplateDialog {
    Q_OBJECT
public:
    // unsavedChanges is set by OK; messenger.language picks the captions.
    DeformationsDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger, bool& unsavedChanges);

private:
    void Step(int barId, BarStep step);
    void Click(int buttonId);

    DialogOwner m_owner;
    Document& m_doc;
    const Messenger& m_messenger;
    bool& m_unsavedChanges;
    Drawing m_cancelCopy; // the whole Drawing as it was at opening
};

// Runs the dialog modally; returns 1 after OK, 0 after Cancel.
int RunDeformationsDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger, bool& unsavedChanges);

} // namespace tv

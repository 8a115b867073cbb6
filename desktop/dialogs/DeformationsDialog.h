// The Deformations dialog: step bars, angle fields and buttons that deform
// the whole outline live, OK keeping the result and Cancel restoring it.
#pragma once

#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"
#include "session/DeformationSteps.h"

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
    const Messenger& m_messenger;
    DeformationsEdit m_edit;
};

// Runs the dialog modally; returns 1 after OK, 0 after Cancel.
int RunDeformationsDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger, bool& unsavedChanges);

} // namespace tv

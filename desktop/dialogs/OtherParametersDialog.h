// The other parameters dialog: default folder, interface language and hover
// sound, stored at OK; CANCEL, the default button, stores nothing.
#pragma once

#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"

namespace tv {

class SettingsStore;
class UserInterface;

class OtherParametersDialog : public TemplateDialog {
    Q_OBJECT
public:
    // language and hoverSound are the run's copies; ui browses for folders and plays sounds.
    OtherParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui, int& language,
                          int& hoverSound);

private:
    int CheckedSound() const;
    void Store();

    SettingsStore& m_store;
    UserInterface& m_ui;
    int& m_language;
    int& m_hoverSound;
    QString m_shownFolder;       // the folder field at opening
    bool m_folderStored = false; // REP_INSTALL held exactly that
};

// Runs the dialog modally until OK or CANCEL; returns 1 either way.
int RunOtherParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui, int& language,
                             int& hoverSound);

} // namespace tv

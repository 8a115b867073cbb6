// The tip of the day, with its start-up rule and the menu switch of the
// Tips setting, and the About box.
#pragma once

#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"

#include <optional>

namespace tv {

class SettingsStore;

class TipOfTheDayDialog : public TemplateDialog {
    Q_OBJECT
public:
    TipOfTheDayDialog(const DialogOwner& owner, SettingsStore& store, int language);

    // The number of the next tip to show.
    int CurrentTip() const { return m_current; }

private:
    void ShowCurrentAndAdvance();

    SettingsStore& m_store;
    int m_language;
    int m_current = 0;
};

// Runs the tip of the day modally until OK; returns 1.
int RunTipOfTheDayDialog(const DialogOwner& owner, SettingsStore& store, int language);

// At an activation of the main window: when the start-up flag is set, clears
// it, shows the tip of the day and returns the check mark the item "Tips at
// startup" takes from the Tips setting read again; nullopt otherwise.
std::optional<bool> ShowStartupTip(bool& startupTipsFlag, const DialogOwner& owner, SettingsStore& store,
                                   int language);

// The menu command "Tips at startup": the item's new check mark, the
// opposite of the old one, written to Tips as "1" or "0".
bool SwitchTipsAtStartup(bool wasChecked, SettingsStore& store);

class AboutDialog : public TemplateDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const DialogOwner& owner);
};

// Runs the About box modally until OK; returns 1.
int RunAboutDialog(const DialogOwner& owner);

} // namespace tv

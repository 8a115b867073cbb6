// The tip of the day and the About box.
#pragma once

#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"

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
    bool m_tipsAtOpening = true;
};

// Runs the tip of the day modally until OK; returns 1.
int RunTipOfTheDayDialog(const DialogOwner& owner, SettingsStore& store, int language);

class AboutDialog : public TemplateDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const DialogOwner& owner);
};

// Runs the About box modally until OK; returns 1.
int RunAboutDialog(const DialogOwner& owner);

} // namespace tv

// The tip of the day and the About box.
#include "desktop/dialogs/TipAndAboutDialogs.h"

#include "session/TipOfTheDay.h"
#include "settings/SettingsStore.h"
#include "text/Tips.h"

#include <QCheckBox>

namespace tv {

// Shows one tip at a time and keeps the place in the settings between runs. The constructor reads
// the stored number and shows that tip. Each showing moves m_current on, so it names the tip to
// come and not the one on screen. Only the OK handler here writes the check box and the number
// back. The About box below keeps no state.
TipOfTheDayDialog::TipOfTheDayDialog(const DialogOwner& owner, SettingsStore& store, int language)
    : TemplateDialog(*FindDialogTemplate(TipOfTheDayTemplate), owner.window), m_store(store), m_language(language)
{
    // This read of Tips defaults to 0: on a first run the box starts unchecked.
    ControlAs<QCheckBox>(TipStartupBox)->setChecked(ReadSettingNumber(store, SettingTips.key, 0) != 0);
    m_current = TipNumberFromSetting(ReadSettingNumber(store, SettingNumTip));
    ApplyLanguage(language);
    ShowCurrentAndAdvance();
    OnClicked(TipNextButton, [this] { ShowCurrentAndAdvance(); });
    OnClicked(TipOkButton, [this] {
        WriteSetting(m_store, SettingTips.key, ControlAs<QCheckBox>(TipStartupBox)->isChecked() ? "1" : "0");
        // With tip n on screen this stores NextTipNumber(n), so the next run opens with a tip not
        // just read.
        WriteSettingNumber(m_store, SettingNumTip.key, m_current);
        done(1);
    });
    PlaceFromOwnerClient(owner.client);
}

void TipOfTheDayDialog::ShowCurrentAndAdvance()
{
    const std::string_view tip = TipText(m_language, m_current);
    // The length goes along because a string_view need not end in a zero byte.
    SetControlText(TipField, QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())));
    m_current = NextTipNumber(m_current);
}

int RunTipOfTheDayDialog(const DialogOwner& owner, SettingsStore& store, int language)
{
    TipOfTheDayDialog dialog(owner, store, language);
    return dialog.exec();
}

AboutDialog::AboutDialog(const DialogOwner& owner) : TemplateDialog(*FindDialogTemplate(AboutTemplate), owner.window)
{
    OnClicked(1, [this] { done(1); });
    PlaceFromOwnerClient(owner.client);
}

int RunAboutDialog(const DialogOwner& owner)
{
    AboutDialog dialog(owner);
    return dialog.exec();
}

} // namespace tv

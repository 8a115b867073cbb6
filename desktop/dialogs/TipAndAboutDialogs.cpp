// The tip of the day and the About box.
#include "desktop/dialogs/TipAndAboutDialogs.h"

#include "session/TipOfTheDay.h"
#include "settings/SettingsStore.h"
#include "text/Tips.h"

#include <QCheckBox>

namespace tv {

TipOfTheDayDialog::TipOfTheDayDialog(const DialogOwner& owner, SettingsStore& store, int language)
    : TemplateDialog(*FindDialogTemplate(TipOfTheDayTemplate), owner.window), m_store(store), m_language(language)
{
    // Tips is read with the main window's default: on a first start the tip is
    // shown and the box says so.
    m_tipsAtOpening = ReadSettingNumber(store, SettingTips) != 0;
    ControlAs<QCheckBox>(TipStartupBox)->setChecked(m_tipsAtOpening);
    m_current = TipNumberFromSetting(ReadSettingNumber(store, SettingNumTip));
    ApplyLanguage(language);
    ShowCurrentAndAdvance();
    OnClicked(TipNextButton, [this] { ShowCurrentAndAdvance(); });
    OnClicked(TipOkButton, [this] {
        // Tips is the user's choice: written when the box was changed, never
        // from a default the user did not touch.
        const bool tips = ControlAs<QCheckBox>(TipStartupBox)->isChecked();
        if (tips != m_tipsAtOpening)
            WriteSetting(m_store, SettingTips.key, tips ? "1" : "0");
        WriteSettingNumber(m_store, SettingNumTip.key, m_current);
        done(1);
    });
    SetEscapeButton(TipOkButton); // its one way out, which stores only the tip's place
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
    SetEscapeButton(1);
    PlaceFromOwnerClient(owner.client);
}

int RunAboutDialog(const DialogOwner& owner)
{
    AboutDialog dialog(owner);
    return dialog.exec();
}

} // namespace tv

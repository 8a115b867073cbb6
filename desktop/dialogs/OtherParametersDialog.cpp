// Folder, language and sound settings.
#include "desktop/dialogs/OtherParametersDialog.h"

#include "files/DefaultFolder.h"
#include "session/OtherParameters.h"
#include "session/StatusBarTexts.h"
#include "settings/SettingsStore.h"
#include "text/UserInterface.h"

#include <QAbstractButton>

namespace tv {

// Edits the default folder, the interface language and the hover sound. The constructor fills the
// controls from the store and from the run's copies; Store, reached only through OK, hands the
// checked choices to ConfirmOtherParameters and writes the settings it returns. The test button
// changes the run's hover sound at once, and CANCEL does not put it back.
OtherParametersDialog::OtherParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui,
                                             int& language, int& hoverSound)
    : TemplateDialog(*FindDialogTemplate(OtherParametersTemplate), owner.window), m_store(store), m_ui(ui),
      m_language(language), m_hoverSound(hoverSound)
{
    const std::optional<std::string> stored = store.Value(SettingRepInstall.key);
    m_shownFolder = QString::fromStdString(DefaultFolderFrom(stored));
    // True only if the setting exists and DefaultFolderFrom returns it unchanged; a missing value,
    // or one it replaces, counts as not stored.
    m_folderStored = stored && DefaultFolderFrom(stored) == *stored;
    SetControlText(OtherFolderField, m_shownFolder);
    ApplyLanguage(language);
    ControlAs<QAbstractButton>(LanguageButtonForValue(language))->setChecked(true);
    ControlAs<QAbstractButton>(SoundButtonForValue(hoverSound))->setChecked(true);

    OnClicked(OtherOkButton, [this] {
        Store();
        done(1);
    });
    OnClicked(OtherCancelButton, [this] { done(1); });
    OnClicked(OtherSearchButton, [this] {
        // A chosen folder only fills the field and waits for OK; without one the field keeps its
        // text.
        if (const std::optional<std::string> folder = m_ui.BrowseForFolder())
            SetControlText(OtherFolderField, QString::fromStdString(*folder));
    });
    OnClicked(OtherTestButton, [this] {
        // The hover sound changes for the run; nothing is stored.
        m_hoverSound = CheckedSound();
        if (const std::optional<SystemSound> sound = HoverSoundFor(m_hoverSound))
            m_ui.PlaySound(*sound);
    });
    SetEscapeButton(OtherCancelButton);
    PlaceFromOwnerClient(owner.client);
}

int OtherParametersDialog::CheckedSound() const
{
    // The sound buttons' ids must be consecutive, and SoundValueOfButton must give a value for
    // each of them.
    for (int id = OtherNoSoundButton; id <= OtherQuestionSoundButton; ++id) {
        if (ControlAs<QAbstractButton>(id)->isChecked())
            return *SoundValueOfButton(id);
    }
    // With no sound button checked, the run's current sound stands.
    return m_hoverSound;
}

void OtherParametersDialog::Store()
{
    const QString folder = ControlText(OtherFolderField);
    // The last member is true when the folder shown at opening was not the stored one and the
    // field is unchanged. With nothing stored, an untouched field gives true and an edited one
    // false.
    OtherParametersChoice choice{folder.toStdString(), std::nullopt, CheckedSound(),
                                 !m_folderStored && folder == m_shownFolder};
    // If neither button is checked, the language stays nullopt.
    if (ControlAs<QAbstractButton>(OtherFrenchButton)->isChecked())
        choice.language = 1;
    else if (ControlAs<QAbstractButton>(OtherEnglishButton)->isChecked())
        choice.language = 2;
    for (const SettingWrite& write : ConfirmOtherParameters(choice, m_language, m_hoverSound))
        WriteSetting(m_store, write.key, write.value);
}

int RunOtherParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui, int& language,
                             int& hoverSound)
{
    OtherParametersDialog dialog(owner, store, ui, language, hoverSound);
    return dialog.exec();
}

} // namespace tv

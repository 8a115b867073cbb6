// The other parameters dialog's rules: which sound and language buttons
// stand for which values.
#pragma once

#include "text/UserInterface.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum : int {
    OtherFolderField = 102,
    OtherSearchButton = 1010,
    OtherCancelButton = 1011,
    OtherFrenchButton = 1014,
    OtherEnglishButton = 1015,
    OtherNoSoundButton = 1017,
    OtherQuestionSoundButton = 1023,
    OtherTestButton = 1024,
    OtherOkButton = 120,
};

// The sound button checked for a hover sound: 1017 + value for 0 ... 6, and
// "Bip" (1018) for any other value.
int SoundButtonForValue(int sound);
// The value a sound button stands for (0 ... 6), or nullopt for another id.
std::optional<int> SoundValueOfButton(int buttonId);

// The language button checked at opening: Français for exactly 1, English otherwise.
int LanguageButtonForValue(int language);

// What the dialog shows when OK is pressed: the folder as typed, the
// language of the checked button (1 Français, 2 English, nullopt for
// neither) and the sound of the checked sound button.
struct OtherParametersChoice {
    std::string folder;
    std::optional<int> language;
    int sound = 0;
    // The field still shows the platform's default for a missing REP_INSTALL:
    // nothing is written for it, so a default the user never chose (the home
    // folder here) is not stored as if chosen.
    bool folderIsUnstoredDefault = false;
};

struct SettingWrite {
    std::string_view key;
    std::string value;
    friend bool operator==(const SettingWrite&, const SettingWrite&) = default;
};

// OK: the run takes the language (when a button was checked) and the sound;
// the settings to write are returned in this order: the folder (cut to 255
// characters as the field counts them, unchecked otherwise; left out when it
// is the unstored default), the language, the sound.
std::vector<SettingWrite> ConfirmOtherParameters(const OtherParametersChoice& choice, int& language,
                                                 int& hoverSound);

} // namespace tv

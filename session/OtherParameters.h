// The other parameters dialog's rules: which sound and language buttons
// stand for which values.
#pragma once

#include "text/UserInterface.h"

#include <optional>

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

} // namespace tv

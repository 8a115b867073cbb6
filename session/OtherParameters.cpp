// Sound and language buttons of the other parameters dialog.
#include "session/OtherParameters.h"

namespace tv {

int SoundButtonForValue(int sound)
{
    return sound >= 0 && sound <= 6 ? OtherNoSoundButton + sound : OtherNoSoundButton + 1;
}

std::optional<int> SoundValueOfButton(int buttonId)
{
    if (buttonId < OtherNoSoundButton || buttonId > OtherQuestionSoundButton)
        return std::nullopt;
    return buttonId - OtherNoSoundButton;
}

int LanguageButtonForValue(int language)
{
    return language == 1 ? OtherFrenchButton : OtherEnglishButton;
}

} // namespace tv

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

std::optional<SystemSound> SoundForValue(int sound)
{
    switch (sound) {
    case 1:
        return SystemSound::SimpleBeep;
    case 2:
        return SystemSound::Asterisk;
    case 3:
        return SystemSound::Exclamation;
    case 4:
        return SystemSound::Hand;
    case 5:
        return SystemSound::Question;
    case 6:
        return SystemSound::Default;
    default:
        return std::nullopt;
    }
}

int LanguageButtonForValue(int language)
{
    return language == 1 ? OtherFrenchButton : OtherEnglishButton;
}

} // namespace tv

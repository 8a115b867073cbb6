// Sound and language buttons of the other parameters dialog.
#include "session/OtherParameters.h"

#include "files/SettingsKeys.h"

#include <cstddef>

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

namespace {

// The first units UTF-8 text holds as the field counts its characters
// (UTF-16 units: a character beyond U+FFFF counts two), never cutting one.
std::string FirstUnits(const std::string& text, int units)
{
    std::size_t i = 0;
    int counted = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const int width = bytes == 4 ? 2 : 1;
        if (counted + width > units)
            break;
        counted += width;
        i += bytes;
    }
    return text.substr(0, i);
}

} // namespace

std::vector<SettingWrite> ConfirmOtherParameters(const OtherParametersChoice& choice, int& language, int& hoverSound)
{
    std::vector<SettingWrite> writes;
    if (!choice.folderIsUnstoredDefault)
        writes.push_back({SettingRepInstall.key, FirstUnits(choice.folder, 255)});
    if (choice.language) {
        writes.push_back({SettingLangue.key, std::to_string(*choice.language)});
        language = *choice.language;
    }
    writes.push_back({SettingSonWrite.key, std::to_string(choice.sound)});
    hoverSound = choice.sound;
    return writes;
}

} // namespace tv

// Everything the engine asks of the user goes through this narrow interface.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation };
enum class MessageAnswer { Ok, Yes, No };

// The platform sounds the engine plays (recognition end, hover sound).
enum class SystemSound { SimpleBeep, Asterisk, Exclamation, Hand, Question, Default };

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // A modal box; returns the button pressed.
    virtual MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                                         MessageIcon icon) = 0;
    virtual void PlaySound(SystemSound sound) = 0;
    // The colour chooser, fully expanded, opened on initial (0x00BBGGRR) with
    // the run's 16 custom colours, which it may change. Returns the colour it
    // holds when it closes: the chosen one, or initial when it was cancelled.
    virtual std::uint32_t ChooseColour(std::uint32_t initial, std::array<std::uint32_t, 16>& customColours)
    {
        (void)customColours;
        return initial;
    }
    // The folder browser: the chosen folder's path, or nullopt when cancelled.
    virtual std::optional<std::string> BrowseForFolder() { return std::nullopt; }
};

} // namespace tv

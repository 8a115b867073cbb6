// Everything the engine asks of the user goes through this narrow interface.
#pragma once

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
};

} // namespace tv

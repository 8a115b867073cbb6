// A user interface that shows nothing: OK boxes answer OK, questions No.
// For runs where nobody is there to answer (fuzzing, benchmarks).
#pragma once

#include "text/UserInterface.h"

#include <string>

namespace tv {

class SilentUi : public UserInterface {
public:
    MessageAnswer ShowMessageBox(const std::string&, const std::string&, MessageButtons buttons, MessageIcon) override
    {
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
    void PlaySound(SystemSound) override {}
};

} // namespace tv

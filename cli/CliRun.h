// Running torvelin-cli's actions on one state, through the session functions the desktop commands call.
#pragma once

#include "cli/CliOptions.h"
#include "state/AppState.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tv {
struct Messenger;
}

namespace tv::cli {

// The main window's state after its first paint: empty Drawing, client
// 800 x 600, origin (10, 300), zoom 1, no image, journal at 0.
void InitialiseState(AppState& state, int interfaceLanguage);

struct RunResult {
    bool usageError = false; // an action could not run (an index out of range)
    std::string error;
    bool moduleMissing = false; // --open-picture found no picture module
};

// Runs the actions in order; --print writes to out. An open action whose
// reader finds no file tells the messenger's interface (FileNotFound) and the
// run goes on. Stops at the first action that cannot run, leaving the
// state as the earlier actions made it.
RunResult RunActions(AppState& state, const Messenger& messenger, const std::vector<Action>& actions,
                     std::FILE* out, std::FILE* errors);

// The state as project-file lines, each ending in '\n' (for a terminal).
std::string PrintText(const AppState& state);

} // namespace tv::cli

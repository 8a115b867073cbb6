// The project commands of the window: Save project and Save project as, and
// the window title.
#pragma once

#include <string>

namespace tv {

struct AppState;
struct Messenger;

// "wing — TorVelin" for the project wing.TVL, "TorVelin" without a project;
// " *" follows while there are unsaved changes.
std::string WindowTitle(const AppState& state);

// Save project as…: the save dialog (TVL filter, starting where the work is),
// then the project written under ProjectSaveName of the choice, which
// becomes the project's name and the buffer. Returns whether it was written;
// a written project clears the unsaved-changes state.
bool SaveProjectAs(AppState& state, const Messenger& messenger);
// Save project (Ctrl+S): to the project's name without a dialog; without
// one, Save project as.
bool SaveProject(AppState& state, const Messenger& messenger);

} // namespace tv

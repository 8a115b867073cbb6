// Commands over the run's state that open or close the picture.
#pragma once

#include <string>

namespace tv {

struct AppState;
struct Messenger;

// Opens a chosen .BMP: loads it, sets the scroll ranges, checks black and
// white, places the ImageOffset and reads the project file beside it. name is
// the dialogs' file-name buffer: once the picture is accepted, the project
// reader gives it the extension "TVL".
void OpenImageFile(AppState& state, const Messenger& messenger, std::string& name);

// What follows every picture that was opened, by the bitmap open or the
// picture command, with the project file beside it read: the picture's path
// kept in the state and beside the snapshots (a crashed run's outline comes
// back with it), the outline journalled as one change, nothing unsaved.
void PictureOpened(AppState& state, const Messenger& messenger, const std::string& picture);

// Closes the picture: with one loaded, frees it and clears the
// unsaved-changes state (the Drawing stays). Returns whether there was one,
// which is when the window repaints.
bool CloseImageFile(AppState& state);

} // namespace tv

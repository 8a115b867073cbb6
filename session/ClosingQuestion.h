// The closing question, put whenever unsaved work would go: at the close,
// before any command that replaces the outline, and before Close bitmap.
#pragma once

namespace tv {

struct AppState;
struct Messenger;

// The question's Yes: the project written to its name when the work has
// one, else the .DAT save dialog (starting where the work is) and the .DAT
// written. Returns whether the work was saved.
bool SaveWorkBeforeLeaving(AppState& state, const Messenger& messenger);

// At the close. With unsaved changes: "save?" with Yes and No; No closes,
// Yes saves (SaveWorkBeforeLeaving). A cancelled dialog or a failed write
// keeps the program open, so the outline is never lost by a slip. Returns
// whether the window may close.
bool ConfirmClose(AppState& state, const Messenger& messenger);

// Before a command replaces the outline (an open, an import, a picture, a
// recent file, a drop, a file given to the window, Reset) or closes the
// picture. With unsaved changes: "save?" with Yes, No and Cancel; Yes
// saves first, No goes on, Cancel (or Escape) keeps everything. Returns
// whether the command may go on. The command line does not ask: it answers
// every question No, which changes nothing here.
bool AskBeforeDiscarding(AppState& state, const Messenger& messenger);

// Close bitmap (104), after AskBeforeDiscarding. Returns whether a picture
// was closed, which is when the window repaints.
bool CloseImageCommand(AppState& state, const Messenger& messenger);

} // namespace tv

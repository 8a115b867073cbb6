// Editing the outline with the mouse and the keyboard in the main window:
// the rules of each button and key, over the run's state.
#pragma once

#include "core/ViewTransform.h"

#include <optional>

namespace tv {

struct AppState;
struct Messenger;

struct PointerResult {
    bool repaint = false;
    bool openPointDialog = false; // Ctrl+press on a point: edit state.editedPointIndex
};

// Press: a point within reach starts a drag; away from every point the next
// point is appended there (the unsaved-changes state is set even when the
// point is refused). With Ctrl, a point under the pointer (also one just
// appended) is given to the point coordinates dialog at place (0, 0).
PointerResult LeftButtonDown(AppState& state, const Messenger& messenger, WindowPoint at, bool ctrl);
// Release of a drag: with Shift a new point after the grabbed one, else the
// grabbed point moved here (with its snapshot, even without a move).
PointerResult LeftButtonUp(AppState& state, const Messenger& messenger, WindowPoint at, bool shift);
// Deletes the point under the pointer, if any.
PointerResult RightButtonDown(AppState& state, const Messenger& messenger, WindowPoint at);

enum class EditKey { Up, Down, Left, Right, Escape, Delete, Space, Enter, Other };

struct KeyResult {
    bool repaint = false;
    std::optional<WindowPoint> movePointer; // where the mouse pointer is put, in client pixels
};

// A key with the pointer at client pixel `pointer`: the arrows move the
// pointer (by 1, with Shift by 10), with Ctrl the outline by 10 units, with
// Ctrl and Shift the picture by one unit; Escape cancels a drag; Delete acts
// as a right click; Space appends at the pointer (Ctrl+Space puts the origin
// there); Enter says "Gagné" over a set pixel of the picture, then acts as
// Space. Space and Enter leave the unsaved-changes state alone.
KeyResult KeyDown(AppState& state, const Messenger& messenger, EditKey key, bool ctrl, bool shift, WindowPoint pointer);

} // namespace tv

// The outline's edit commands over the run's state, each with its
// unsaved-changes rule, as the mouse, the menu and the command line give them.
#pragma once

#include <cstdint>

namespace tv {

struct AppState;
struct Messenger;

// A click away from every point: the point is appended and the outline marked
// unsaved, even when a full Drawing refuses it.
void AppendPointCommand(AppState& state, const Messenger& messenger, std::int32_t x, std::int32_t y);
// A drag's release: the point moved there, with its snapshot; marked unsaved.
void MovePointCommand(AppState& state, const Messenger& messenger, int index, std::int32_t x, std::int32_t y);
// A drag's release with Shift: a new point after index, without a snapshot; marked unsaved.
void InsertPointCommand(AppState& state, int index, std::int32_t x, std::int32_t y);
// A right click on a point: deleted, with its snapshot; marked unsaved.
void DeletePointCommand(AppState& state, const Messenger& messenger, int index);

// The edit commands of the menu: Undo (40005, see RunUndoCommand) and Centre
// (122), which leaves the unsaved-changes state alone. Any other id does nothing.
void RunEditCommand(AppState& state, const Messenger& messenger, int id);

} // namespace tv

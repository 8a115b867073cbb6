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
// A drag's release with Shift: a new point after index, with its snapshot; marked unsaved.
void InsertPointCommand(AppState& state, const Messenger& messenger, int index, std::int32_t x, std::int32_t y);
// A right click on a point: deleted, with its snapshot; marked unsaved.
void DeletePointCommand(AppState& state, const Messenger& messenger, int index);

// Ctrl and an arrow: the whole outline moved by (dx, dy), one snapshot per
// press; marked unsaved. An empty outline has nothing to move.
void MoveOutlineCommand(AppState& state, const Messenger& messenger, std::int32_t dx, std::int32_t dy);

// What follows every change of the outline that its operation does not
// journal itself: the snapshot, and the outline marked unsaved.
void JournalOutlineChange(AppState& state, const Messenger& messenger);

// The edit commands of the menu: Undo (40005, see RunUndoCommand) and Centre
// (122), a journalled change. Any other id does nothing.
void RunEditCommand(AppState& state, const Messenger& messenger, int id);

} // namespace tv

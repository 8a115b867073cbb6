// The outline's edit commands and their unsaved-changes rule.
#include "session/EditCommands.h"

#include "core/Drawing.h"
#include "history/PointEdits.h"
#include "history/Snapshots.h"
#include "session/CommandIds.h"
#include "session/FileCommands.h"
#include "state/AppState.h"

namespace tv {

void AppendPointCommand(AppState& state, const Messenger& messenger, std::int32_t x, std::int32_t y)
{
    AppendPoint(state.doc, messenger, x, y);
    state.unsavedChanges = true;
}

void MovePointCommand(AppState& state, const Messenger& messenger, int index, std::int32_t x, std::int32_t y)
{
    MovePoint(state.doc, messenger, index, x, y);
    state.unsavedChanges = true;
}

void InsertPointCommand(AppState& state, const Messenger& messenger, int index, std::int32_t x, std::int32_t y)
{
    // InsertPointAfter is given the Drawing alone and cannot journal, so the snapshot is taken by
    // the next call. MovePoint and DeletePoint receive the Document and the messenger and record
    // their own; journalling here after them would add a second snapshot for one edit.
    InsertPointAfter(state.doc.drawing, index, x, y);
    JournalOutlineChange(state, messenger);
}

void MoveOutlineCommand(AppState& state, const Messenger& messenger, std::int32_t dx, std::int32_t dy)
{
    // Leaving before the journal call keeps a key press on an empty outline from adding a snapshot
    // or marking it unsaved.
    if (state.doc.drawing.count == 0)
        return;
    TranslateDrawing(state.doc.drawing, dx, dy);
    JournalOutlineChange(state, messenger);
}

void JournalOutlineChange(AppState& state, const Messenger& messenger)
{
    // Call this after the change: the snapshot holds the outline as it is now.
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = true;
}

void DeletePointCommand(AppState& state, const Messenger& messenger, int index)
{
    state.unsavedChanges = true;
    DeletePoint(state.doc, messenger, index);
}

void RunEditCommand(AppState& state, const Messenger& messenger, int id)
{
    // Undo must not pass through JournalOutlineChange, which would record the reloaded outline as
    // a new change.
    if (id == CmdUndo)
        RunUndoCommand(state, messenger);
    else if (id == CmdCentreDrawing && state.doc.drawing.count > 0) {
        CentreDrawing(state.doc.drawing);
        JournalOutlineChange(state, messenger);
    }
}

} // namespace tv

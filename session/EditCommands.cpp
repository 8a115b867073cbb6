// The outline's edit commands and their unsaved-changes rule.
#include "session/EditCommands.h"

#include "core/Drawing.h"
#include "history/PointEdits.h"
#include "session/CommandIds.h"
#include "session/FileCommands.h"
#include "state/AppState.h"

namespace tv {

// Hands each point edit to the history functions and then or beforehand raises the unsaved flag,
// without asking whether the edit took effect; the menu's undo and centring do not raise it here.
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

void InsertPointCommand(AppState& state, int index, std::int32_t x, std::int32_t y)
{
    InsertPointAfter(state.doc.drawing, index, x, y);
    state.unsavedChanges = true;
}

void DeletePointCommand(AppState& state, const Messenger& messenger, int index)
{
    state.unsavedChanges = true;
    DeletePoint(state.doc, messenger, index);
}

void RunEditCommand(AppState& state, const Messenger& messenger, int id)
{
    // Undo gets the whole state because it may also replace the shared file name, while centring
    // needs just the outline.
    if (id == CmdUndo)
        RunUndoCommand(state, messenger);
    else if (id == CmdCentreDrawing)
        CentreDrawing(state.doc.drawing);
}

} // namespace tv

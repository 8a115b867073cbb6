// The mouse and key rules of the main window.
#include "session/PointerEditing.h"

#include "core/Drawing.h"
#include "core/Numeric.h"
#include "files/ImageDib.h"
#include "history/PointEdits.h"
#include "session/EditCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"

namespace tv {

namespace {

// Goes through the document's current view, so the same pixel gives another drawing position once
// the origin has moved. A position worked out before a change of view must not be reused after it.
DrawingPos ToDrawing(const AppState& state, WindowPoint p)
{
    return WindowToDrawing(state.doc.view, p.x, p.y);
}

// Adds in 64 bits and then clamps, so a coordinate at 2147483647 stepped by 1 stays there instead
// of overflowing.
std::int32_t Step(std::int32_t v, std::int64_t by)
{
    return SaturateToInt32(std::int64_t{v} + by);
}

KeyResult Append(AppState& state, const Messenger& messenger, bool ctrl, WindowPoint p)
{
    if (ctrl) {
        // Client pixels, not divided by the zoom: at zoom 1 the drawing origin comes under the pointer.
        state.doc.view.originX = p.x;
        state.doc.view.originY = p.y;
    } else {
        const DrawingPos d = ToDrawing(state, p);
        AppendPointCommand(state, messenger, d.x, d.y);
    }
    return {true, std::nullopt};
}

} // namespace

PointerResult LeftButtonDown(AppState& state, const Messenger& messenger, WindowPoint at, bool ctrl)
{
    PointerResult result;
    const DrawingPos d = ToDrawing(state, at);
    // pendingDrag carries the grabbed point's index from this press to LeftButtonUp; -1 means that
    // nothing is held, and the release then does nothing.
    state.pendingDrag = HitTestPoint(state.doc.drawing, d.x, d.y);
    if (state.pendingDrag == -1) {
        AppendPointCommand(state, messenger, d.x, d.y);
        result.repaint = true;
    }
    if (ctrl) {
        // Tests again instead of reusing pendingDrag, which is still -1 when the point was
        // appended just above. If the append was refused, this finds nothing and no dialog opens.
        state.editedPointIndex = HitTestPoint(state.doc.drawing, d.x, d.y);
        if (state.editedPointIndex != -1) {
            state.pointDialogPlace = {0, 0};
            result.openPointDialog = true;
        }
    }
    return result;
}

PointerResult LeftButtonUp(AppState& state, const Messenger& messenger, WindowPoint at, bool shift)
{
    if (state.pendingDrag == -1)
        return {};
    const DrawingPos d = ToDrawing(state, at);
    if (shift)
        InsertPointCommand(state, messenger, state.pendingDrag, d.x, d.y);
    else
        MovePointCommand(state, messenger, state.pendingDrag, d.x, d.y);
    // Cleared only after the command has used the index; left set, the next release would edit the
    // same point again.
    state.pendingDrag = -1;
    return {true, false};
}

PointerResult RightButtonDown(AppState& state, const Messenger& messenger, WindowPoint at)
{
    const DrawingPos d = ToDrawing(state, at);
    const int hit = HitTestPoint(state.doc.drawing, d.x, d.y);
    if (hit == -1)
        return {};
    DeletePointCommand(state, messenger, hit);
    return {true, false};
}

KeyResult KeyDown(AppState& state, const Messenger& messenger, EditKey key, bool ctrl, bool shift, WindowPoint p)
{
    const bool arrow = key == EditKey::Up || key == EditKey::Down || key == EditKey::Left || key == EditKey::Right;
    if (arrow) {
        // (dx, dy) on the screen, y downward.
        const int sx = key == EditKey::Left ? -1 : key == EditKey::Right ? 1 : 0;
        const int sy = key == EditKey::Up ? -1 : key == EditKey::Down ? 1 : 0;
        KeyResult result;
        if (ctrl && shift) {
            // The picture moves against the arrow, so the outline moves along it over the picture.
            ImageOffset& offset = state.doc.imageOffset;
            // (Drawing y grows upward, so moving down the screen is y - 1.)
            offset.x = Step(offset.x, -sx);
            // Right (sx = 1) takes offset.x from 5 to 4, while Down (sy = 1) takes offset.y from 5
            // to 6: the signs differ because only y is flipped between screen and drawing.
            offset.y = Step(offset.y, sy);
            result.repaint = true;
        } else if (ctrl) {
            // Up gives sy = -1, hence +10 in drawing y.
            MoveOutlineCommand(state, messenger, 10 * sx, -10 * sy);
            result.repaint = true;
        } else {
            const int by = shift ? 10 : 1;
            p.x = Step(p.x, std::int64_t{by} * sx);
            p.y = Step(p.y, std::int64_t{by} * sy);
        }
        // With Ctrl, p is still the position passed in, so the pointer is put back where it was.
        result.movePointer = p;
        return result;
    }
    switch (key) {
    // Dropping the grab makes the coming button release a no-op, so the point stays where it was.
    case EditKey::Escape: state.pendingDrag = -1; return {false, p};
    case EditKey::Delete: return {RightButtonDown(state, messenger, p).repaint, std::nullopt};
    case EditKey::Space: return Append(state, messenger, ctrl, p);
    case EditKey::Enter: {
        // The picture's own pixel at the drawing coordinates, without the ImageOffset.
        const DrawingPos d = ToDrawing(state, p);
        // d is taken before Append, because Ctrl+Enter moves the origin there and the pointer
        // would then lie over another drawing position.
        if (ImageDibPixel(state.image, d.x, d.y) != 0)
            ShowMessage(messenger, MsgWon);
        return Append(state, messenger, ctrl, p);
    }
    default: return {};
    }
}

} // namespace tv

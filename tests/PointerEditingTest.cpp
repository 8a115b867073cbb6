// Tests of the mouse and key rules of the main window.
#include "session/PointerEditing.h"

#include "session/CommandIds.h"
#include "session/EditCommands.h"

#include "files/ImageDib.h"
#include "state/AppState.h"

#include "BmpBuilder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Drives the pointer, key and edit commands directly on a fresh AppState, with no window, and
// checks the points, the unsaved flag, the snapshot counter and the returned result. A press
// either appends a point or grabs one within reach by putting its index in pendingDrag; the
// release then moves or inserts, so the two calls must come in that order on the same state. Keys
// go through KeyDown with the pointer position passed in. The table tests build a new Editing for
// each case, so no points or snapshots carry over.
struct Editing {
    test::UiFixture f;
    AppState state;
    // Origin at client (10, 200), zoom 1, y upwards: client (110, 150) is drawing point (110 - 10,
    // 200 - 150) = (100, 50), the point most tests use.
    Editing() { state.doc.view = {10, 200, 1.0f}; }
    int Snapshots() const { return state.doc.journal.counter; }
    std::vector<DrawingPoint> Points() const { return test::Points(state.doc.drawing); }
    void Click(int x, int y, bool shift = false)
    {
        // Ctrl is read on the press and Shift on the release, so a plain click passes false here
        // and hands shift to the release.
        LeftButtonDown(state, f.messenger, {x, y}, false);
        LeftButtonUp(state, f.messenger, {x, y}, shift);
    }
};

TEST(PointerEditing, ClickAppendsAndMarksUnsavedEvenWhenRefused)
{
    Editing e;
    e.Click(5, 150); // x = -5: refused
    EXPECT_TRUE(e.Points().empty());
    EXPECT_TRUE(e.state.unsavedChanges);
    const PointerResult r = LeftButtonDown(e.state, e.f.messenger, {110, 150}, false);
    EXPECT_TRUE(r.repaint);
    EXPECT_FALSE(r.openPointDialog);
    EXPECT_EQ(e.Points(), (std::vector<DrawingPoint>{{100, 50}}));
    // The press that appends a point does not grab it, so the release of the same click leaves it
    // where it was put.
    EXPECT_EQ(e.state.pendingDrag, -1);
    // Only the accepted point took a snapshot; the refused click set the unsaved flag but left the
    // counter alone.
    EXPECT_EQ(e.Snapshots(), 1);
}

TEST(PointerEditing, DragsMoveOrInsertAtTheRelease)
{
    // pressDx and releaseDx are client pixels from x = 110, where the first click puts the point.
    struct Case {
        float zoom;
        int pressDx;
        int releaseDx;
        bool shift;
        std::vector<DrawingPoint> points;
        int snapshots;
    };
    // A move puts the point at the release position and does not keep the grab offset: pressed and
    // released at 111, the point goes from 100 to 101. At zoom 4, 110 / 4 - 10 = 17.5 and 111 / 4
    // - 10 = 17.75 both give x = 17, and 200 - 150 / 4 = 162.5 gives y = 162.
    const Case cases[] = {
        {1.0f, 0, 20, false, {{120, 50}}, 2},
        {1.0f, 0, 20, true, {{100, 50}, {120, 50}}, 2}, // the insertion has its snapshot too
        {1.0f, 0, 0, false, {{100, 50}}, 2}, // a click on a point is a move with its snapshot
        {1.0f, 1, 1, false, {{101, 50}}, 2}, // the second click hits the first point
        {4.0f, 1, 1, false, {{17, 162}}, 2}, // at zoom 4 both clicks are the same drawing point
    };
    for (const Case& c : cases) {
        Editing e;
        // Set before the first click, since the zoom decides which drawing point that click makes.
        e.state.doc.view.zoom = c.zoom;
        LeftButtonDown(e.state, e.f.messenger, {110, 150}, false);
        LeftButtonUp(e.state, e.f.messenger, {110, 150}, false);
        // The first click has set the flag; clearing it makes the later check prove that the drag
        // sets it again.
        e.state.unsavedChanges = false;
        LeftButtonDown(e.state, e.f.messenger, {110 + c.pressDx, 150}, false);
        // The press found point 0 and holds it by index; the outline changes at the release.
        EXPECT_EQ(e.state.pendingDrag, 0);
        const PointerResult r = LeftButtonUp(e.state, e.f.messenger, {110 + c.releaseDx, 150}, c.shift);
        EXPECT_TRUE(r.repaint);
        EXPECT_EQ(e.Points(), c.points) << c.releaseDx << c.shift;
        // One snapshot for the first click and one for the release, even where the point ends in
        // its old place.
        EXPECT_EQ(e.Snapshots(), c.snapshots);
        EXPECT_TRUE(e.state.unsavedChanges);
        EXPECT_EQ(e.state.pendingDrag, -1);
    }
}

TEST(PointerEditing, EscapeCancelsADragAndAReleaseWithoutDragDoesNothing)
{
    Editing e;
    e.Click(110, 150);
    LeftButtonDown(e.state, e.f.messenger, {110, 150}, false);
    const KeyResult k = KeyDown(e.state, e.f.messenger, EditKey::Escape, false, false, {110, 150});
    // Escape leaves the pointer where it was.
    EXPECT_EQ(k.movePointer, (WindowPoint{110, 150}));
    // With the drag cancelled, this release 40 pixels to the right has nothing to move.
    EXPECT_FALSE(LeftButtonUp(e.state, e.f.messenger, {150, 150}, false).repaint);
    EXPECT_EQ(e.Points(), (std::vector<DrawingPoint>{{100, 50}}));
}

TEST(PointerEditing, RightClickAndDeleteRemoveThePointWithinReach)
{
    // Either side of the reach at zoom 1: two pixels away still hits, three misses and must leave
    // both the point and the flag untouched.
    for (const int away : {2, 3}) {
        Editing e;
        e.Click(110, 150);
        e.state.unsavedChanges = false;
        const bool hit = away == 2;
        EXPECT_EQ(RightButtonDown(e.state, e.f.messenger, {110 + away, 150}).repaint, hit);
        EXPECT_EQ(e.Points().empty(), hit);
        EXPECT_EQ(e.state.unsavedChanges, hit);
    }
    Editing e;
    e.Click(110, 150);
    // One pixel off in both directions is still within reach.
    EXPECT_TRUE(KeyDown(e.state, e.f.messenger, EditKey::Delete, false, false, {111, 151}).repaint);
    EXPECT_TRUE(e.Points().empty());
}

TEST(PointerEditing, CtrlPressOpensThePointUnderThePointer)
{
    Editing e;
    e.Click(110, 150);
    // A place other than {0, 0}, so that the check below shows the press resetting it.
    e.state.pointDialogPlace = {5, 5};
    PointerResult r = LeftButtonDown(e.state, e.f.messenger, {111, 150}, true);
    EXPECT_TRUE(r.openPointDialog);
    EXPECT_EQ(e.state.editedPointIndex, 0);
    EXPECT_EQ(e.state.pendingDrag, 0); // it starts a drag too
    EXPECT_EQ(e.state.pointDialogPlace, (DialogPlace{0, 0}));
    // Away from every point: the point is appended there, then found.
    r = LeftButtonDown(e.state, e.f.messenger, {200, 150}, true);
    EXPECT_TRUE(r.openPointDialog);
    // Client (200, 150) is (190, 50), far from point 0, so the new point gets index 1 although the
    // earlier drag was not released.
    EXPECT_EQ(e.state.editedPointIndex, 1);
    // Refused left of the axis: nothing to open.
    r = LeftButtonDown(e.state, e.f.messenger, {2, 150}, true);
    EXPECT_FALSE(r.openPointDialog);
    // x = 2 - 10 = -8 is refused, and the index from the previous press must not survive.
    EXPECT_EQ(e.state.editedPointIndex, -1);
}

TEST(PointerEditing, ArrowKeys)
{
    struct Case {
        EditKey key;
        bool ctrl, shift;
        WindowPoint pointer;
        DrawingPoint point;
        ImageOffset offset;
        bool repaint;
    };
    const WindowPoint p{110, 150};
    // Plain arrows move the pointer by 1 pixel, with Shift by 10. Ctrl moves the outline by 10
    // drawing units, so Up takes y from 50 to 60. Ctrl and Shift change the picture offset by 1,
    // with Left giving +1 in x and Up -1 in y. With Ctrl the pointer stays at p.
    const Case cases[] = {
        {EditKey::Up, false, false, {110, 149}, {100, 50}, {0, 0}, false},
        {EditKey::Right, false, false, {111, 150}, {100, 50}, {0, 0}, false},
        {EditKey::Down, false, true, {110, 160}, {100, 50}, {0, 0}, false},
        {EditKey::Left, false, true, {100, 150}, {100, 50}, {0, 0}, false},
        {EditKey::Up, true, false, p, {100, 60}, {0, 0}, true},
        {EditKey::Left, true, false, p, {90, 50}, {0, 0}, true},
        {EditKey::Left, true, true, p, {100, 50}, {1, 0}, true},
        {EditKey::Up, true, true, p, {100, 50}, {0, -1}, true},
    };
    for (const Case& c : cases) {
        Editing e;
        e.Click(110, 150);
        e.state.unsavedChanges = false;
        // Taken after the click, whose own snapshot must not count towards the key press.
        const int snapshots = e.Snapshots();
        const KeyResult r = KeyDown(e.state, e.f.messenger, c.key, c.ctrl, c.shift, p);
        EXPECT_EQ(r.movePointer, c.pointer);
        EXPECT_EQ(r.repaint, c.repaint);
        EXPECT_EQ(e.Points(), (std::vector<DrawingPoint>{c.point}));
        EXPECT_EQ(e.state.doc.imageOffset, c.offset);
        // Moving the outline is a change of it, one snapshot per press;
        // moving the pointer or the picture is not.
        const bool outlineMoved = c.ctrl && !c.shift;
        EXPECT_EQ(e.state.unsavedChanges, outlineMoved);
        EXPECT_EQ(e.Snapshots(), snapshots + (outlineMoved ? 1 : 0));
    }
}

TEST(PointerEditing, SpaceAndEnterAppendAtThePointer)
{
    Editing e;
    EXPECT_TRUE(KeyDown(e.state, e.f.messenger, EditKey::Space, false, false, {110, 150}).repaint);
    EXPECT_EQ(e.Points(), (std::vector<DrawingPoint>{{100, 50}}));
    EXPECT_TRUE(e.state.unsavedChanges); // a point put in is unsaved work, whichever key put it

    // With Ctrl, Space moves the origin of the view to the pointer.
    KeyDown(e.state, e.f.messenger, EditKey::Space, true, false, {110, 150});
    EXPECT_EQ(e.state.doc.view.originX, 110); // client pixels, whatever the zoom
    EXPECT_EQ(e.state.doc.view.originY, 150);

    // Enter: "Gagné" over a set pixel of the picture (no ImageOffset), then as Space.
    Editing g;
    g.f.language = 1;
    // An offset that would make the lookup miss the single set pixel at (100, 50) if it were
    // applied.
    g.state.doc.imageOffset = {40, 40};
    g.state.image = DecodeImageDib(test::MakeBmp(
        {.width = 200, .height = 100, .pixel = [](int x, int y) { return x == 100 && y == 50 ? 1 : 0; }}));
    ASSERT_TRUE(g.state.image);
    KeyDown(g.state, g.f.messenger, EditKey::Enter, false, false, {111, 150});
    // Drawing point (101, 50) is one pixel beside the set one, so no message comes.
    EXPECT_TRUE(g.f.ui.messages.empty());
    KeyDown(g.state, g.f.messenger, EditKey::Enter, false, false, {110, 150});
    ASSERT_EQ(g.f.ui.messages.size(), 1u);
    EXPECT_EQ(g.f.ui.messages[0].text, "Gagné");
    // Both presses appended, the second only one pixel from the first point: Enter does not grab a
    // point in reach as a mouse press does. The message does not stop the append.
    EXPECT_EQ(g.Points(), (std::vector<DrawingPoint>{{101, 50}, {100, 50}}));
    EXPECT_TRUE(g.state.unsavedChanges);
    EXPECT_FALSE(KeyDown(g.state, g.f.messenger, EditKey::Other, false, false, {0, 0}).repaint);
}

// The same commands as the command line runs them: every change of the
// outline is one snapshot and marks it unsaved, Centre and a Ctrl+arrow move too.
TEST(EditCommands, EachChangeOfTheOutlineIsJournalledAndMarkedUnsaved)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*run)(AppState&, const Messenger&);
        std::vector<DrawingPoint> expected;
        bool unsaved;
    };
    // Insert puts the new point after the given index. Centre shifts x so that the smallest
    // becomes 0 (10 to 0) and y so that the middle of the range does: (4 - 6) / 2 = -1, so 4
    // becomes 5 and -6 becomes -5.
    const Case cases[] = {
        {"append", [](AppState& s, const Messenger& m) { AppendPointCommand(s, m, 30, 2); },
         {{10, 4}, {20, -6}, {30, 2}}, true},
        {"move", [](AppState& s, const Messenger& m) { MovePointCommand(s, m, 1, 25, 0); },
         {{10, 4}, {25, 0}}, true},
        {"insert", [](AppState& s, const Messenger& m) { InsertPointCommand(s, m, 0, 15, 1); },
         {{10, 4}, {15, 1}, {20, -6}}, true},
        {"delete", [](AppState& s, const Messenger& m) { DeletePointCommand(s, m, 0); }, {{20, -6}}, true},
        {"centre", [](AppState& s, const Messenger& m) { RunEditCommand(s, m, CmdCentreDrawing); },
         {{0, 5}, {10, -5}}, true},
        {"ctrl+left", [](AppState& s, const Messenger& m) { KeyDown(s, m, EditKey::Left, true, false, {0, 0}); },
         {{0, 4}, {10, -6}}, true},
        {"other id", [](AppState& s, const Messenger& m) { RunEditCommand(s, m, CmdAbout); },
         {{10, 4}, {20, -6}}, false},
    };
    for (const Case& c : cases) {
        Editing e;
        // Set directly and not through a command, so the counter starts at 0 and the flag is
        // clear.
        e.state.doc.drawing = test::MakeDrawing({{10, 4}, {20, -6}});
        c.run(e.state, e.f.messenger);
        EXPECT_EQ(e.Points(), c.expected) << c.name;
        EXPECT_EQ(e.state.unsavedChanges, c.unsaved) << c.name;
        // The unsaved column also gives the expected count: one snapshot for a change, none for an
        // id that edits nothing.
        EXPECT_EQ(e.state.doc.journal.counter, c.unsaved ? 1 : 0) << c.name;
    }
}

} // namespace
} // namespace tv

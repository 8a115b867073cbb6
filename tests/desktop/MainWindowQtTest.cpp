// The real main window on the offscreen platform, driven with QTest mouse and
// key events at client coordinates and a scripted user interface.
#include "desktop/MainWindow.h"
#include "desktop/StatusBar.h"
#include "desktop/dialogs/TemplateDialog.h"
#include "desktop/resources/Artwork.h"
#include "files/DefaultFolder.h"
#include "files/ImageDib.h"
#include "paint/ImageRendering.h"
#include "recognition/Recognition.h"
#include "session/CommandIds.h"
#include "session/OtherParameters.h"
#include "settings/SettingsStore.h"

#include "BmpBuilder.h"
#include "TestSupport.h"
#include "WhenModalOpens.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>

namespace tv {
namespace {

// Opens the window once per language and reads the labels back from the live menus, then checks
// marks that do not depend on the language: zoom 1, no grid and both bars on, the other choices
// off.
TEST_F(WindowTest, MenuLabelsInEachLanguageAndTheInitialCheckMarks)
{
    struct Case {
        int language;
        const char* file;
        const char* quit;
        const char* tvl;
        const char* zoomHalf;
    };
    // The .TVL label is the one column that differs in all three rows: languages 1 and 3 share
    // "&Fichier", 1 and 2 share "Exit", and the zoom label, with its decimal comma, is the same
    // throughout.
    const Case cases[] = {
        {1, "&Fichier", "Exit", "Ouvrir un .&TVL", "Zoom x&0,5"},
        {2, "&File", "Exit", "Open .&TVL file", "Zoom x&0,5"},
        {3, "&Fichier", "&Quitter", "Ouvrir un fichier &TVL", "Zoom x&0,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Open(c.language);
        EXPECT_EQ(window->windowTitle(), "TorVelin");
        EXPECT_EQ(window->menuBar()->actions().at(0)->text(), QString::fromUtf8(c.file));
        EXPECT_EQ(MenuLabel(CmdQuit), QString::fromUtf8(c.quit));
        EXPECT_EQ(MenuLabel(CmdOpenProject), QString::fromUtf8(c.tvl));
        EXPECT_EQ(MenuLabel(CmdZoomHalf), QString::fromUtf8(c.zoomHalf));
        EXPECT_EQ(MenuLabel(CmdUndo), "Undo\tCtrl+Z");
        for (const int id : std::initializer_list<int>{CmdZoomOne, CmdGridNone, CmdToggleToolbar, CmdToggleStatusBar})
            EXPECT_TRUE(window->MenuAction(id)->isChecked()) << id;
        for (const int id : std::initializer_list<int>{CmdZoomTwo, CmdGrid20, CmdToggleTips}) // Tips = 0 in the settings
            EXPECT_FALSE(window->MenuAction(id)->isChecked()) << id;
        EXPECT_EQ(window->menuBar()->actions().size(), 5);
        // The window of one language is gone before the next round opens its own, so no label or
        // mark carries over.
        window.reset();
    }
}

// Counts the toolbar's actions, then follows one button's tooltip, which appears in part 0 of the
// status bar and is looked up in the current language at the moment it is asked for.
TEST_F(WindowTest, ToolbarHasItsButtonsAndTooltipsInBothLanguages)
{
    Open(2);
    int buttons = 0, separators = 0;
    for (QAction* a : window->ToolBar()->actions())
        (a->isSeparator() ? separators : buttons)++;
    EXPECT_EQ(buttons, 25); // the described 21, the three zooms below 0.5 and the trace
    EXPECT_EQ(separators, 4);
    EXPECT_TRUE(window->ToolbarAction(CmdZoomOne)->isChecked());
    EXPECT_TRUE(window->ToolbarAction(CmdGridNone)->isChecked());
    // Recognition has no menu item, so MenuAction gives null for it; a test that wants to run it
    // goes through ToolbarAction.
    EXPECT_FALSE(window->MenuAction(CmdRecognition));

    QWidget* button = window->ToolBar()->widgetForAction(window->ToolbarAction(CmdOpenDxf));
    ASSERT_TRUE(button);
    // Sends the tooltip event straight to the button, so the test does not wait for Qt's hover
    // delay. sendEvent returns after the event is handled, and the status part can be read at
    // once.
    const auto askTooltip = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &help);
    };
    askTooltip();
    EXPECT_EQ(Part(0), "Open .DXF file (AutoCad)");
    // The tooltip follows a language change at once; the status part 0 is
    // emptied by the next move over the client area.
    State().interfaceLanguage = 1;
    askTooltip();
    EXPECT_EQ(Part(0), "Ouvrir un DXF");
    QTest::mouseMove(canvas, QPoint(300, 300));
    EXPECT_EQ(Part(0), "");
}

// One outline goes through the mouse gestures in turn, each step starting from the points the last
// one left. Drawing y runs up and window y down: with the origin at window (10, 200) and zoom 1,
// window (110, 150) is drawing (110 - 10, 200 - 150) = (100, 50).
TEST_F(WindowTest, ClickDragShiftDragAndRightClick)
{
    Open();
    Click({110, 150});
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{100, 50}}));
    EXPECT_TRUE(State().unsavedChanges);

    // A press on an existing point and a release elsewhere moves that point: released at window x
    // 130, it lands on drawing x 120 and the count stays at one.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {110, 150});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {130, 150});
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{120, 50}}));

    // Shift counts at the release, the press here being without it: the grabbed point stays and a
    // second one is added at (120, 200 - 180) = (120, 20).
    QTest::mousePress(canvas, Qt::LeftButton, {}, {130, 150});
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ShiftModifier, {130, 180});
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{120, 50}, {120, 20}}));

    // A release outside the client area is not seen.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {130, 180});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {-20, 180});
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{120, 50}, {120, 20}}));

    // The second point is at window (130, 180), and a right click deletes within 2 units: x 133
    // misses it by one, x 132 takes it.
    Click({133, 180}, {}, Qt::RightButton); // 3 units away: nothing
    EXPECT_EQ(State().doc.drawing.count, 2);
    Click({132, 180}, {}, Qt::RightButton);
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{120, 50}}));

    // A click on the bars laid over the client area places nothing.
    State().unsavedChanges = false;
    // The flag was cleared just before, so this shows both that no point is added and that the
    // click does not mark the drawing as changed.
    QTest::mouseClick(window->Status(), Qt::LeftButton, {}, {300, 5});
    QTest::mouseClick(window->ToolBar(), Qt::LeftButton, {}, {window->ToolBar()->width() - 5, 5});
    EXPECT_EQ(State().doc.drawing.count, 1);
    EXPECT_FALSE(State().unsavedChanges);
}

TEST_F(WindowTest, PointsClickedOrInsertedOnAStraightStretchStay)
{
    Open();
    Click({110, 150});
    Click({210, 150});
    Click({310, 150});
    // Shift-drag from the second point inserts one after it, on the same line.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {210, 150});
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ShiftModifier, {260, 150});
    const std::vector<DrawingPoint> placed{{100, 50}, {200, 50}, {250, 50}, {300, 50}};
    EXPECT_EQ(Points(), placed);
    canvas->repaint();
    canvas->repaint();
    EXPECT_EQ(Points(), placed);
}

TEST_F(WindowTest, KeysMoveThePointerTheOutlineAndThePicture)
{
    Open();
    Click({110, 150});
    State().unsavedChanges = false;
    QCursor::setPos(canvas->mapToGlobal(QPoint(200, 150)));
    Key(Qt::Key_Right);
    EXPECT_EQ(canvas->mapFromGlobal(QCursor::pos()), QPoint(201, 150));
    EXPECT_EQ(Part(1), "     x : 00181    y : 00050"); // x - origin x
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(canvas->mapFromGlobal(QCursor::pos()), QPoint(201, 140));

    EXPECT_FALSE(State().unsavedChanges);
    EXPECT_EQ(State().doc.journal.counter, 1); // moving the pointer changes nothing
    Key(Qt::Key_Up, Qt::ControlModifier);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{100, 70}}));
    EXPECT_EQ(canvas->mapFromGlobal(QCursor::pos()), QPoint(201, 140)); // with Ctrl the pointer stays
    EXPECT_TRUE(State().unsavedChanges);
    EXPECT_EQ(State().doc.journal.counter, 3); // one snapshot per press of the outline's moves
    State().unsavedChanges = false;
    Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(State().doc.imageOffset, (ImageOffset{1, 0}));
    EXPECT_FALSE(State().unsavedChanges);
    EXPECT_EQ(State().doc.journal.counter, 3); // the picture is no part of the outline

    QCursor::setPos(canvas->mapToGlobal(QPoint(110, 150)));
    Key(Qt::Key_Space);
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{100, 70}, {100, 50}}));
    EXPECT_TRUE(State().unsavedChanges);
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(State().doc.view.originX, 110);
    EXPECT_EQ(State().doc.view.originY, 150);
}

TEST_F(WindowTest, EnterOverInkSaysWonAndAppends)
{
    test::WriteFile(dir.File("ink.bmp"),
                    test::MakeBmp({.width = 300, .height = 300, .pixel = [](int x, int y) { return x == 100 && y == 50; }}));
    Open(1);
    window->OpenGivenFile(dir.File("ink.bmp"));
    // Set by hand because opening a picture may change the view. With this origin at zoom 1 the
    // cursor below stands on drawing (100, 50), the point that Enter must append.
    State().doc.view = {10, 200, 1.0f};
    QCursor::setPos(canvas->mapToGlobal(QPoint(110, 150)));
    Key(Qt::Key_Return);
    // An ASSERT, as the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "Gagné");
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{{100, 50}}));
}

// OpenGivenFile takes the reader from the file's extension and asks nothing: the .dat gives its
// four coordinate lines as points, the title line not being one, and no file dialog is shown.
TEST_F(WindowTest, FileGivenOnTheCommandLine)
{
    Open();
    test::WriteFile(dir.File("wing.dat"), "wing\r\n1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n0.5 -0.05\r\n");
    window->OpenGivenFile(dir.File("wing.dat"));
    EXPECT_EQ(State().doc.drawing.count, 4);
    EXPECT_TRUE(ui.ui.fileDialogs.empty());
    // A missing picture gives the reader's own message; the window stays.
    window->OpenGivenFile(dir.File("none.BMP"));
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "err # 9");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(State().doc.drawing.count, 4);
}

// As `torvelin wing.bmp` does: the file is named before the window has ever
// painted, so before the origin's height is placed.
TEST_F(WindowTest, FileGivenBeforeTheFirstPaintIsPlacedFromThePaintedOrigin)
{
    test::WriteFile(dir.File("wing.bmp"), test::MakeBmp({.width = 160, .height = 80,
                                                          .palette = {0xFFFFFF, 0x000000},
                                                          .pixel = [](int x, int y) { return y == 20 && x < 100; }}));
    window.reset(); // the window speaks to the store it was given: it goes first
    store = std::make_unique<SettingsStore>(Ini());
    window = std::make_unique<MainWindow>(*store, ui.ui, 2);
    window->resize(900, 700);
    window->OpenGivenFile(dir.File("wing.bmp"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    canvas = window->Client();
    for (int i = 0; i < 100 && !State().image; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(State().image);
    const QImage shot = Shot();
    const ViewTransform& view = State().doc.view;
    ASSERT_GT(view.originY, 0);
    // The picture's middle row lies on the horizontal axis, and its ink is seen.
    EXPECT_EQ(State().paintedImageRect.top, view.originY - 40);
    int black = 0;
    for (int x = 0; x < canvas->width(); ++x)
        black += (shot.pixel(x, view.originY - 20) & 0xFFFFFFu) == 0;
    EXPECT_EQ(black, 100);
}

// Moves the pointer off, onto and away from a single point and reads the status parts: 1 the
// position, 2 the position in chords, 3 the point under the pointer, whose hit also plays the
// sound.
TEST_F(WindowTest, StatusBarFollowsThePointerAndTheHoverSoundPlays)
{
    Open();
    Click({110, 150});
    // Drops whatever the click played, so that the counts below are those of hovering alone.
    ui.ui.sounds.clear();
    QTest::mouseMove(canvas, QPoint(120, 150));
    // Window x 120 is drawing x 110, and the status part takes origin x, 10, off once more: 100.
    // For y it is 200 - 150 = 50.
    EXPECT_EQ(Part(1), "     x : 00100    y : 00050");
    EXPECT_EQ(Part(3), "");
    EXPECT_TRUE(ui.ui.sounds.empty());
    QTest::mouseMove(canvas, QPoint(111, 151));
    EXPECT_EQ(Part(3), QString::fromUtf8("Point n° 00001"));
    EXPECT_EQ(ui.ui.sounds, (std::vector<SystemSound>{SystemSound::SimpleBeep})); // SON defaults to 1

    // Part 2 needs OutlineMaxX, which the next paint records.
    canvas->repaint();
    // The outline's greatest x is 100. The pointer's x in the status bar's terms is 60 - 10 - 10 =
    // 40, its y 200 - 175 = 25, giving 40 / 100 and 25 / 100.
    QTest::mouseMove(canvas, QPoint(60, 175));
    EXPECT_EQ(Part(2), "x : 0.40000    y : 0.25000");

    // The sound plays with the status bar hidden too.
    window->RunCommand(CmdToggleStatusBar);
    EXPECT_FALSE(window->Status()->isVisible());
    QTest::mouseMove(canvas, QPoint(110, 150));
    // The pointer had left the point for (60, 175), so coming back is a new hit: one sound from
    // before and one now.
    EXPECT_EQ(ui.ui.sounds.size(), 2u);
    window->RunCommand(CmdToggleStatusBar);
    EXPECT_TRUE(window->Status()->isVisible());
    EXPECT_TRUE(window->MenuAction(CmdToggleStatusBar)->isChecked());

    const std::array<int, 3> edges{window->Status()->PartGeometry(1).left(), window->Status()->PartGeometry(2).left(),
                                   window->Status()->PartGeometry(3).left()};
    // The divisions are in whole pixels, so w - w / 4 is not always 3 * w / 4: a width of 901
    // gives 901 - 225 = 676 against 675.
    const int w = State().client.width;
    EXPECT_EQ(edges, (std::array<int, 3>{w / 4, w / 2, w - w / 4}));
}

// Runs the commands from both places, as the marks differ: a zoom from the menu moves the menu's
// mark and leaves the toolbar's, while a grid from the toolbar moves the marks in both.
TEST_F(WindowTest, ZoomAndGridCommandsMoveTheMenuMarksNotTheToolbar)
{
    Open();
    window->MenuAction(CmdZoomTwo)->trigger();
    EXPECT_EQ(State().doc.view.zoom, 2.0f);
    for (const int id : std::initializer_list<int>{CmdZoomHalf, CmdZoomOne, CmdZoomTwo, CmdZoomFour})
        EXPECT_EQ(window->MenuAction(id)->isChecked(), id == CmdZoomTwo) << id;
    // Still on zoom 1 though the view is at 2. The wheel and the fitting of a large picture do
    // move the toolbar's zoom mark, as their own tests expect.
    EXPECT_TRUE(window->ToolbarAction(CmdZoomOne)->isChecked());

    window->ToolbarAction(CmdGrid50)->trigger();
    EXPECT_EQ(State().choices.gridChoice, CmdGrid50);
    EXPECT_TRUE(window->MenuAction(CmdGrid50)->isChecked());
    EXPECT_FALSE(window->MenuAction(CmdGridNone)->isChecked());
    EXPECT_TRUE(window->ToolbarAction(CmdGrid50)->isChecked());
    EXPECT_FALSE(window->ToolbarAction(CmdGridNone)->isChecked());

    // The grid is drawn: step 50 at zoom 2 is 100 pixels right of the axis.
    const QImage shot = Shot();
    // Counts the pure red pixels of one column over 200 rows. The line is dotted, so the check
    // asks for more than 50 and not for all of them.
    const auto redIn = [&](int x) {
        int red = 0;
        for (int y = 100; y < 300; ++y)
            red += (shot.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
        return red;
    };
    EXPECT_GT(redIn(120), 50); // dotted
    // Columns 119 and 121 show that the line is one pixel wide; column 70 would hold one if the
    // step of 50 were not multiplied by the zoom.
    EXPECT_EQ(redIn(119) + redIn(121) + redIn(70), 0);

    // Toggling the toolbar twice hides and shows it, its mark kept.
    window->MenuAction(CmdToggleToolbar)->trigger();
    EXPECT_FALSE(window->ToolBar()->isVisible());
    EXPECT_FALSE(window->MenuAction(CmdToggleToolbar)->isChecked());
    window->MenuAction(CmdToggleToolbar)->trigger();
    EXPECT_TRUE(window->ToolBar()->isVisible());
    EXPECT_TRUE(window->MenuAction(CmdToggleToolbar)->isChecked());
    // and the client area does not change.
    EXPECT_EQ(State().client.height, canvas->height());

    // An id outside the table changes nothing.
    window->RunCommand(40010);
    EXPECT_EQ(State().doc.view.zoom, 2.0f);
}

// The settings start with Tips = 0, so the first trigger turns it on. The value is read from the
// store after each trigger, with the window still open: the setting is written at once.
TEST_F(WindowTest, TipsItemWritesTheSetting)
{
    Open();
    window->MenuAction(CmdToggleTips)->trigger();
    EXPECT_TRUE(window->MenuAction(CmdToggleTips)->isChecked());
    EXPECT_EQ(store->Value("Tips"), "1");
    window->MenuAction(CmdToggleTips)->trigger();
    EXPECT_FALSE(window->MenuAction(CmdToggleTips)->isChecked());
    EXPECT_EQ(store->Value("Tips"), "0");
}

// Scrolling keeps origin y + vScrollPos constant: a step down adds 1 to the position and takes 1
// from the origin. The horizontal bar moves origin x against its own direction in the same way.
TEST_F(WindowTest, ScrollBarsMoveTheOriginAndRepaint)
{
    Open();
    QScrollBar* v = window->VerticalBar();
    const std::int32_t oy = State().doc.view.originY;
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(State().doc.view.originY, oy - 1);
    const int stored = State().choices.vScrollPos;
    // The stored position may lie outside the bar's range, while Qt holds the bar's value within
    // it; the two are equal only after clamping.
    EXPECT_EQ(v->value(), std::clamp(stored, v->minimum(), v->maximum()));

    // The thumb released 50 further down lowers origin y by 50.
    v->setSliderDown(true);
    // The move is made with the slider held down, and setSliderDown(false) then makes Qt report
    // the release, as when a user drags the thumb and lets go.
    v->setSliderPosition(stored + 50);
    v->setSliderDown(false);
    EXPECT_EQ(State().doc.view.originY, oy - 1 - 50);
    EXPECT_EQ(State().choices.vScrollPos, stored + 50);

    QScrollBar* h = window->HorizontalBar();
    const std::int32_t ox = State().doc.view.originX;
    h->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(State().doc.view.originX, ox + 1);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is a tenth of the bar's range, in whole units. It is worked out after the scroll, so
    // the check counts on the range being the same before and after it.
    const int page = (h->maximum() - h->minimum()) / 10;
    EXPECT_EQ(State().doc.view.originX, ox + 1 - page);
}

// Every profile has points below the chord, so the vertical bar's range
// starts below zero; a release there must not throw the view 65 536 units away.
TEST_F(WindowTest, ThumbReleasedAtTheBarsNegativeMinimumMovesThere)
{
    Open();
    test::WriteFile(dir.File("wing.dat"), "wing\r\n1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n0.5 -0.05\r\n");
    window->OpenGivenFile(dir.File("wing.dat"));
    QScrollBar* v = window->VerticalBar();
    // A condition of the test: if the range did not start below zero, the release would say
    // nothing about negative positions.
    ASSERT_LT(v->minimum(), 0);
    const std::int32_t oy = State().doc.view.originY;
    const std::int32_t stored = State().choices.vScrollPos;
    v->setSliderDown(true);
    v->setSliderPosition(v->minimum());
    v->setSliderDown(false);
    EXPECT_EQ(State().choices.vScrollPos, v->minimum());
    // The same constant sum as for any scroll: with a stored position of 0 and a minimum of -20
    // the origin would go up by 20.
    EXPECT_EQ(State().doc.view.originY, oy + stored - v->minimum());
    EXPECT_EQ(v->value(), v->minimum());
}

// Builds a wheel event with an angle and no pixel delta, as an ordinary mouse wheel gives; 120 is
// one notch. The local position is passed as the global one too.
QWheelEvent Wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = {})
{
    return QWheelEvent(QPointF(at), QPointF(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
}

TEST_F(WindowTest, WheelScrollsEitherWayAndOverTheBarsMovesTheView)
{
    Open();
    const ViewTransform start = State().doc.view;
    const auto turn = [&](QWidget* over, QPoint angle, Qt::KeyboardModifiers m = {}) {
        QWheelEvent e = Wheel(QPoint(5, 5), angle, m);
        QApplication::sendEvent(over, &e);
    };
    turn(canvas, {0, -120}); // towards the user: the view goes down
    EXPECT_EQ(State().doc.view.originY, start.originY - WheelNotchPixels);
    // Half a notch has to be remembered until the other half comes: 60 + 60 = 120 gives back the
    // notch taken just before.
    turn(canvas, {0, 60});
    turn(canvas, {0, 60}); // two half notches make one
    EXPECT_EQ(State().doc.view.originY, start.originY);
    // With Shift the vertical wheel moves the view sideways; over the horizontal bar, further
    // down, it does so without Shift.
    turn(canvas, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(State().doc.view.originX, start.originX - WheelNotchPixels);
    turn(canvas, {120, 0}); // a horizontal wheel to the left
    EXPECT_EQ(State().doc.view.originX, start.originX);

    // Over a bar the view moves with the thumb.
    QScrollBar* v = window->VerticalBar();
    const std::int32_t before = State().choices.vScrollPos;
    // Two notches in one event move two steps, and the stored position rises by as much as origin
    // y falls.
    turn(v, {0, -240});
    EXPECT_EQ(State().doc.view.originY, start.originY - 2 * WheelNotchPixels);
    EXPECT_EQ(State().choices.vScrollPos, before + 2 * WheelNotchPixels);
    EXPECT_EQ(v->value(), std::clamp(State().choices.vScrollPos, v->minimum(), v->maximum()));
    turn(window->HorizontalBar(), {0, -120});
    EXPECT_EQ(State().doc.view.originX, start.originX - WheelNotchPixels);
    EXPECT_EQ(State().doc.view.zoom, 1.0f);
}

// Turns the wheel two levels up and then down to the smallest, with one turn too many at each end,
// which must leave the zoom as it is.
TEST_F(WindowTest, CtrlWheelZoomsAroundThePointerThroughEveryLevel)
{
    Open();
    const QPoint pointer(400, 300);
    // Kept from before the first turn and compared after each one, so that small rounding errors
    // adding up over ten zooms would show as well.
    const DrawingPos under = WindowToDrawing(State().doc.view, pointer.x(), pointer.y());
    const auto zoomBy = [&](int angle) {
        QWheelEvent e = Wheel(pointer, {0, angle}, Qt::ControlModifier);
        QApplication::sendEvent(canvas, &e);
    };
    const std::vector<int> expected{CmdZoomTwo, CmdZoomFour, CmdZoomFour, CmdZoomTwo, CmdZoomOne, CmdZoomHalf,
                                    CmdZoomQuarter, CmdZoomEighth, CmdZoomSixteenth, CmdZoomSixteenth};
    const std::vector<int> angles{120, 120, 120, -120, -120, -120, -120, -120, -120, -120};
    for (std::size_t k = 0; k < angles.size(); ++k) {
        zoomBy(angles[k]);
        const int id = expected[k];
        EXPECT_EQ(State().choices.zoomChoice, id) << k;
        EXPECT_TRUE(window->MenuAction(id)->isChecked()) << k;
        EXPECT_TRUE(window->ToolbarAction(id)->isChecked()) << k;
        const DrawingPos now = WindowToDrawing(State().doc.view, pointer.x(), pointer.y());
        // The origin is in whole window pixels, and one of them is 1 / zoom drawing units: the
        // slack is 1.25 units at zoom 4 and 17 at a sixteenth.
        const double slack = 1.0 + 1.0 / State().doc.view.zoom;
        EXPECT_LE(std::abs(now.x - under.x), slack) << k;
        EXPECT_LE(std::abs(now.y - under.y), slack) << k;
    }
    EXPECT_FALSE(window->MenuAction(CmdZoomOne)->isChecked());
}

// An A4 scan at 600 dpi lying on its side, with a 1-pixel frame and a
// 1-pixel line across its middle: opened, it is shown whole with its thin
// lines; at zoom 1 the part scrolled into view is painted.
TEST_F(WindowTest, APageScanOpensWholeAndShowsThePartScrolledTo)
{
    // Being constexpr, the two sizes can be used in the pixel lambda without a capture.
    constexpr int W = 7016, H = 4961;
    test::WriteFile(dir.File("page.bmp"),
                    test::MakeBmp({.width = W, .height = H, .palette = {0xFFFFFF, 0x000000},
                                   .pixel = [](int x, int y) {
                                       return x == 3 || x == W - 4 || y == 3 || y == H - 4 || y == 2500 ? 1 : 0;
                                   }}));
    Open();
    // Starts from zoom 2, so the zoom found after opening is one that the opening chose and not
    // one left from before.
    window->RunCommand(CmdZoomTwo);
    window->OpenGivenFile(dir.File("page.bmp"));
    ASSERT_TRUE(State().image);
    const float z = State().doc.view.zoom;
    // At a quarter the page would still be 1754 pixels wide; at an eighth it is 877 by 620.
    EXPECT_LE(z, 0.125f);
    EXPECT_TRUE(window->MenuAction(State().choices.zoomChoice)->isChecked());
    EXPECT_TRUE(window->ToolbarAction(State().choices.zoomChoice)->isChecked());
    const QImage shot = Shot();
    const PaintedImageRect r = State().paintedImageRect;
    ASSERT_GE(r.left, 0);
    ASSERT_GE(r.top, 0);
    ASSERT_LE(r.left + r.width, canvas->width());
    ASSERT_LE(r.top + r.height, canvas->height());
    // Counts black pixels in a rectangle whose right and lower edges are not included.
    const auto blackIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shot.pixel(x, y) & 0xFFFFFFu) == 0;
        return n;
    };
    // The four sides and the middle line, each a whole line of window pixels.
    const int middle = r.top + static_cast<int>(2500 * z);
    // Three rows are searched, since scaling may round the line to the row above or below; at an
    // eighth 2500 * z is 312.5.
    EXPECT_GE(blackIn(r.left, middle - 1, r.left + r.width, middle + 2), r.width - 2);
    const int bottomSide = blackIn(r.left, r.top + r.height - 2, r.left + r.width, r.top + r.height);
    EXPECT_GE(bottomSide, r.width - 2);
    // The right side from 10 rows under the middle line to 10 above the bottom, clear of both: 20
    // rows less than the lower part's height, and 2 more allowed for rounding.
    EXPECT_GE(blackIn(r.left + r.width - 2, middle + 10, r.left + r.width, r.top + r.height - 10),
              r.height - static_cast<int>(2500 * z) - 22);

    // At zoom 1, with the middle line scrolled to window row 300: it is painted there.
    window->RunCommand(CmdZoomOne);
    // Picture row n is painted at origin y - offset y + n, so row 2500 comes to window row 300.
    // The picture's top is then at -2200, and the painted rectangle is cut to start at row 0.
    State().doc.view.originY = State().doc.imageOffset.y - 2500 + 300;
    const QImage near = Shot();
    int line = 0;
    for (int x = 0; x < canvas->width(); ++x)
        line += (near.pixel(x, 300) & 0xFFFFFFu) == 0;
    EXPECT_GE(line, canvas->width() - State().paintedImageRect.left - 2);
    EXPECT_EQ(State().paintedImageRect.top, 0);
}

TEST_F(WindowTest, OpenDialogsStartWhereTheLastFileWasOpenedAcrossRunsUntilTheDefaultIsChanged)
{
    std::filesystem::create_directory(dir.File("ribs"));
    const std::string dat = dir.File("ribs") + "/rib.dat";
    test::WriteFile(dat, "0.0 0.0\r\n1.0 0.0\r\n0.5 0.1\r\n");
    Open();
    ui.ui.openChoices.push_back(dat);
    window->RunCommand(CmdOpenDat);
    ASSERT_EQ(State().doc.drawing.count, 3);
    window->RunCommand(CmdOpenWng); // cancelled
    ASSERT_EQ(ui.ui.fileDialogs.size(), 2u);
    EXPECT_EQ(ui.ui.fileDialogs[1].startName, dir.File("ribs") + "/*.WNG");

    // The next start too: the last file is in the settings.
    window->close();
    Open();
    window->RunCommand(CmdOpenImage);
    ASSERT_EQ(ui.ui.fileDialogs.size(), 3u);
    EXPECT_EQ(ui.ui.fileDialogs[2].startName, dir.File("ribs") + "/*.BMP");

    // A default folder typed in the other parameters serves from then on.
    const std::string typed = dir.Path().string();
    test::WhenModalOpens([&](QWidget* w) {
        auto* d = static_cast<TemplateDialog*>(w);
        d->SetControlText(OtherFolderField, QString::fromStdString(typed));
        d->Button(OtherOkButton)->click();
    });
    window->RunCommand(CmdOtherParameters);
    window->RunCommand(CmdOpenDxf);
    ASSERT_EQ(ui.ui.fileDialogs.size(), 4u);
    EXPECT_EQ(ui.ui.fileDialogs[3].startName, typed + "/*.DXF");
}

TEST_F(WindowTest, OpenAndExportCommandsShareTheFileNameBuffer)
{
    Open();
    window->MenuAction(CmdOpenWng)->trigger(); // cancelled
    ASSERT_EQ(ui.ui.fileDialogs.size(), 1u);
    // No default folder stored: the home folder, never a Windows path.
    const std::string home = PlatformDefaultFolder();
    EXPECT_EQ(ui.ui.fileDialogs[0].startName, home + "/*.WNG");

    Click({110, 150});
    Click({210, 170});
    Click({310, 150});
    ui.ui.saveChoices.push_back(dir.File("wing"));
    window->ToolbarAction(CmdExportDat)->trigger();
    EXPECT_EQ(ui.ui.fileDialogs[1].startName, home + "/*.DAT");
    EXPECT_TRUE(std::filesystem::exists(dir.File("wing.DAT")));
    EXPECT_FALSE(State().unsavedChanges);

    // Ctrl+O reaches the image command wherever the pointer is.
    QCursor::setPos(window->mapToGlobal(QPoint(-50, -50)));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(ui.ui.fileDialogs.size(), 3u);
    EXPECT_EQ(ui.ui.fileDialogs[2].startName, home + "/*.BMP");
    EXPECT_EQ(ui.ui.fileDialogs[2].filters.size(), 2u);

    // Ctrl+Z undoes and names the snapshot it loaded.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State().doc.drawing.count, 2);
    EXPECT_EQ(State().fileName, "TEMP0001.TVL");
}

// Yes then a cancelled dialog, or a failed write, keeps the program open
// with its Undo history; No closes without saving.
TEST_F(WindowTest, CloseQuestion)
{
    struct Case {
        std::vector<MessageAnswer> answers;
        std::optional<std::string> save;
        bool closes;
    };
    const Case cases[] = {
        {{MessageAnswer::No}, std::nullopt, true},
        {{MessageAnswer::Yes}, std::nullopt, false},
        {{MessageAnswer::Yes}, "missing/wing.DAT", false},
        {{MessageAnswer::Yes}, "saved.DAT", true},
    };
    for (const Case& c : cases) {
        Open();
        Click({110, 150});
        Click({210, 150});
        ui.ui.answers.assign(c.answers.begin(), c.answers.end());
        ui.ui.saveChoices.clear();
        if (c.save)
            ui.ui.saveChoices.push_back(dir.File(*c.save));
        ui.ui.messages.clear();
        window->RunCommand(CmdQuit);
        ASSERT_TRUE(test::WaitUntil([&] { return !ui.ui.messages.empty(); }));
        EXPECT_EQ(ui.ui.messages[0].text, "Do you want to save ?");
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (!c.closes) {
            window->RunCommand(CmdUndo); // the history is still there
            EXPECT_EQ(State().doc.drawing.count, 1);
        }
        if (c.save && c.closes) {
            EXPECT_TRUE(std::filesystem::exists(dir.File(*c.save)));
        }
        window->State().unsavedChanges = false;
        window.reset();
    }
    Open();
    window->close(); // no change: no question
    EXPECT_FALSE(window->isVisible());
    window.reset();
}

TEST_F(WindowTest, PictureIsShownPixelForPixelAndRecognitionTracesIt)
{
    // A picture whose every pixel is black or white in a known place.
    // (The picture's middle row lies on the horizontal axis: the ink keeps off it.)
    const auto ink = [](int x, int y) { return (y == 60 && x >= 20 && x < 120) || (x == 20 && y >= 40 && y <= 60); };
    test::WriteFile(dir.File("line.bmp"), test::MakeBmp({.width = 160, .height = 80,
                                                          .palette = {0xFFFFFF, 0x000000},
                                                          .pixel = [&](int x, int y) { return ink(x, y) ? 1 : 0; }}));
    Open();
    window->OpenGivenFile(dir.File("line.bmp"));
    ASSERT_TRUE(State().image);
    for (const float zoom : {1.0f, 2.0f}) {
        window->RunCommand(zoom == 1.0f ? CmdZoomOne : CmdZoomTwo);
        const QImage shot = Shot();
        const PaintedImageRect r = State().paintedImageRect;
        ClientPixels expected;
        const ImagePlacement placed = PlaceImage(160, 80, State().doc.view, State().doc.imageOffset, State().client);
        RenderImageRegion(*State().image, placed.stretch, r.left, r.top, r.width, r.height, expected);
        int black = 0, mismatched = 0;
        // The rows under the toolbar are hidden by it.
        const int firstRow = window->ToolBar()->height() + 1;
        for (int y = std::max(r.top, firstRow); y < r.top + r.height && y < canvas->height() - 30; ++y)
            for (int x = std::max(r.left, 0); x < r.left + r.width; ++x) {
                const std::uint32_t want =
                    expected.rgb[static_cast<std::size_t>((y - r.top) * r.width + (x - r.left))];
                const std::uint32_t got = shot.pixel(x, y) & 0xFFFFFFu;
                // Axis lines are drawn over the picture; compare where none runs.
                if (got == 0x0000FFu)
                    continue;
                black += want == Black;
                mismatched += got != want;
            }
        EXPECT_GT(black, 100) << zoom << " rect " << r.left << "," << r.top << " " << r.width << "x" << r.height
                              << " client " << State().client.width << "x" << State().client.height;
        EXPECT_EQ(mismatched, 0) << zoom;
    }

    window->RunCommand(CmdZoomOne);
    canvas->repaint();
    State().unsavedChanges = false;
    // What the recognition gave when every paint pruned: its chain (100 pixels
    // of line and 20 more of the post), thinned once by the paint after it.
    AppState described;
    described.image = State().image;
    described.doc.view = State().doc.view;
    described.doc.imageOffset = State().doc.imageOffset;
    described.client = State().client;
    RunRecognitionCommand(described, ui.messenger);
    EXPECT_EQ(described.doc.drawing.count, 120);
    PruneCollinearPoints(described.doc.drawing);
    ui.ui.sounds.clear();
    window->ToolbarAction(CmdRecognition)->trigger();
    EXPECT_TRUE(State().unsavedChanges);
    EXPECT_FALSE(State().recognitionInProgress);
    EXPECT_EQ(Points(), test::Points(described.doc.drawing));
    canvas->repaint();
    EXPECT_EQ(Points(), test::Points(described.doc.drawing));
    EXPECT_EQ(ui.ui.sounds.back(), SystemSound::Exclamation);
    EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor);
}

// The window writes its files with '.' as the decimal point under a French
// locale, as under C.
TEST_F(WindowTest, ExportsAreTheSameBytesUnderAFrenchLocale)
{
    // Draws the same outline in a new window, exports it both ways and returns the two files with
    // the status text, so that one run can be compared with another under a different locale.
    const auto exportBoth = [&](const std::string& stem) {
        Open();
        for (QPoint p : {QPoint(110, 150), QPoint(160, 120), QPoint(260, 150), QPoint(160, 180)})
            Click(p);
        canvas->repaint(); // records OutlineMaxX for the status bar
        QTest::mouseMove(canvas, QPoint(61, 175)); // Qt drops a move to where the pointer already is
        QTest::mouseMove(canvas, QPoint(60, 175));
        const std::string chords = Part(2).toStdString();
        ui.ui.saveChoices.push_back(dir.File(stem + ".DAT"));
        window->RunCommand(CmdExportDat);
        ui.ui.saveChoices.push_back(dir.File(stem + ".WNG"));
        window->RunCommand(CmdExportWng);
        window->State().unsavedChanges = false;
        window.reset();
        return std::make_tuple(test::ReadFile(dir.File(stem + ".DAT")), test::ReadFile(dir.File(stem + ".WNG")),
                               chords);
    };
    // Has to run before setlocale below, while the "C" locale is still in force.
    const auto plain = exportBoth("c");
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no fr_FR.UTF-8 locale here (.ci/setup makes it)";
    char comma[16];
    // Proves that the locale really writes a comma; without that, equal files would mean nothing.
    std::snprintf(comma, sizeof comma, "%.1f", 0.5);
    ASSERT_STREQ(comma, "0,5");
    const auto french = exportBoth("fr");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
    const auto& [datC, wngC, statusC] = plain;
    const auto& [datFr, wngFr, statusFr] = french;
    EXPECT_NE(datC.find("1.00000"), std::string::npos);
    EXPECT_EQ(datFr, datC);
    // The WNG file names itself in its header: compare past that name.
    const auto body = [](const std::string& text) { return text.substr(text.find("\r\n\r\n")); };
    EXPECT_EQ(body(wngFr), body(wngC));
    // The greatest x is 250 here, so the pointer's 40 and 25 give 40 / 250 = 0.16 and 25 / 250 =
    // 0.10.
    EXPECT_EQ(statusC, "x : 0.16000    y : 0.10000");
    EXPECT_EQ(statusFr, statusC);
}

// Needs no window and so no fixture, but cursors and pixmaps still need the QApplication that the
// test program's main creates.
TEST(Artwork, ToolbarStripAndCursors)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage strip = ToolbarStrip(dpr);
        EXPECT_EQ(strip.size(), QSize(qRound(ToolbarImageCount * 20 * dpr), qRound(20 * dpr)));
        // Every image draws something of its own.
        for (int k = 0; k < ToolbarImageCount; ++k) {
            const QImage image = strip.copy(qRound(k * 20 * dpr), 0, qRound(20 * dpr), qRound(20 * dpr));
            // A pixel counts when it is more than half opaque. The bound of 15 is low beside the
            // 400 pixels of a 20 x 20 image: it finds an empty image and does not judge the
            // drawing.
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            EXPECT_GT(opaque, 15) << k;
        }
    }
    EXPECT_EQ(DrawingCursor().hotSpot(), QPoint(15, 15));
    EXPECT_EQ(RecognitionCursor().hotSpot(), QPoint(23, 11));
    EXPECT_FALSE(ProgramIcon().pixmap(32).isNull());
}

} // namespace
} // namespace tv

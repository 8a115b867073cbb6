// The trace command in the real main window on the offscreen platform: the dialog, the preview and OK as one
// undoable change, the window refusing its commands meanwhile, Cancel and closing during a slow search, and the
// window's .DAT against the command line's.
#include "desktop/MainWindow.h"
#include "desktop/StatusBar.h"
#include "desktop/picture/TraceDialog.h"
#include "desktop/picture/TraceWorker.h"
#include "files/ImageDib.h"
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "session/CommandIds.h"
#include "settings/SettingsStore.h"
#include "text/PictureTexts.h"

#include "BmpBuilder.h"
#include "ProfileCurve.h"
#include "ShownWindow.h"
#include "TestSupport.h"
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

using test::Points;

// A picture of a real profile's one-pixel outline, as the picture command
// leaves it: the bitmap shown and the grey the tracer reads.
void PutProfilePicture(AppState& state, int width, int height, double chord)
{
    // The margin keeps the outline inside the page: with a chord of 3000 it runs from column 40 to
    // 3040 of a picture 3300 wide.
    test::Placement place;
    place.chord = chord;
    place.left = 40;
    place.middle = height / 2.0;
    const test::TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    GreyImage grey = test::BlankPage(width, height, 255);
    test::DrawOnePixelLine(grey, truth.Points());
    // The shown bitmap is made before the grey is moved away below. Both use the cut at 127, so
    // what is seen agrees with what the tracer reads.
    state.image = MakeBlackAndWhiteDib(ThresholdGrey(grey, 127));
    state.tracePicture = std::make_shared<TracePicture>(TracePicture{std::move(grey), 127});
    // Picture rows count down and drawing heights count up, so half the height puts the middle
    // row, where the profile lies, on the drawing's zero line.
    state.doc.imageOffset = {state.doc.view.originX, height / 2};
}

// A finder that takes its time, reading the cancel every millisecond as the
// tracer's stages do, then finds the real curve; counts its calls.
CurveFinder SlowFinder(std::shared_ptr<std::atomic<int>> calls, int milliseconds)
{
    // The counter is held by value in a shared pointer, since the finder runs on the worker's
    // thread and may outlast the function that made it. It is atomic because the test reads it
    // meanwhile.
    return [calls, milliseconds](const TracePicture& picture, const CurveRequest& request,
                                 const TraceProgress& progress) {
        ++*calls;
        for (int i = 0; i < milliseconds; ++i) {
            // A false from progress is the request to stop. It is read before each sleep of about
            // a millisecond, so a cancel is noticed long before the tests' limit of 100 ms.
            if (!progress(static_cast<double>(i) / milliseconds)) {
                TracedCurve cancelled;
                cancelled.status = TraceStatus::Cancelled;
                return cancelled;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // With 0 milliseconds the loop is skipped and the finder merely counts its calls.
        return FindOutlineCurve(picture, request, progress);
    };
}

class TraceCommandTest : public test::ShownWindow {
protected:
    // Hides the base's Open and calls it first, because there is no state before the window
    // exists. The journal is then put in the test's folder, three points stand for earlier work,
    // and the unsaved flag is cleared last, so a test can tell whether the trace sets it.
    void Open(int language)
    {
        ShownWindow::Open(language);
        State().doc.journal = UndoJournal(dir.Path());
        State().doc.drawing = test::MakeDrawing({{5, 6}, {70, 8}, {40, 30}});
        State().unsavedChanges = false;
    }
    QWidget* canvas() { return window->Client(); }
    // Gives null when the command opened no dialog, as it does without a picture.
    TraceDialog* StartTrace()
    {
        window->RunCommand(CmdTraceOutline);
        return window->OpenTraceDialog();
    }
    // The wait keeps handling events, which the worker's result needs to reach the window. The
    // count tells that a curve has arrived: it is 3 before a trace and 160 with the dialog's
    // default.
    bool WaitForCount(int count, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return State().doc.drawing.count == count; }, ms);
    }
    // To be called before StartTrace, so that the first search already uses this finder; the
    // returned counter then tells how often a curve was looked for.
    std::shared_ptr<std::atomic<int>> SlowSearches(int milliseconds)
    {
        auto calls = std::make_shared<std::atomic<int>>(0);
        window->Tracer().SetCurveFinder(SlowFinder(calls, milliseconds));
        return calls;
    }
};

TEST(TraceDialogTest, DefaultsLimitsTextsAndWhatItTellsItsOwner)
{
    for (const int language : {1, 2}) {
        int changes = 0, accepted = 0, rejected = 0;
        // The dialog stands alone here, with counters in place of the main window: one for
        // changes, one for OK and one for Cancel.
        TraceDialog dialog(nullptr, language, 140,
                           {[&] { ++changes; }, [&] { ++accepted; }, [&] { ++rejected; }});
        EXPECT_EQ(dialog.windowTitle().toStdString(), TraceTextFor(language, TraceText::DialogCaption));
        EXPECT_EQ(dialog.PointsField()->value(), 160);
        EXPECT_EQ(dialog.PointsField()->minimum(), 20);
        EXPECT_EQ(dialog.PointsField()->maximum(), 3000);
        EXPECT_EQ(dialog.Threshold(), 140);
        EXPECT_EQ(dialog.ThresholdSlider()->value(), 140);
        EXPECT_TRUE(dialog.CosineButton()->isChecked());
        EXPECT_EQ(dialog.CosineButton()->text().toStdString(), TraceTextFor(language, TraceText::Cosine));
        EXPECT_FALSE(dialog.Request().curve.pick);
        // The spin box holds values to its limits: 5000 becomes 3000 here, and the 3 set further
        // down becomes 20.
        dialog.PointsField()->setValue(5000);
        dialog.EvenButton()->setChecked(true);
        dialog.ThresholdSlider()->setValue(90);
        dialog.SetPick({120.5, 40.5});
        EXPECT_EQ(dialog.Request().pointCount, 3000);
        EXPECT_EQ(dialog.Request().spacing, PointSpacing::Even);
        EXPECT_EQ(dialog.Threshold(), 90);
        ASSERT_TRUE(dialog.Request().curve.pick);
        EXPECT_EQ(dialog.Request().curve.pick->x, 120.5);
        dialog.PointsField()->setValue(3);
        EXPECT_EQ(dialog.Request().pointCount, 20);
        // The defaults and the changes, coalesced once the events are handled.
        QApplication::processEvents();
        EXPECT_EQ(changes, 1);
        // OK and Cancel tell the owner, who closes the dialog.
        dialog.show();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        // Cancel can be clicked after OK on the same dialog because neither button hides it; only
        // Finish below does.
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(rejected, 1);
        EXPECT_TRUE(dialog.isVisible());
        dialog.Finish(false);
        EXPECT_FALSE(dialog.isVisible());
    }
}

#ifndef _WIN32
// No thread to be had (the address space full, so no stack can be mapped):
// the worker says so instead of starting nothing or ending the program.
TEST(TraceWorkerTest, AThreadThatCannotStartIsToldNotAssumed)
{
    // Made before the fork, so the child, which has little memory left by then, already has its
    // worker and picture.
    TraceWorker worker;
    auto picture = std::make_shared<const TracePicture>();
    // The memory limit cannot be tried in the test program itself, which would be left without
    // room; a forked child takes it and reports through its exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::string line;
        long kilobytes = 0;
        // The number starts after the seven characters of "VmSize:"; stol skips the blanks before
        // it and stops at the unit.
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                kilobytes = std::stol(line.substr(7));
        // The size read is in kilobytes and the limit in bytes. At 200000 kB in use the limit is
        // (200000 + 1024) * 1024, one mebibyte above the present size.
        const rlim_t limit = static_cast<rlim_t>(kilobytes + 1024) * 1024; // room for a little heap, not a stack
        const rlimit cap{limit, limit};
        // If the size could not be read or the limit not set, nothing was tested: the child ends
        // with 2, apart from the 1 of a wrong answer by the worker.
        if (kilobytes == 0 || setrlimit(RLIMIT_AS, &cap) != 0)
            _exit(2);
        bool delivered = false;
        const bool started = worker.Find(picture, {}, [&](FoundCurve) { delivered = true; });
        // The child leaves by _exit, so it runs neither destructors nor the rest of the tests it
        // inherited. Zero needs all three: no start reported, no search pending and nothing
        // delivered.
        _exit(!started && !worker.Searching() && !delivered ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal, as after an exception nobody caught, fails here: the refusal to
    // start has to come back as a plain false.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST_F(TraceCommandTest, TheCommandSitsInTheMenuBesideTheCurveButtonWithItsShortcut)
{
    Open(1);
    const QList<QAction*> file = window->menuBar()->actions().at(0)->menu()->actions();
    // indexOf gives -1 for an action that is not in the menu, which the next line catches before
    // the neighbours are read.
    const int at = static_cast<int>(file.indexOf(window->MenuAction(CmdOpenPicture)));
    ASSERT_GE(at, 0);
    // Open, straighten the page, trace: in the order of the work.
    EXPECT_EQ(file.at(at + 1), window->MenuAction(CmdStraightenPage));
    EXPECT_EQ(file.at(at + 2), window->MenuAction(CmdTraceOutline));
    EXPECT_EQ(window->MenuAction(CmdTraceOutline)->text(), "Tracer le contour…\tCtrl+T");
    const QList<QAction*> tools = window->ToolBar()->actions();
    const int curve = static_cast<int>(tools.indexOf(window->ToolbarAction(CmdRecognition)));
    ASSERT_GE(curve, 0);
    EXPECT_EQ(tools.at(curve + 1), window->ToolbarAction(CmdTraceOutline));
    // Shortcuts of their own, beside Ctrl+O, Ctrl+L, Ctrl+D, Ctrl+Z and Ctrl+S.
    EXPECT_EQ(window->MenuAction(CmdOpenPicture)->shortcut(),
              QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_O));
    EXPECT_EQ(window->MenuAction(CmdTraceOutline)->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_T));
    // The picture comes before the key, since without one the command gives a message and opens no
    // dialog.
    PutProfilePicture(State(), 1200, 500, 1000);
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(window->OpenTraceDialog());
}

TEST_F(TraceCommandTest, PreviewThenCancelLeavesAllAsItWasAndOkIsOneUndoableChange)
{
    Open(2);
    PutProfilePicture(State(), 3300, 1100, 3000); // a 300 dpi rib
    const Drawing before = State().doc.drawing;
    const int counter = State().doc.journal.counter;
    const ViewTransform view = State().doc.view;

    TraceDialog* dialog = StartTrace();
    ASSERT_TRUE(dialog);
    // The preview is written into the drawing itself, which is why Cancel has to put the earlier
    // points back.
    ASSERT_TRUE(WaitForCount(160));
    // The preview is zoomed so the rib of 3000 px fills the 900 px view, and nothing is journalled.
    EXPECT_EQ(State().doc.view.zoom, 0.25f);
    // At a half the rib would be 1500 px wide, too much for the view of 900; at a quarter it is
    // 750 and fits. The menu's mark has to follow this change made by the program.
    EXPECT_TRUE(window->MenuAction(CmdZoomQuarter)->isChecked());
    // The journal's counter still stands where it was, so undo knows nothing of the preview.
    EXPECT_EQ(State().doc.journal.counter, counter);
    dialog->PointsField()->setValue(300);
    ASSERT_TRUE(WaitForCount(300));
    dialog->reject();
    EXPECT_FALSE(window->OpenTraceDialog());
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
    EXPECT_EQ(State().doc.journal.counter, counter);
    EXPECT_EQ(State().doc.view.zoom, view.zoom);
    EXPECT_EQ(State().doc.view.originX, view.originX);
    EXPECT_TRUE(window->ToolbarAction(CmdZoomOne)->isChecked()) << "the zoom's marks follow it back";
    EXPECT_TRUE(window->MenuAction(CmdZoomOne)->isChecked());
    EXPECT_FALSE(State().unsavedChanges);

    dialog = StartTrace();
    ASSERT_TRUE(WaitForCount(160));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(window->OpenTraceDialog());
    EXPECT_EQ(State().doc.drawing.count, 160);
    // A paint comes after OK because the points now count as the user's drawing, and none of the
    // 160 may be lost to it.
    canvas()->repaint();
    EXPECT_EQ(State().doc.drawing.count, 160) << "a repaint keeps every point";
    EXPECT_TRUE(State().unsavedChanges);
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(window->Status()->PartText(0).toStdString(), "160 points traced");
    // A single undo goes from 160 points straight to the three from before, not to any state of
    // the preview.
    window->RunCommand(CmdUndo);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
}

TEST_F(TraceCommandTest, EnterAfterTypingTheCountAppliesItAndUndoGivesBackTheOutlineBefore)
{
    Open(1);
    PutProfilePicture(State(), 3300, 1100, 3000);
    const Drawing before = State().doc.drawing;
    TraceDialog* dialog = StartTrace();
    ASSERT_TRUE(WaitForCount(160));
    // The keys go to the line edit inside the spin box, as a user's typing would.
    QLineEdit* edit = dialog->PointsField()->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    dialog->PointsField()->setFocus();
    // Without the selection the digits would be added to the 160 already there instead of
    // replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, "250");
    // No events are waited for between the typing and Return, so OK must take the count from the
    // field; the preview may still hold 160 points.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(window->OpenTraceDialog());
    EXPECT_EQ(State().doc.drawing.count, 250);
    EXPECT_EQ(window->Status()->PartText(0).toStdString(), "250 points tracés");
    QApplication::processEvents(); // the change queued by the field finds no trace open
    EXPECT_EQ(State().doc.drawing.count, 250);
    window->RunCommand(CmdUndo);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
}

TEST_F(TraceCommandTest, TenChangesOfTheCountFindTheCurveOnce)
{
    Open(2);
    PutProfilePicture(State(), 3300, 1100, 3000);
    // A finder without delay, used here for its counter alone.
    const std::shared_ptr<std::atomic<int>> searches = SlowSearches(0);
    TraceDialog* dialog = StartTrace();
    ASSERT_TRUE(WaitForCount(160));
    for (int i = 1; i <= 10; ++i) {
        dialog->PointsField()->setValue(160 + 20 * i);
        ASSERT_TRUE(WaitForCount(160 + 20 * i, 1000)) << i;
        // A new count only places other points on the curve already found, so no search may be
        // running once they are shown.
        EXPECT_FALSE(window->Tracer().Searching());
    }
    // The spacing too is worked out on the kept curve: the count stays at the 360 of the last
    // round and the searches at one.
    dialog->EvenButton()->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(State().doc.drawing.count, 360);
    EXPECT_EQ(searches->load(), 1);
    // A new threshold is another cut: the curve is found again, the cut shown behind.
    const std::uint64_t shown = State().imageGeneration;
    dialog->ThresholdField()->setValue(200);
    // Both conditions are needed: the counter goes up when the second search begins, and only the
    // end of Searching tells that it is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return searches->load() == 2 && !window->Tracer().Searching(); }, 5000));
    EXPECT_NE(State().imageGeneration, shown);
    dialog->reject();
}

TEST_F(TraceCommandTest, WhileTheCurveIsFoundTheWindowRefusesWhatWouldChangeTheWork)
{
    Open(2);
    PutProfilePicture(State(), 1200, 500, 1000);
    // At least twenty seconds, far longer than the steps below take, so all of them meet a search
    // that is still running.
    const std::shared_ptr<std::atomic<int>> searches = SlowSearches(20000);
    const Drawing before = State().doc.drawing;
    TraceDialog* dialog = StartTrace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Tracer().ThreadRunning(); }, 2000));
    const std::uint64_t picture = State().imageGeneration;
    const std::string busy = TraceTextFor(2, TraceText::Busy);

    // Close bitmap, from the menu (disabled) and as a command (refused).
    EXPECT_FALSE(window->MenuAction(CmdCloseImage)->isEnabled());
    EXPECT_FALSE(window->ToolbarAction(CmdCloseImage)->isEnabled());
    // Running the command directly passes by the disabled menu item, so the window itself has to
    // refuse it.
    window->RunCommand(CmdCloseImage);
    EXPECT_TRUE(State().image);
    EXPECT_EQ(window->Status()->PartText(0).toStdString(), busy);
    // A file dropped on the window.
    test::WriteFile(dir.File("other.bmp"), test::MakeBmp({.width = 40, .height = 30}));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("other.bmp")))});
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // Gives an opening put off by the drop the time to happen; checking at once could pass too
    // early.
    QTest::qWait(30);
    EXPECT_EQ(State().imageGeneration, picture);
    // The dropped picture is 40 wide, so 1200 shows that the first one is still there.
    EXPECT_EQ(ImageDibWidth(*State().image), 1200);
    // A second trace: the same dialog, no second search.
    window->RunCommand(CmdTraceOutline);
    EXPECT_EQ(window->OpenTraceDialog(), dialog);
    // A click and a key on the canvas edit nothing.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, {300, 150});
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
    // The view may still be changed, to look at the preview.
    window->RunCommand(CmdZoomTwo);
    EXPECT_EQ(State().doc.view.zoom, 2.0f);
    // Neither the second trace command nor the zoom has started another search.
    EXPECT_EQ(searches->load(), 1);
    EXPECT_TRUE(window->Tracer().ThreadRunning());
    // OK before the curve is there waits for it.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    // The dialog stays open after OK because there is no curve to apply yet.
    EXPECT_TRUE(window->OpenTraceDialog());
    dialog->reject();
    // The commands come back when the trace ends, by Cancel as well.
    EXPECT_TRUE(window->MenuAction(CmdCloseImage)->isEnabled());
}

TEST_F(TraceCommandTest, CancelStopsASlowSearchAtOnceAndTheClicksAfterItStay)
{
    Open(2);
    PutProfilePicture(State(), 1200, 500, 1000);
    SlowSearches(20000);
    const int counter = State().doc.journal.counter;
    TraceDialog* dialog = StartTrace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Tracer().ThreadRunning(); }, 2000));
    // Leaves the dialog a moment of handled events to show that it is searching.
    QTest::qWait(50);
    EXPECT_TRUE(dialog->SearchBar()->isVisible());
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    // This loop sleeps without handling events, so the thread has to stop by itself and not with
    // the help of the event loop. The two seconds only keep a failing test from hanging.
    while (window->Tracer().ThreadRunning() && clock.elapsed() < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(clock.elapsed(), 100) << "the worker stops within a tenth of a second";
    EXPECT_FALSE(window->OpenTraceDialog());
    EXPECT_EQ(State().doc.journal.counter, counter);

    // The user goes on clicking; nothing comes back over those points.
    State().doc.view = {10, 200, 1.0f};
    // With the origin at 10, 200 and zoom 1 this click gives the drawing point 100, 50: 110 - 10
    // across and 200 - 150 up.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, {110, 150});
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, {210, 150});
    const std::vector<DrawingPoint> clicked = Points(State().doc.drawing);
    // The three points from Open and the two clicks.
    ASSERT_EQ(clicked.size(), 5u);
    // Events are handled during this wait, so a late result of the cancelled search would have its
    // chance to overwrite the points.
    QTest::qWait(150);
    EXPECT_EQ(Points(State().doc.drawing), clicked);
    // The clicks are journalled again, so the cancelled trace has not left the window refusing
    // edits.
    EXPECT_GT(State().doc.journal.counter, counter);
}

TEST_F(TraceCommandTest, ClosingTheWindowDuringASearchStopsItAndCloses)
{
    Open(2);
    PutProfilePicture(State(), 1200, 500, 1000);
    SlowSearches(20000);
    const Drawing before = State().doc.drawing;
    StartTrace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Tracer().ThreadRunning(); }, 2000));
    QElapsedTimer clock;
    clock.start();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->OpenTraceDialog());
    while (window->Tracer().ThreadRunning() && clock.elapsed() < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
    // No question on closing: a search under way does not count as unsaved work.
    EXPECT_TRUE(ui.ui.messages.empty());
}

TEST_F(TraceCommandTest, WithSeveralProfilesOnThePageAClickPicksTheRibToTrace)
{
    Open(1);
    PutProfilePicture(State(), 1200, 500, 1000);
    // The page as the tracer sees a sheet of ribs: no choice until one is picked.
    auto picks = std::make_shared<std::vector<PicturePoint>>();
    window->Tracer().SetCurveFinder([picks](const TracePicture& picture, const CurveRequest& request,
                                            const TraceProgress& progress) {
        if (!request.pick) {
            TracedCurve several;
            several.status = TraceStatus::SeveralProfiles;
            several.profilesFound = 2;
            return several;
        }
        picks->push_back(*request.pick);
        // The pick is noted but not passed on: the page really holds one profile, so an empty
        // request is enough to find it.
        return FindOutlineCurve(picture, {}, progress);
    });
    const Drawing before = State().doc.drawing;
    TraceDialog* dialog = StartTrace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->ProblemLine()->isVisible(); }, 2000));
    EXPECT_EQ(dialog->ProblemLine()->text().toStdString(), TraceTextFor(1, TraceText::PickRib));
    // Without a pick there is no preview, and the three earlier points stay in place.
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
    // A click on the rib: the picture pixel under it, at the view of the moment.
    State().doc.view = {10, 250, 1.0f};
    // With the origin at 10, 250 this click is the drawing point 530, 0, on the profile's middle
    // line.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, {540, 250});
    ASSERT_TRUE(WaitForCount(160));
    ASSERT_EQ(picks->size(), 1u);
    // The 0.5 moves the point from the pixel's corner to its centre. In height, an offset of 250
    // and a drawing height of 0 give 250.5.
    EXPECT_NEAR(picks->front().x, 540 - 10 - State().doc.imageOffset.x + 0.5, 1e-9);
    EXPECT_NEAR(picks->front().y, State().doc.imageOffset.y - 0 + 0.5, 1e-9);
    EXPECT_FALSE(dialog->ProblemLine()->isVisible());
    // Taking the dialog by its accept must keep the points of the preview, as a click on OK does.
    dialog->accept();
    EXPECT_EQ(State().doc.drawing.count, 160);
}

TEST_F(TraceCommandTest, WithoutAPictureTheCommandSaysSo)
{
    Open(1);
    window->RunCommand(CmdTraceOutline);
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, TraceProblemText(1, TraceProblem::NoPicture));
    EXPECT_FALSE(window->OpenTraceDialog());
    // The refused command leaves the earlier outline alone.
    EXPECT_EQ(State().doc.drawing.count, 3);
}

// One-bit BMP of a grey page, black at or below 127.
std::string OneBitBmp(const GreyImage& g)
{
    test::BmpLayout layout;
    layout.width = g.width;
    layout.height = g.height;
    layout.pixel = [&g](int x, int y) {
        // The grey is stored row by row: in a page 4960 wide, column 3 of row 2 is at 2 * 4960 + 3
        // = 9923.
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x);
        // Index 0 stands for black here, so a grey of 127 gives 0 and 128 gives 1.
        return g.pixels[at] <= 127 ? 0 : 1;
    };
    return test::MakeBmp(layout);
}

TEST_F(TraceCommandTest, TheWindowsDatAfterATraceIsTheCommandLines)
{
    struct Page {
        const char* name;
        int width, height;
        double chord;
        const char* profile;
        bool filled;
    };
    // One page is drawn as a thick line and the other as a filled shape. Both leave a margin: 250
    // + 4400 is 4650 of 4960, and 250 + 3000 is 3250 of 3300.
    const Page pages[] = {
        {"a4", 4960, 7016, 4400, "e387.dat", false}, // an A4 scan at 600 dpi
        {"filled", 3300, 1100, 3000, "clarky.dat", true}, // a filled rib at 300 dpi
    };
    Open(2);
    for (const Page& page : pages) {
        test::Placement place;
        place.chord = page.chord;
        place.left = 250;
        place.middle = page.height / 2.0;
        const test::TrueCurve truth(test::ReadProfileFile(page.profile), place);
        GreyImage grey = test::BlankPage(page.width, page.height, 255);
        if (page.filled)
            test::FillOutline(grey, truth.Points(), 0);
        else
            test::DrawThickLine(grey, truth.Points(), 4.0);
        const std::string bmp = std::string(page.name) + ".bmp";
        test::WriteFile(dir.File(bmp), OneBitBmp(grey));
        window->OpenGivenFile(dir.File(bmp));
        ASSERT_TRUE(State().image) << page.name;
        // The dialog's default count and its largest.
        for (const int count : {160, 3000}) {
            const std::string dat = std::string(page.name) + "-" + std::to_string(count);
            // The program runs in the test's folder, so its short names mean the same bitmap the
            // window has opened.
            const test::CliResult cli = test::RunCli(TORVELIN_CLI, dir.Path().string(),
                                                     {"--open-image", bmp, "--trace", std::to_string(count),
                                                      "--export-dat", dat + "-cli.dat"});
            ASSERT_EQ(cli.status, 0) << cli.err;
            TraceDialog* dialog = StartTrace();
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(WaitForCount(160, 20000)) << page.name;
            // For 160 this changes nothing, as the field starts there; for 3000 the points are
            // placed anew on the curve.
            dialog->PointsField()->setValue(count);
            ASSERT_TRUE(WaitForCount(count)) << page.name;
            dialog->accept();
            // The window paints between OK and the export and the command line never does, so a
            // paint that altered points would show as a difference in the files.
            canvas()->repaint();
            ui.ui.saveChoices.push_back(dir.File(dat + "-window.dat"));
            window->RunCommand(CmdExportDat);
            // The name was chosen with .dat and the file is read as .DAT, the ending the export
            // writes; the command line's file is read the same way.
            const std::string written = test::ReadFile(dir.File(dat + "-window.DAT"));
            // Checked first, because two empty texts would also be equal.
            EXPECT_FALSE(written.empty()) << dat;
            EXPECT_EQ(written, test::ReadFile(dir.File(dat + "-cli.DAT"))) << dat;
        }
    }
}

} // namespace
} // namespace tv

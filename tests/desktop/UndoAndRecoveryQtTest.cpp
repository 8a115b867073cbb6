// Nothing discarded without asking and every change undoable, in the real
// window: the question before an open over unsaved work, the keyboard's
// moves, trace–open–trace–Undo, a chord put on the axis after two traces, a
// photo's project opened whole, and a killed run recovered over its picture.
#include "desktop/MainWindow.h"
#include "desktop/QtUserInterface.h"
#include "desktop/dialogs/TemplateDialog.h"
#include "desktop/picture/PictureThresholdDialog.h"
#include "files/ProjectFile.h"
#include "session/CommandIds.h"
#include "session/DeformationSteps.h"
#include "session/TraceCommands.h"
#include "session/ViewCommands.h"
#include "settings/SettingsStore.h"

#include "CrashChild.h"
#include "PagePictures.h"
#include "ProfileCurve.h"
#include "TestSupport.h"
#include "WhenModalOpens.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>


namespace tv {
namespace {

using test::WaitUntil;
using test::WhenModalOpens;

// A photo-like grey picture of a real profile's one-pixel outline.
void WriteProfilePicture(const std::string& path, double chord)
{
    test::Placement place;
    place.chord = chord;
    place.left = 60;
    place.middle = 200;
    const test::TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    GreyImage grey = test::BlankPage(800, 400, 235);
    test::DrawOnePixelLine(grey, truth.Points());
    QImage image(grey.width, grey.height, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height; ++y)
        std::copy_n(grey.pixels.data() + static_cast<std::size_t>(y) * grey.width, grey.width, image.scanLine(y));
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
}

// Runs action on the next modal widget of type T once it is shown.
template <class T>
void OnModal(std::function<void(T&)> action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start();
}

class UndoWindowTest : public WindowTest {
protected:
    // The picture command on a file given to the window, its threshold accepted.
    void OpenPicture(const std::string& file)
    {
        OnModal<PictureThresholdDialog>([](PictureThresholdDialog& d) { d.accept(); });
        window->OpenGivenFile(dir.File(file));
    }
    std::vector<DrawingPoint> Trace(int points)
    {
        TraceRequest request;
        request.pointCount = points;
        EXPECT_TRUE(RunTraceCommand(State(), window->MessengerOf(), request));
        return Points();
    }
    // The Deformations dialog (Ctrl+D): "chord on the axis", then OK.
    void ChordOnAxis()
    {
        OnModal<TemplateDialog>([](TemplateDialog& d) {
            QTest::mouseClick(d.Control(DeformChordButton), Qt::LeftButton);
            QTest::mouseClick(d.Control(DeformOkButton), Qt::LeftButton);
        });
        window->RunCommand(CmdDeformations);
    }
    // Ctrl+Z, through the command table (a dialog just closed may still hold the activation).
    void Undo() { window->RunCommand(CmdUndo); }
};

// Open over unsaved work: Cancel keeps the outline, No replaces it, Yes saves
// the project first (the picture named it) and then opens.
TEST_F(UndoWindowTest, AnOpenOverUnsavedWorkAsksFirst)
{
    const std::vector<DrawingPoint> imported{{0, 0}, {250, 25}, {500, 0}};
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        std::filesystem::remove(dir.File("a.TVL"));
        Open();
        WriteProfilePicture(dir.File("a.png"), 500);
        OpenPicture("a.png");
        ASSERT_TRUE(State().image);
        Click({110, 150});
        Click({210, 170});
        Click({310, 150});
        const std::vector<DrawingPoint> work = Points();
        ASSERT_EQ(work.size(), 3u);
        test::WriteFile(dir.File("b.dat"), "b\r\n1.0 0.0\r\n0.5 0.05\r\n0.0 0.0\r\n");
        ui.ui.messages.clear();
        ui.ui.answers.push_back(answer);
        window->OpenGivenFile(dir.File("b.dat"));
        ASSERT_EQ(ui.ui.messages.size(), 1u);
        EXPECT_EQ(ui.ui.messages[0].text, "Do you want to save ?");
        EXPECT_EQ(ui.ui.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_TRUE(ui.ui.fileDialogs.empty()) << "the project has a name: no dialog";
        if (answer == MessageAnswer::Cancel) {
            EXPECT_EQ(Points(), work);
            EXPECT_EQ(window->windowTitle(), "a — TorVelin *");
        } else {
            EXPECT_EQ(State().doc.drawing.count, 3);
            EXPECT_NE(Points(), work);
        }
        ASSERT_EQ(std::filesystem::exists(dir.File("a.TVL")), answer == MessageAnswer::Yes);
        if (answer == MessageAnswer::Yes) {
            // What was saved is the work, point for point.
            Document saved;
            ParseProjectFile(saved, window->MessengerOf(), test::ReadFile(dir.File("a.TVL")));
            EXPECT_EQ(test::Points(saved.drawing), work);
        }
        State().unsavedChanges = false;
        window->close();
        window.reset();
    }
}

// The real box: Escape is Cancel, so nothing is thrown away by it.
TEST(AskBeforeDiscardingBox, EscapeKeepsEverything)
{
    QtUserInterface qt;
    WhenModalOpens([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(qt.ShowMessageBox("?", "TorVelin", MessageButtons::YesNoCancel, MessageIcon::Exclamation),
              MessageAnswer::Cancel);
}

// The list of runs to recover: Escape drops nothing, Yes takes the line chosen.
TEST(RecoveryListBox, EscapeIsIgnoredAndYesTakesTheChosenLine)
{
    QtUserInterface qt;
    bool stillOpen = false;
    WhenModalOpens([&](QWidget* w) {
        auto* list = w->findChild<QListWidget*>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->currentRow(), 0);
        QTest::keyClick(w, Qt::Key_Escape);
        stillOpen = w->isVisible();
        list->setCurrentRow(1);
        auto* buttons = w->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        buttons->button(QDialogButtonBox::Yes)->click();
    });
    EXPECT_EQ(qt.ChooseFromList("2 runs?", "TorVelin", {"a.png, 160 points", "b.png, 60 points"}), std::size_t{1});
    EXPECT_TRUE(stillOpen);
}

// Ctrl+arrow moves are changes: the title marks them, the close asks, and
// Undo gives the outline before the last press.
TEST_F(UndoWindowTest, CtrlArrowMovesAreUnsavedAndUndoneOnePressAtATime)
{
    Open();
    Click({110, 150});
    Click({210, 190});
    Click({310, 140});
    const std::vector<DrawingPoint> clicked = Points();
    State().unsavedChanges = false;
    window->RunCommand(CmdZoomOne);
    ASSERT_EQ(window->windowTitle(), "TorVelin");
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Right, Qt::ControlModifier);
    std::vector<DrawingPoint> moved = clicked;
    for (DrawingPoint& p : moved)
        p.x += 30;
    EXPECT_EQ(Points(), moved);
    EXPECT_EQ(window->windowTitle(), "TorVelin *");

    // Yes, then the .DAT dialog cancelled: the window stays with the work.
    ui.ui.answers.push_back(MessageAnswer::Yes);
    window->close();
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "Do you want to save ?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Points(), moved);

    Undo();
    for (DrawingPoint& p : moved)
        p.x -= 10;
    EXPECT_EQ(Points(), moved);
}

// Trace a, open b, trace it, open a .DAT: Undo gives b's trace back, never
// a's outline over b's picture.
TEST_F(UndoWindowTest, TraceOpenTraceOpenThenUndoGivesTheOutlineBeforeTheLastOpen)
{
    Open();
    WriteProfilePicture(dir.File("a.png"), 600);
    WriteProfilePicture(dir.File("b.png"), 400);
    OpenPicture("a.png");
    const std::vector<DrawingPoint> a = Trace(160);
    ui.ui.answers.push_back(MessageAnswer::No);
    OpenPicture("b.png");
    const std::vector<DrawingPoint> b = Trace(160);
    ASSERT_NE(a, b);
    test::WriteFile(dir.File("c.dat"), "c\r\n1.0 0.0\r\n0.5 0.05\r\n0.0 0.0\r\n");
    ui.ui.answers.push_back(MessageAnswer::No);
    window->OpenGivenFile(dir.File("c.dat"));
    EXPECT_EQ(State().doc.drawing.count, 3);
    EXPECT_EQ(ui.ui.messages.size(), 2u) << "each open over the unsaved trace asked";
    Undo();
    EXPECT_EQ(Points(), b);
}

// Trace 160, trace 60, chord on the axis: Undo gives the 60 points.
TEST_F(UndoWindowTest, UndoAfterTheChordOnTheAxisGivesTheSecondTrace)
{
    Open();
    WriteProfilePicture(dir.File("rib.png"), 600);
    OpenPicture("rib.png");
    const std::vector<DrawingPoint> first = Trace(160);
    const std::vector<DrawingPoint> second = Trace(60);
    ASSERT_EQ(first.size(), 160u);
    ASSERT_EQ(second.size(), 60u);
    ChordOnAxis();
    EXPECT_NE(Points(), second);
    Undo();
    EXPECT_EQ(Points(), second);
}

// A photo's project opened later: the picture and the outline at once, at a
// zoom that shows the picture whole.
TEST_F(UndoWindowTest, OpeningAPhotosProjectBringsThePictureAndTheOutlineInView)
{
    Open();
    WriteProfilePicture(dir.File("rib.png"), 600);
    OpenPicture("rib.png");
    const std::vector<DrawingPoint> traced = Trace(160);
    window->RunCommand(CmdSaveProject); // Ctrl+S
    ASSERT_TRUE(std::filesystem::exists(dir.File("rib.TVL")));
    ASSERT_FALSE(State().unsavedChanges);
    window->close();
    window.reset();

    Open();
    window->resize(500, 400); // smaller than the picture: only a fitted zoom shows it whole
    QTest::qWait(20);
    window->OpenGivenFile(dir.File("rib.TVL"));
    ASSERT_TRUE(State().image);
    EXPECT_EQ(ImageDibWidth(*State().image), 800);
    EXPECT_EQ(Points(), traced);
    EXPECT_TRUE(ImageShownWhole(State()));
    EXPECT_LT(State().doc.view.zoom, 1.0f);
    EXPECT_EQ(window->windowTitle(), "rib — TorVelin");
    EXPECT_TRUE(ui.ui.messages.empty());
}

// A project without a picture beside it, saved with its outline out of
// sight: it opens at a zoom and origin that show the outline whole.
TEST_F(UndoWindowTest, AProjectAloneOpensWithItsOutlineInView)
{
    Open();
    test::WriteFile(dir.File("wide.TVL"), "OffsetZero -3000 200 4000\r\nOffsetImage 0 0\r\nECRAN 0 0\r\n"
                                          "ECRAN 2000 60\r\nECRAN 4000 0\r\nECRAN 2000 -40\r\n");
    window->OpenGivenFile(dir.File("wide.TVL"));
    ASSERT_EQ(State().doc.drawing.count, 4);
    EXPECT_LT(State().doc.view.zoom, 1.0f);
    for (const DrawingPoint& p : Points()) {
        const WindowPoint w = DrawingToWindow(State().doc.view, p.x, p.y);
        EXPECT_TRUE(w.x >= 0 && w.x < State().client.width && w.y >= 0 && w.y < State().client.height)
            << p.x << "," << p.y << " at " << w.x << "," << w.y;
    }
    EXPECT_EQ(window->windowTitle(), "wide — TorVelin");
}

#ifndef _WIN32
// The child of the next test: a window traces a photo, puts the chord on the
// axis, says which points it shows, and waits to be killed.
TEST_F(UndoWindowTest, ChildDeformsAndWaitsToBeKilled)
{
    const QByteArray ready = qgetenv("TORVELIN_TEST_READY");
    if (ready.isEmpty())
        GTEST_SKIP() << "run by AKilledRunComesBackAsLastSeenOverItsPicture";
    Open();
    const std::string folder = qgetenv("TORVELIN_TEST_FOLDER").toStdString();
    OnModal<PictureThresholdDialog>([](PictureThresholdDialog& d) { d.accept(); });
    window->OpenGivenFile(folder + "/rib.png");
    Trace(160);
    ChordOnAxis();
    canvas->repaint(); // what the user sees is the outline as painted
    test::SayReadyAndWait(ready.toStdString(), State().doc.drawing);
}

TEST_F(UndoWindowTest, AKilledRunComesBackAsLastSeenOverItsPicture)
{
    test::StateHome home;
    WriteProfilePicture(dir.File("rib.png"), 600);
    const std::string ready = dir.File("ready");
    ASSERT_TRUE(test::KillChildOnceReady("UndoWindowTest.ChildDeformsAndWaitsToBeKilled", ready,
                                         {{"TORVELIN_TEST_FOLDER", QString::fromStdString(dir.Path().string())}}));

    window.reset(); // the window speaks to the store it was given: it goes first
    store = std::make_unique<SettingsStore>(Ini());
    window = std::make_unique<MainWindow>(*store, ui.ui, 2);
    ui.ui.answers.push_back(MessageAnswer::Yes);
    window->OfferRecovery();
    EXPECT_TRUE(ui.ui.messages.empty()) << "asked once the window has painted";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Client()->repaint();
    ASSERT_TRUE(WaitUntil([&] { return !ui.ui.messages.empty(); }));
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    const std::string seen = test::ReadFile(ready);
    const std::string& asked = ui.ui.messages[0].text;
    EXPECT_TRUE(asked.starts_with("The last run of TorVelin ended without closing. Recover its outline (rib.png, "))
        << asked;
    EXPECT_NE(asked.find(" points, saved at "), std::string::npos) << asked;
    window->Client()->repaint(); // as painted, as in the child
    EXPECT_EQ(test::PointLines(State().doc.drawing), seen) << "the outline after the chord, as the killed window showed it";
    ASSERT_TRUE(State().image) << "the picture comes back with it";
    EXPECT_EQ(ImageDibWidth(*State().image), 800);
    EXPECT_EQ(window->windowTitle(), "rib — TorVelin *");
}

// Two windows started over one abandoned run: the first to look claims it,
// the second neither asks nor removes it while the question is open.
TEST(RecoveryTwoWindows, OneAbandonedRunGivesOneOffer)
{
    test::StateHome home;
    test::TempDir dir;
    test::WriteFile(dir.File("TorVelin.ini"), "[TORVELIN]\r\nTips=0\r\n");
    WriteProfilePicture(dir.File("rib.png"), 600);
    const std::string ready = dir.File("ready");
    ASSERT_TRUE(test::KillChildOnceReady("UndoWindowTest.ChildDeformsAndWaitsToBeKilled", ready,
                                         {{"TORVELIN_TEST_FOLDER", QString::fromStdString(dir.Path().string())}}));

    SettingsStore store(dir.File("TorVelin.ini"));
    QtUserInterface qt;
    MainWindow first(store, qt, 2);
    qt.SetOwner(&first);
    test::UiFixture secondUi;
    MainWindow second(store, secondUi.ui, 2);
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    first.Client()->repaint();
    second.Client()->repaint();
    bool asked = false;
    WhenModalOpens([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        asked = true;
        second.OfferRecovery(); // while the first window's question is open
        EXPECT_TRUE(secondUi.ui.messages.empty());
        box->button(QMessageBox::No)->click();
    });
    first.OfferRecovery();
    EXPECT_TRUE(WaitUntil([&] { return asked; }));
    EXPECT_TRUE(secondUi.ui.messages.empty());
    qt.SetOwner(nullptr);
}
#endif

} // namespace
} // namespace tv

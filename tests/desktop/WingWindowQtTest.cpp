// The wing commands of the real window: the points of a .DAT matched from the File menu, one Undo away, the rib
// exported as DXF or SVG at the chord asked, the ribs between two .DATs, and a photographed page straightened at
// the corners shown.
#include "desktop/MainWindow.h"
#include "desktop/picture/BackgroundWork.h"
#include "desktop/picture/PageCornersDialog.h"
#include "session/CommandIds.h"
#include "transform/StationMatch.h"

#include "PagePhoto.h"
#include "TestSupport.h"
#include "WhenModalOpens.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <filesystem>

namespace tv {
namespace {

using test::Vec;
using test::WaitUntil;
using test::WhenModalOpens;

class WingWindowTest : public WindowTest {
protected:
    void PutOutline()
    {
        State().doc.drawing = test::MakeDrawing({{400, 0}, {300, 30}, {100, 40}, {0, 0}, {100, -20}, {300, -15}});
    }
};

TEST_F(WingWindowTest, MatchingADatFromTheMenuIsOneChangeThatUndoTakesBack)
{
    Open();
    EXPECT_EQ(MenuLabel(CmdMatchStations), "Match the points of a .DAT…");
    EXPECT_EQ(MenuLabel(CmdExportRib), "Export the rib (DXF/SVG)…");
    test::WriteFile(dir.File("root.DAT"), "1.0 0.0\r\n0.75 0.04\r\n0.5 0.07\r\n0.0 0.0\r\n0.5 -0.03\r\n0.75 -0.02\r\n1.0 0.0\r\n");
    PutOutline();
    const std::vector<DrawingPoint> before = Points();
    window->RunCommand(CmdUndo); // nothing to undo yet: the journal starts with the match
    State().fileName = dir.File("tip.TVL");
    ui.ui.openChoices.push_back(dir.File("root.dat"));
    window->RunCommand(CmdMatchStations);
    EXPECT_EQ(State().fileName, dir.File("tip.TVL")) << "the next export must not offer the root's name";
    ASSERT_EQ(ui.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(State().doc.drawing.count, 7);
    EXPECT_EQ(State().doc.drawing[2].x, MatchedChord / 2);
    // Seen whole, below the smallest zoom of the menu, which stays marked.
    const WindowPoint nose = DrawingToWindow(State().doc.view, 0, 0);
    const WindowPoint tail = DrawingToWindow(State().doc.view, MatchedChord, 0);
    EXPECT_GE(nose.x, 0);
    EXPECT_LE(tail.x, State().client.width);
    EXPECT_GT(tail.x - nose.x, State().client.width / 2);
    EXPECT_TRUE(window->MenuAction(CmdZoomSixteenth)->isChecked());
    EXPECT_TRUE(State().unsavedChanges);
    EXPECT_TRUE(ui.ui.messages.empty());
    window->RunCommand(CmdUndo);
    EXPECT_EQ(Points(), before);

    // A cancelled dialog and a file without a profile change nothing.
    ui.ui.openChoices.push_back(std::nullopt);
    window->RunCommand(CmdMatchStations);
    test::WriteFile(dir.File("flat.DAT"), "0.5 0.0\r\n0.5 0.1\r\n0.5 -0.1\r\n");
    ui.ui.openChoices.push_back(dir.File("flat.DAT"));
    window->RunCommand(CmdMatchStations);
    EXPECT_EQ(Points(), before);
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_NE(ui.ui.messages[0].text.find("holds no profile"), std::string::npos) << ui.ui.messages[0].text;
}

TEST_F(WingWindowTest, TheRibIsWrittenAtTheChordAskedInTheFormatOfTheNameChosen)
{
    Open(1);
    EXPECT_EQ(MenuLabel(CmdExportRib), "Exporter la nervure (DXF/SVG)…");
    PutOutline();
    const std::vector<DrawingPoint> before = Points();
    const auto export_ = [&](const std::string& chord, const std::string& name) {
        WhenModalOpens([chord](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), "Exporter la nervure");
            EXPECT_EQ(dialog->labelText(), "Corde de la nervure (mm) :");
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_TRUE(field);
            field->selectAll();
            QTest::keyClicks(field, QString::fromStdString(chord));
            dialog->accept();
        });
        ui.ui.saveChoices.push_back(dir.File(name));
        window->RunCommand(CmdExportRib);
    };
    export_("120", "rib.svg");
    const std::string svg = test::ReadFile(dir.File("rib.SVG"));
    EXPECT_NE(svg.find("width=\"124.000000mm\""), std::string::npos) << svg.substr(0, 300);
    export_("80", "rib");
    const std::string dxf = test::ReadFile(dir.File("rib.DXF"));
    EXPECT_NE(dxf.find("AC1009"), std::string::npos);
    EXPECT_NE(dxf.find("\r\n80.000000\r\n"), std::string::npos) << "the trailing edge at 80 mm";
    EXPECT_EQ(Points(), before) << "the outline does not change";
    EXPECT_TRUE(ui.ui.messages.empty());
    // The save dialog asks about the name that will be written.
    ASSERT_EQ(ui.ui.fileDialogs.size(), 2u);
    EXPECT_EQ(ui.ui.fileDialogs[1].writtenName(dir.File("wing.svg")), dir.File("wing.SVG"));
    EXPECT_EQ(ui.ui.fileDialogs[1].writtenName(dir.File("wing.v2")), dir.File("wing.DXF"));
}

TEST_F(WingWindowTest, RibsBetweenTwoDatsAreWrittenBesideTheFirst)
{
    Open();
    test::WriteFile(dir.File("root.DAT"), "1.0 0.0\r\n0.5 0.08\r\n0.0 0.0\r\n0.5 -0.04\r\n1.0 0.0\r\n");
    test::WriteFile(dir.File("tip.DAT"), "1.0 0.0\r\n0.6 0.05\r\n0.3 0.04\r\n0.0 0.0\r\n0.4 -0.02\r\n1.0 0.0\r\n");
    PutOutline();
    const std::vector<DrawingPoint> before = Points();
    WhenModalOpens([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Ribs between two .DATs");
        dialog->setIntValue(4);
        dialog->accept();
    });
    ui.ui.openChoices = {dir.File("root.DAT"), dir.File("tip.DAT")};
    window->RunCommand(CmdRibsBetween);
    ASSERT_EQ(ui.ui.fileDialogs.size(), 2u);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(std::filesystem::exists(dir.File("root-rib" + std::to_string(k) + ".DAT"))) << k;
    EXPECT_FALSE(std::filesystem::exists(dir.File("root-rib5.DAT")));
    ASSERT_EQ(ui.ui.notes.size(), 1u);
    EXPECT_EQ(ui.ui.notes[0], "4 ribs written: " + dir.File("root-rib1.DAT") + " … " + dir.File("root-rib4.DAT"));
    EXPECT_EQ(Points(), before) << "the outline stays";
}

TEST_F(WingWindowTest, APhotographedPageIsShownWithItsCornersAndStraightenedAsTheyAreLeft)
{
    Open();
    test::Placement place;
    place.chord = 1100;
    place.left = 100;
    place.middle = 900;
    const test::TrueCurve truth(test::ReadProfileFile("clarky.dat"), place);
    test::Camera cam;
    cam.keystone = 0.08;
    cam.turnDegrees = 3.0;
    cam.scale = 0.6;
    cam.width = 1200;
    cam.height = 1450;
    const test::Projection projection(cam);
    const GreyImage photo = test::PhotoOfPage(test::PrintedPage(truth), projection, 2);
    const QImage image(photo.pixels.data(), photo.width, photo.height, photo.width, QImage::Format_Grayscale8);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File("plan.png"))));
    const Vec topLeft = projection.Forward({0, 0});

    struct Case {
        bool straighten;
        bool dragged; // the top left corner moved in by a tenth of the page
        bool cancelled;
    };
    for (const Case c : {Case{true, false, false}, Case{false, false, false}, Case{true, true, false},
                         Case{true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.straighten) + std::to_string(c.dragged) + std::to_string(c.cancelled));
        State().image.reset();
        WhenModalOpens([&](QWidget* w) {
            auto* dialog = dynamic_cast<PageCornersDialog*>(w);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), "Straighten the page");
            PageCornersView* view = dialog->View();
            // The corners found are shown where the page's are.
            ASSERT_EQ(view->Placed().size(), 4u);
            const QPointF shown = view->ToView(view->Placed()[0]);
            const QPointF truthShown = view->ToView({topLeft.x, topLeft.y});
            EXPECT_LT(std::hypot(shown.x() - truthShown.x(), shown.y() - truthShown.y()), 1.0);
            if (c.dragged) {
                const QPoint from = shown.toPoint();
                const QPoint to = from + QPoint(view->width() / 10, view->height() / 10);
                QTest::mousePress(view, Qt::LeftButton, {}, from);
                QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                                 Qt::LeftButton, {});
                QApplication::sendEvent(view, &move);
                QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            }
            dialog->StraightenBox()->setChecked(c.straighten);
            if (c.cancelled) {
                dialog->reject();
                return;
            }
            // Then the threshold dialog, OK.
            WhenModalOpens([](QWidget* next) { qobject_cast<QDialog*>(next)->accept(); });
            dialog->accept();
        });
        window->OpenGivenFile(dir.File("plan.png"));
        // The page is straightened on the worker thread, then the threshold dialog asks.
        if (c.straighten && !c.cancelled) {
            ASSERT_TRUE(WaitUntil([&] { return State().image.has_value(); }));
        }
        if (c.cancelled) {
            EXPECT_FALSE(State().image) << "Cancel opens nothing";
            continue;
        }
        ASSERT_TRUE(State().image);
        const double width = ImageDibWidth(*State().image), height = ImageDibHeight(*State().image);
        if (!c.straighten) {
            EXPECT_EQ(width, photo.width);
        } else {
            // The page alone, upright, in A4's proportions (a corner dragged
            // in makes a smaller page of the same paper).
            EXPECT_NEAR(height / width, std::sqrt(2.0), 0.01);
            EXPECT_LT(width, photo.width * (c.dragged ? 0.65 : 0.75));
        }
    }
    EXPECT_TRUE(ui.ui.messages.empty());
}

test::Placement RibOnPage()
{
    test::Placement place;
    place.chord = 1100;
    place.left = 100;
    place.middle = 900;
    return place;
}

// A press at a photo point, in the view's pixels.
void ClickAt(PageCornersView* view, PicturePoint p)
{
    const QPointF at = view->ToView(p);
    QTest::mouseClick(view, Qt::LeftButton, {}, at.toPoint());
}

// The printed page alone, as a scanner gives it: no page edge to find.
std::string SaveScan(const test::TempDir& dir, const std::string& name, const test::Placement& place)
{
    const GreyImage page = test::PrintedPage(test::TrueCurve(test::ReadProfileFile("clarky.dat"), place));
    const QImage image(page.pixels.data(), page.width, page.height, page.width, QImage::Format_Grayscale8);
    const std::string path = dir.File(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

TEST_F(WingWindowTest, WithNoPageFoundTheCornersAreClickedInTurnThenTheCommandStraightensAtThem)
{
    Open();
    EXPECT_EQ(MenuLabel(CmdStraightenPage), "Straighten the page…");
    const std::string scan = SaveScan(dir, "scan.png", RibOnPage());
    // A rectangle of A4's proportions inside the page, seen a little skewed.
    const std::array<PicturePoint, 4> corners{
        PicturePoint{150, 200}, PicturePoint{1150, 230}, PicturePoint{1160, 1640}, PicturePoint{140, 1610}};
    ui.ui.openChoices.push_back(scan);
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = dynamic_cast<PageCornersDialog*>(w);
        ASSERT_TRUE(dialog);
        PageCornersView* view = dialog->View();
        EXPECT_TRUE(view->Placed().empty()) << "no page in a scan: nothing to drag yet";
        EXPECT_FALSE(dialog->OkButton()->isEnabled());
        EXPECT_EQ(dialog->StateLine()->text(), "Click the page's top left corner (1 of 4).");
        // Three corners, then a fresh start, then all four out of order.
        for (int i = 0; i < 3; ++i)
            ClickAt(view, corners[static_cast<std::size_t>(i)]);
        EXPECT_EQ(dialog->StateLine()->text(), "Click the page's bottom left corner (4 of 4).");
        EXPECT_FALSE(dialog->OkButton()->isEnabled());
        dialog->PlaceAgainButton()->click();
        EXPECT_TRUE(view->Placed().empty());
        for (const int i : {2, 0, 3, 1})
            ClickAt(view, corners[static_cast<std::size_t>(i)]);
        EXPECT_EQ(dialog->StateLine()->text(), "Paper: A4");
        EXPECT_TRUE(dialog->OkButton()->isEnabled());
        dialog->PaperList()->setCurrentIndex(3); // the corners' own proportions, not A4's
        // Off, OK opens the picture as it is; on again, it waits for the corners.
        dialog->StraightenBox()->setChecked(false);
        EXPECT_TRUE(dialog->OkButton()->isEnabled());
        dialog->StraightenBox()->setChecked(true);
        WhenModalOpens([](QWidget* next) { qobject_cast<QDialog*>(next)->accept(); });
        dialog->accept();
    });
    window->RunCommand(CmdStraightenPage);
    ASSERT_EQ(ui.ui.fileDialogs.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return State().image.has_value(); }));
    // The quadrilateral's longer sides at A4's proportions, less the border
    // left out at the edges (a few pixels a side).
    const int width = ImageDibWidth(*State().image), height = ImageDibHeight(*State().image);
    const double across = (std::hypot(1000.0, 30.0) + std::hypot(1020.0, 30.0)) / 2;
    const double down = (std::hypot(10.0, 1410.0) + std::hypot(10.0, 1410.0)) / 2;
    EXPECT_NEAR((height + 12.0) / (width + 12.0), down / across, 0.005);
    EXPECT_GT(std::fabs(down / across - std::sqrt(2.0)), 0.015) << "not A4's: the case would not tell";
    EXPECT_NEAR(height, std::hypot(1160.0 - 1150.0, 1640.0 - 230.0) - 12, 8);
    EXPECT_EQ(State().picturePath, scan);
    EXPECT_TRUE(ui.ui.messages.empty());

    // Asked again, the dialog offers the picture on show first, and a corner
    // may be placed in the margin beyond the frame.
    ui.ui.openChoices.push_back(scan);
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = dynamic_cast<PageCornersDialog*>(w);
        ASSERT_TRUE(dialog);
        ClickAt(dialog->View(), {-30, -30});
        EXPECT_LT(dialog->View()->Placed().at(0).x, -20);
        dialog->reject();
    });
    window->RunCommand(CmdStraightenPage);
    ASSERT_EQ(ui.ui.fileDialogs.size(), 2u);
    EXPECT_EQ(ui.ui.fileDialogs.back().startName, scan);
    EXPECT_EQ(State().picturePath, scan) << "Cancel leaves the picture as it was";
}

TEST_F(WingWindowTest, WhileThePageIsStraightenedTheWindowWaitsEscapeCancelsAndTheLatestPictureWins)
{
    Open();
    const std::string first = SaveScan(dir, "first.png", RibOnPage());
    test::Placement smaller = RibOnPage();
    smaller.chord /= 2;
    const std::string second = SaveScan(dir, "second.png", smaller);
    const auto straightenAt = [&](std::array<PicturePoint, 4> corners, bool thenAccept) {
        WhenModalOpens([corners, thenAccept](QWidget* w) {
            auto* dialog = dynamic_cast<PageCornersDialog*>(w);
            ASSERT_TRUE(dialog);
            for (const PicturePoint& p : corners)
                ClickAt(dialog->View(), p);
            if (thenAccept)
                WhenModalOpens([](QWidget* next) { qobject_cast<QDialog*>(next)->accept(); });
            dialog->accept();
        });
    };
    const std::array<PicturePoint, 4> whole{PicturePoint{20, 20}, PicturePoint{1280, 20}, PicturePoint{1280, 1800},
                                            PicturePoint{20, 1800}};
    const std::array<PicturePoint, 4> part{PicturePoint{300, 300}, PicturePoint{900, 300}, PicturePoint{900, 1150},
                                           PicturePoint{300, 1150}};

    // Escape: nothing is opened, and the worker stops.
    ui.ui.openChoices.push_back(first);
    straightenAt(whole, false);
    window->RunCommand(CmdStraightenPage);
    EXPECT_EQ(Part(0), "Straightening: 0 % (Esc cancels)");
    EXPECT_FALSE(window->MenuAction(CmdOpenImage)->isEnabled());
    EXPECT_TRUE(window->MenuAction(CmdOpenPicture)->isEnabled());
    const Drawing before = State().doc.drawing;
    window->RunCommand(CmdCentreDrawing);
    EXPECT_EQ(Part(0), "Straightening the page: wait, or press Esc.");
    window->OpenGivenFile(first); // a drop waits too
    EXPECT_EQ(ui.ui.fileDialogs.size(), 1u);
    // A click on the canvas adds no point to an outline about to be replaced.
    QTest::mouseClick(window->Client(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(State().doc.drawing.count, before.count);
    EXPECT_EQ(Part(0), "Straightening the page: wait, or press Esc.");
    // Escape is the window's shortcut while it runs (the window is not yet
    // active again here, after the corners dialog: the action is triggered).
    QAction* escape = nullptr;
    for (QAction* action : window->actions())
        if (action->shortcut() == QKeySequence(Qt::Key_Escape) && action->isEnabled())
            escape = action;
    ASSERT_TRUE(escape);
    escape->trigger();
    EXPECT_EQ(Part(0), "Straightening cancelled: nothing opened.");
    EXPECT_TRUE(window->MenuAction(CmdOpenImage)->isEnabled());
    EXPECT_TRUE(WaitUntil([&] { return !window->Straightener()->ThreadRunning(); }));
    QTest::qWait(50);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_FALSE(State().image);

    // A second picture asked for meanwhile supersedes the first.
    ui.ui.openChoices.push_back(first);
    straightenAt(whole, false); // its threshold dialog must never come
    window->RunCommand(CmdStraightenPage);
    ui.ui.openChoices.push_back(second);
    straightenAt(part, true);
    window->RunCommand(CmdStraightenPage);
    ASSERT_TRUE(WaitUntil([&] { return State().image.has_value(); }));
    QTest::qWait(50); // the first one's result, were it delivered, would come now
    EXPECT_EQ(State().picturePath, second);
    EXPECT_NEAR(ImageDibHeight(*State().image), 850 - 2 * 3, 3);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_TRUE(ui.ui.messages.empty());
}

} // namespace
} // namespace tv

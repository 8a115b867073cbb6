// Each dialog opened from its command in the real main window.
#include "tests/dialogs/DialogTestSupport.h"

#include "desktop/MainWindow.h"
#include "desktop/dialogs/CoordinatesListDialog.h"
#include "session/CommandIds.h"
#include "session/CoordinateList.h"
#include "session/DeformationSteps.h"
#include "session/GraphicsParameters.h"
#include "session/OtherParameters.h"
#include "session/PointEditing.h"
#include "session/TipOfTheDay.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace tv::test {
namespace {

// Drives dialogs through a real main window, from a shortcut, mouse press or menu action down to
// the drawing, the application state and the settings file. Open writes the settings, builds the
// store and the window on them, waits until the window is active, then sets a known view and a
// three-point drawing. A test hands its script to OnNextModal before giving the command, because
// the command returns only once the modal dialog has closed. The script closes the dialog, and the
// checks after the command read what it left behind.
class CommandsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (window) {
            window->State().unsavedChanges = false; // no question at the end of a test
            window->close();
        }
    }

    // The default Tips=0 keeps the tip of the day from opening by itself, where it would take the
    // script meant for another dialog.
    void Open(const std::string& settings = "[TORVELIN]\r\nTips=0\r\n")
    {
        WriteFile(dir.File("TorVelin.ini"), settings);
        window.reset(); // the window speaks to the store it was given: it goes first
        store = std::make_unique<SettingsStore>(dir.File("TorVelin.ini"));
        window = std::make_unique<MainWindow>(*store, ui, language);
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        (void)QTest::qWaitFor([this] { return window->isActiveWindow(); });
        window->Client()->repaint();
        State().doc.view = {10, 400, 1.0f};
        State().doc.drawing = MakeDrawing({{40, 30}, {200, 60}, {300, -20}});
    }
    AppState& State() { return window->State(); }
    // Accelerators work while the window is active, which it is again only
    // once a closed dialog has handed the activation back.
    void Accelerator(Qt::Key key)
    {
        window->activateWindow();
        (void)QTest::qWaitFor([this] { return window->isActiveWindow(); });
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
    }

    // The order of these members matters: they are destroyed in reverse, so the window goes before
    // the store and the user interface it was given, and the store before the directory that holds
    // its file.
    TempDir dir;
    ScriptedUi ui;
    int language = 2;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;
};

TEST_F(CommandsTest, CtrlLOpensTheListWhoseEditOpensThePointDialogBesideIt)
{
    Open();
    // -2 is neither a point nor the -1 of no highlight, so a script that never ran shows in the
    // check.
    int highlightedInList = -2;
    QPoint listRight, pointAt;
    OnNextModal([&](TemplateDialog& d) {
        auto& list = dynamic_cast<CoordinatesListDialog&>(d);
        EXPECT_EQ(d.geometry().topLeft() - window->Client()->mapToGlobal(QPoint(0, 0)), d.Units().Point(49, 19));
        QTest::mouseClick(list.List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.List()->visualItemRect(list.List()->item(1)).center());
        highlightedInList = State().highlightedPoint;
        // The point dialog is expected 20 pixels right of the list's frame and 20 below its top.
        listRight = QPoint(d.frameGeometry().x() + d.frameGeometry().width() + 20, d.frameGeometry().y() + 20);
        // Scheduled while the list is open, so its timer passes over the list as the dialog
        // already there and waits for the point dialog.
        OnNextModal([&](TemplateDialog& point) {
            pointAt = point.frameGeometry().topLeft();
            ClickBar(point.Bar(PointXBar), QStyle::SC_ScrollBarSubLine);
            Click(point, PointOkButton);
        });
        // Returns once the point dialog has closed, so the next check sees the list after the
        // edit, with its selection cleared.
        Click(d, ListEditButton);
        EXPECT_EQ(list.SelectedLine(), -1);
        Click(d, ListEndButton);
    });
    Accelerator(Qt::Key_L);
    EXPECT_EQ(highlightedInList, 1);
    EXPECT_EQ(pointAt, listRight);
    EXPECT_EQ(State().doc.drawing[1], (DrawingPoint{199, 60}));
    EXPECT_EQ(State().highlightedPoint, -1);
    EXPECT_TRUE(State().unsavedChanges); // the outline changed in the list's point dialog
}

TEST_F(CommandsTest, CtrlDOpensTheDeformationsWhoseOkMarksUnsavedChanges)
{
    Open();
    OnNextModal([&](TemplateDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Stretching");
        // One page step moves the outline by 10: x 40, 200 and 300 become 50, 210 and 310, and y
        // stays.
        ClickBar(d.Bar(DeformHorizontalMoveBar), QStyle::SC_ScrollBarAddPage);
        Click(d, DeformOkButton);
    });
    Accelerator(Qt::Key_D);
    EXPECT_EQ(test::Points(State().doc.drawing), (std::vector<DrawingPoint>{{50, 30}, {210, 60}, {310, -20}}));
    EXPECT_TRUE(State().unsavedChanges);
}

TEST_F(CommandsTest, CtrlClickOnAPointOpensItsDialogBesideThePoint)
{
    Open();
    // The press must land on point 1, so its place is computed from the view that Open set.
    const WindowPoint w = DrawingToWindow(State().doc.view, 200, 60);
    QPoint at;
    OnNextModal([&](TemplateDialog& d) {
        at = d.frameGeometry().topLeft();
        EXPECT_EQ(State().highlightedPoint, 1);
        Type(d, PointYField, "77");
        QTest::keyClick(d.Control(PointYField), Qt::Key_Return);
    });
    const int counter = State().doc.journal.counter;
    // Only the press: its release comes while the dialog is open, as a user's does.
    QTest::mousePress(window->Client(), Qt::LeftButton, Qt::ControlModifier, QPoint(w.x, w.y));
    // The dialog is expected on the side with more room: a point in the left half of the window
    // has it to the right, one in the upper half has it below.
    const QRect p = window->frameGeometry();
    const bool right = w.x < p.width() / 2;
    const bool below = w.y < p.height() / 2;
    EXPECT_EQ(at.x() > p.x() + w.x, right);
    EXPECT_EQ(at.y() > p.y() + w.y, below);
    EXPECT_EQ(State().doc.drawing[1], (DrawingPoint{200, 77}));
    EXPECT_EQ(State().doc.journal.counter, counter + 1);
    EXPECT_EQ(State().highlightedPoint, -1);
}

TEST_F(CommandsTest, GraphicsParametersWriteTheMarkSizeThatPaintingReads)
{
    Open();
    OnNextModal([&](TemplateDialog& d) {
        ClickBar(d.Bar(GraphicsMarkSizeBar), QStyle::SC_ScrollBarAddPage);
        QTest::keyClick(&d, Qt::Key_Return); // FIN is the default button
    });
    window->MenuAction(CmdGraphicsParameters)->trigger();
    // With no stored size the bar starts at 5, and a page step adds 2.
    EXPECT_EQ(store->Value("Taille_Croix"), "7");
}

TEST_F(CommandsTest, OtherParametersChangeTheRunsLanguageAndHoverSound)
{
    Open();
    OnNextModal([&](TemplateDialog& d) {
        Click(d, 1020); // Exclamation
        Click(d, OtherTestButton);
        Click(d, OtherFrenchButton);
        Click(d, OtherOkButton);
    });
    window->MenuAction(CmdOtherParameters)->trigger();
    EXPECT_EQ(State().interfaceLanguage, 1);
    // The sound buttons count from 1017 as 0, so 1020 gives 3.
    EXPECT_EQ(State().hoverSound, 3);
    EXPECT_EQ(store->Value("Langue"), "1");
    EXPECT_EQ(ui.sounds, (std::vector<SystemSound>{SystemSound::Exclamation}));
    // The menu, the dialogs and the tooltips follow at once.
    EXPECT_EQ(window->menuBar()->actions().at(0)->text(), "&Fichier");
    QString caption;
    OnNextModal([&](TemplateDialog& d) {
        caption = d.windowTitle();
        Click(d, DeformCancelButton);
    });
    Accelerator(Qt::Key_D);
    EXPECT_EQ(caption, QString::fromUtf8("Déformations"));
}

TEST_F(CommandsTest, AboutIsACommandOnTheMenuBarItself)
{
    Open();
    QAction* about = window->menuBar()->actions().at(4);
    EXPECT_EQ(about->menu(), nullptr);
    EXPECT_EQ(about->text(), "&About");
    QString caption;
    OnNextModal([&](TemplateDialog& d) {
        caption = d.windowTitle();
        Click(d, 1);
    });
    about->trigger();
    EXPECT_EQ(caption, "A PROPOS");
}

TEST_F(CommandsTest, TheTipOfTheDayOpensAtTheFirstActivationOnlyAndSetsTheMenuMark)
{
    int shown = 0;
    QString tip;
    // Scheduled before Open, since the tip comes with the window's first activation, which Open
    // itself brings about.
    OnNextModal([&](TemplateDialog& d) {
        ++shown;
        tip = d.ControlText(TipField);
        // Shown because Tips is missing: the box agrees.
        EXPECT_TRUE(d.ControlAs<QCheckBox>(TipStartupBox)->isChecked());
        EXPECT_TRUE(window->MenuAction(CmdToggleTips)->isChecked());
        Click(d, TipStartupBox);
        Click(d, TipOkButton);
    });
    Open("[TORVELIN]\r\nNumTip=14\r\n");
    (void)QTest::qWaitFor([&] { return shown > 0; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(tip, "To invert sens dont modify drawing, only the sens of the cutting wire route");
    // The stored number has moved on from 14 and wrapped round to 0.
    EXPECT_EQ(store->Value("NumTip"), "0");
    EXPECT_EQ(store->Value("Tips"), "0"); // the user's untick
    EXPECT_FALSE(window->MenuAction(CmdToggleTips)->isChecked());
    // Another activation shows nothing more.
    QWidget other;
    // Another window takes the activation away first, so that the main window is really activated
    // a second time.
    other.show();
    other.activateWindow();
    window->activateWindow();
    (void)QTest::qWaitFor([this] { return window->isActiveWindow(); });
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace tv::test

// The project side of the real window: Save project and reopening the
// picture, the title's mark, the recent files, a dropped file, Close bitmap's
// question, the coordinates list after Insert then Delete, the save dialog
// after an Undo and Qt's own texts in French.
#include "desktop/MainWindow.h"
#include "desktop/QtUserInterface.h"
#include "desktop/dialogs/CoordinatesListDialog.h"
#include "session/CommandIds.h"
#include "session/CoordinateList.h"

#include "BmpBuilder.h"
#include "CrashChild.h"
#include "TestSupport.h"
#include "WhenModalOpens.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <functional>


namespace tv {
namespace {

using test::WhenModalOpens;

// The tests drive a window over files in a test folder and script the user beforehand: replies to
// questions go into answers and names for save dialogs into saveChoices before the action that
// needs them, and what was asked is read back from messages and fileDialogs. Several tests destroy
// the window and build another over the same folder, so projects, recent files and recovered
// outlines have to come back through what was written there. Tests of modal dialogs arm a callback
// first, because the call that opens the dialog does not return until it is closed.
class ProjectWindowTest : public WindowTest {
protected:
    // A black and white picture of a line, opened as its file argument is.
    void OpenPicture(const std::string& file = "wing.bmp")
    {
        // The pixel function gives a palette index: true becomes 1, black, so row 20 is black from
        // column 0 to 99 and all other pixels are index 0, white.
        test::WriteFile(dir.File(file), test::MakeBmp({.width = 160, .height = 80,
                                                       .palette = {0xFFFFFF, 0x000000},
                                                       .pixel = [](int x, int y) { return y == 20 && x < 100; }}));
        window->OpenGivenFile(dir.File(file));
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(State().image);
    }
    QStringList FileMenuTexts()
    {
        // Kept in menu order, so that a test can compare the places of two items through indexOf.
        QStringList texts;
        for (QAction* a : window->menuBar()->actions().at(0)->menu()->actions())
            texts << a->text();
        return texts;
    }
};

TEST_F(ProjectWindowTest, SavedProjectComesBackWithThePictureAndTheTitleMarksChanges)
{
    Open();
    OpenPicture();
    EXPECT_EQ(window->windowTitle(), "wing — TorVelin");
    Click({110, 150});
    Click({210, 170});
    Click({310, 150});
    EXPECT_EQ(window->windowTitle(), "wing — TorVelin *");
    // Set by hand after the clicks, so the project has to carry an offset that a newly opened
    // picture would hardly get by itself.
    State().doc.imageOffset = {14, 33};
    // Points and view are copied because the state they come from goes with the window at the
    // reset below.
    const std::vector<DrawingPoint> points = Points();
    const ViewTransform view = State().doc.view;

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ui.ui.fileDialogs.empty()); // the picture named the project
    EXPECT_EQ(window->windowTitle(), "wing — TorVelin");
    EXPECT_FALSE(State().unsavedChanges);
    ASSERT_TRUE(std::filesystem::exists(dir.File("wing.TVL")));
    window.reset(); // nothing unsaved: no question

    Open();
    // A different view goes in before the opening; otherwise the new window might pass the origin
    // checks with a view it had placed by itself.
    State().doc.view = {0, 0, 2.0f};
    // The bitmap is named here, not the project: wing.TVL has to be found beside it by its name.
    window->OpenGivenFile(dir.File("wing.bmp"));
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(State().doc.view.originX, view.originX);
    EXPECT_EQ(State().doc.view.originY, view.originY);
    EXPECT_EQ(State().doc.imageOffset, (ImageOffset{14, 33}));
    EXPECT_EQ(window->windowTitle(), "wing — TorVelin");

    // Save as from the menu starts beside the picture and renames the project.
    ui.ui.saveChoices.push_back(dir.File("rib2"));
    window->MenuAction(CmdSaveProjectAs)->trigger();
    ASSERT_EQ(ui.ui.fileDialogs.size(), 1u);
    // The dialog starts from the current project's name. The scripted choice has no extension, and
    // the file looked for next is rib2.TVL.
    EXPECT_EQ(ui.ui.fileDialogs[0].startName, dir.File("wing.TVL"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("rib2.TVL")));
    EXPECT_EQ(window->windowTitle(), "rib2 — TorVelin");
    EXPECT_EQ(MenuLabel(CmdSaveProject), "&Save project\tCtrl+S");
}

TEST_F(ProjectWindowTest, SaveDialogAfterAnUndoOffersThePicturesNameInItsFolder)
{
    Open();
    OpenPicture();
    Click({110, 150});
    Click({210, 170});
    Click({310, 150});
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // The three clicks made snapshots 1 to 3 and the undo went from 3 back to 2, so the state's
    // file name is now that of a journal file. This must hold for the test to mean anything: the
    // dialog below must offer wing, not TEMP0002.
    ASSERT_EQ(State().fileName, "TEMP0002.TVL"); // the picture's opening was snapshot 0
    ui.ui.saveChoices.push_back(dir.File("wing.DAT"));
    window->ToolbarAction(CmdExportDat)->trigger();
    ASSERT_EQ(ui.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.ui.fileDialogs[0].startName, dir.File("wing.DAT"));
    // The .DAT saves no project: the work is still unsaved, and the closing
    // question's Yes saves the project, without a dialog.
    EXPECT_EQ(window->windowTitle(), "wing — TorVelin *");
    ui.ui.answers.push_back(MessageAnswer::Yes);
    window->close();
    // Still the one dialog of the export: saving on close found the project's name without asking.
    EXPECT_EQ(ui.ui.fileDialogs.size(), 1u);
    EXPECT_FALSE(window->isVisible());
    // Read between close and reset: closing has hidden the window, but its state lives until the
    // reset. These are the two points the undo left.
    const std::vector<DrawingPoint> kept = Points();
    window.reset();
    Open();
    window->OpenGivenFile(dir.File("wing.bmp"));
    EXPECT_EQ(Points(), kept);
}

TEST_F(ProjectWindowTest, RecentFilesAreInTheFileMenuAndTheSettings)
{
    Open();
    OpenPicture("a.bmp");
    test::WriteFile(dir.File("b.dat"), "b\r\n1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n");
    window->OpenGivenFile(dir.File("b.dat"));
    ASSERT_TRUE(window->MenuAction(CmdRecentFile));
    const QStringList menu = FileMenuTexts();
    const QString first = QString::fromStdString("&1 b.dat  (" + dir.Path().string() + ")");
    const QString second = QString::fromStdString("&2 a.bmp  (" + dir.Path().string() + ")");
    ASSERT_TRUE(menu.contains(first)) << menu.join('|').toStdString();
    // The file opened last comes first, and the older one follows it directly.
    EXPECT_EQ(menu.indexOf(second), menu.indexOf(first) + 1);
    EXPECT_LT(menu.indexOf(second), menu.indexOf("Exit"));
    EXPECT_EQ(store->Value("Recent1"), dir.File("b.dat"));
    EXPECT_EQ(store->Value("Recent2"), dir.File("a.bmp"));
    State().unsavedChanges = false;
    window.reset();

    // The next run shows them; a file that has gone leaves with a note.
    Open();
    EXPECT_TRUE(FileMenuTexts().contains(first));
    // Removed behind the window's back: the item is still in the menu, and the loss shows only
    // when it is chosen.
    std::filesystem::remove(dir.File("b.dat"));
    window->MenuAction(CmdRecentFile)->trigger();
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(Part(0), QString::fromStdString(dir.File("b.dat") + " is no longer there: taken off the recent files."));
    EXPECT_FALSE(FileMenuTexts().contains(first));
    // The list closes up: a.bmp moves from second place to first, in the menu and in the settings
    // alike.
    EXPECT_TRUE(FileMenuTexts().contains(QString::fromStdString("&1 a.bmp  (" + dir.Path().string() + ")")));
    EXPECT_EQ(store->Value("Recent1"), dir.File("a.bmp"));
    EXPECT_EQ(store->Value("Recent2"), "");
    // The action is looked up again rather than kept: the same command now stands for a.bmp, the
    // new first entry.
    window->MenuAction(CmdRecentFile)->trigger();
    EXPECT_TRUE(State().image);
    EXPECT_EQ(window->windowTitle(), "a — TorVelin");
}

TEST_F(ProjectWindowTest, AFileDroppedOnTheWindowOpensAsItsArgumentWould)
{
    Open();
    test::WriteFile(dir.File("wing.dat"), "wing\r\n1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n0.5 -0.05\r\n");
    // The events keep only a pointer to the mime data, so it has to outlive both of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("wing.dat")))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // Waited for rather than read at once, so the opening may come after the drop event has
    // returned. The file holds four coordinate lines below its title.
    ASSERT_TRUE(test::WaitUntil([&] { return State().doc.drawing.count == 4; }));
    EXPECT_TRUE(ui.ui.fileDialogs.empty());
    EXPECT_EQ(store->Value("Recent1"), dir.File("wing.dat"));

    // Text without a file address must be turned away on entering, before a drop can happen.
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent refused(QPoint(300, 300), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ProjectWindowTest, CloseBitmapWithUnsavedChangesAsksFirst)
{
    Open();
    OpenPicture();
    Click({110, 150});
    Click({210, 170});
    // Cancel must leave the picture, the points and the title's mark as they were.
    ui.ui.answers.push_back(MessageAnswer::Cancel);
    window->ToolbarAction(CmdCloseImage)->trigger();
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "Do you want to save ?");
    EXPECT_TRUE(State().image);
    EXPECT_EQ(window->windowTitle(), "wing — TorVelin *");

    // Exit still asks: the work was not dropped.
    ui.ui.answers.push_back(MessageAnswer::No);
    window->close();
    // One question came from Close bitmap and one from the exit. Had the cancelled command cleared
    // the unsaved flag, the second would be missing.
    EXPECT_EQ(ui.ui.messages.size(), 2u);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProjectWindowTest, APointInsertedInTheListStaysThroughARepaintAndDeleteTakesTheChosenPoint)
{
    Open();
    Click({110, 150});
    Click({210, 190});
    Click({310, 150});
    const std::vector<DrawingPoint> before = Points();
    ASSERT_EQ(before.size(), 3u);
    // No list has this count, so a callback that never ran cannot pass for a result.
    int shownAfterInsert = -1;
    // Armed before the command runs, because RunCommand stays in the dialog's own event loop until
    // done is called.
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = qobject_cast<CoordinatesListDialog*>(w);
        ASSERT_TRUE(dialog);
        QListWidget* list = dialog->List();
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Insert); // a copy of point 1, in line with its neighbours
        // Painted while the doubled point is in the drawing and the list is open: the count taken
        // after it shows whether the paint dropped the copy.
        canvas->repaint();
        QTest::qWait(20);
        shownAfterInsert = list->count();
        // After the insert the rows are point 0, point 1, its copy and point 2. Deleting row 3
        // therefore takes the old point 2 and leaves 0, 1, 1, as checked at the end.
        list->setCurrentRow(3); // the last point
        QTest::keyClick(list, Qt::Key_Delete);
        dialog->done(1);
    });
    window->RunCommand(CmdCoordinatesList);
    EXPECT_EQ(shownAfterInsert, 4);
    EXPECT_EQ(Points(), (std::vector<DrawingPoint>{before[0], before[1], before[1]}));
}

#ifndef _WIN32
// The child of the next test: a real window clicks three points, says which,
// and waits to be killed. Skipped unless that test starts it.
TEST_F(ProjectWindowTest, ChildEditsAndWaitsToBeKilled)
{
    // The variable carries the path of the file that tells the parent which points were clicked;
    // without it a plain run of all tests would wait here to be killed.
    const QByteArray ready = qgetenv("TORVELIN_TEST_READY");
    if (ready.isEmpty())
        GTEST_SKIP() << "run by KilledRunIsOfferedAndRecoveredPointForPoint";
    Open();
    Click({110, 150});
    Click({210, 190});
    Click({310, 140});
    test::SayReadyAndWait(ready.toStdString(), State().doc.drawing);
}

TEST_F(ProjectWindowTest, KilledRunIsOfferedAndRecoveredPointForPoint)
{
    test::StateHome home;
    const std::string ready = dir.File("ready");
    // The child is chosen by its full test name, so renaming the test above means changing this
    // string too.
    ASSERT_TRUE(test::KillChildOnceReady("ProjectWindowTest.ChildEditsAndWaitsToBeKilled", ready));

    // As main does: asked for before the window shows, put once it has painted.
    window.reset(); // the window speaks to the store it was given: it goes first
    store = std::make_unique<SettingsStore>(Ini());
    // Built by hand instead of through Open, because the recovery must be asked for before the
    // window is shown.
    window = std::make_unique<MainWindow>(*store, ui.ui, 2);
    ui.ui.answers.push_back(MessageAnswer::Yes);
    window->OfferRecovery();
    EXPECT_TRUE(ui.ui.messages.empty());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->Client()->repaint();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui.ui.messages.empty(); }));
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    // Only the beginning is compared, since the time of saving that follows differs from run to
    // run.
    EXPECT_EQ(ui.ui.messages[0].text.rfind("The last run of TorVelin ended without closing. Recover its outline "
                                           "(3 points, saved at ", 0),
              0u)
        << ui.ui.messages[0].text;
    // Compared with the points the child wrote down itself before it was killed, not with the
    // places clicked.
    EXPECT_EQ(test::PointLines(State().doc.drawing), test::ReadFile(ready));
    // The recovered outline has no project name yet and counts as unsaved.
    EXPECT_EQ(window->windowTitle(), "TorVelin *");
    State().unsavedChanges = false;
    window.reset();

    // Offered once: the next start asks nothing.
    ui.ui.messages.clear();
    Open();
    window->OfferRecovery();
    EXPECT_TRUE(ui.ui.messages.empty());
}
#endif

TEST(QtTextsInFrench, YesNoAndTheReplacePromptFollowTheInterfaceLanguage)
{
    test::TempDir dir;
    test::WriteFile(dir.File("TorVelin.ini"), "[TORVELIN]\r\nTips=0\r\n");
    // The content does not matter; the file only has to exist for the save dialog to ask about
    // replacing it.
    test::WriteFile(dir.File("wing.DAT"), "x");
    SettingsStore store(dir.File("TorVelin.ini"));
    QtUserInterface ui;
    // 1 is French and 2 English. Both run in one process, French first, so French texts left in
    // place after the first round would fail the second.
    for (const int language : {1, 2}) {
        SCOPED_TRACE(language);
        auto window = std::make_unique<MainWindow>(store, ui, language);
        ui.SetOwner(window.get());
        QString yes, no;
        WhenModalOpens([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box);
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            // No is clicked although Yes is the default, so the answer checked below must come
            // from the button.
            box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ui.ShowMessageBox("?", "TorVelin", MessageButtons::YesNo, MessageIcon::None), MessageAnswer::No);
        EXPECT_EQ(yes, language == 1 ? "&Oui" : "&Yes");
        EXPECT_EQ(no, language == 1 ? "&Non" : "&No");

        QString prompt;
        WhenModalOpens([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dialog);
            // The field is found by the name Qt gives it in its own file dialog; a native dialog
            // would not have it.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("wing");
            WhenModalOpens([&](QWidget* ask) {
                auto* box = qobject_cast<QMessageBox*>(ask);
                ASSERT_TRUE(box);
                prompt = box->text();
                box->button(QMessageBox::No)->click();
                // After No the file dialog comes back, and nothing but this rejection would end
                // PickSaveFile.
                WhenModalOpens([](QWidget* again) { static_cast<QDialog*>(again)->reject(); });
            });
            // accept is protected in QFileDialog but public in QDialog; being virtual, the call
            // still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        FileDialogRequest request{dir.File("*.DAT"), {{"Fichiers DAT (*.DAT)", "*.dat"}}};
        // Whatever ending the dialog adds is replaced: wing.bmp becomes wing.DAT, the file that
        // exists, so the question is about the file to be written.
        request.writtenName = [](const std::string& chosen) { return chosen.substr(0, chosen.rfind('.')) + ".DAT"; };
        EXPECT_EQ(ui.PickSaveFile(request), std::nullopt);
        EXPECT_TRUE(prompt.contains(language == 1 ? QString::fromUtf8("existe déjà") : QString("already exists")))
            << prompt.toStdString();
        // The user interface outlives the window of this round, so it must let go of it before the
        // window is destroyed.
        ui.SetOwner(nullptr);
    }
}

} // namespace
} // namespace tv

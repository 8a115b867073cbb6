// The trace command in the real main window on the offscreen platform: the dialog's defaults and limits,
// OK as one undoable change, Cancel, and a trace cancelled from its progress box.
#include "desktop/MainWindow.h"
#include "desktop/picture/TraceDialog.h"
#include "files/ImageDib.h"
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "session/CommandIds.h"
#include "settings/SettingsStore.h"
#include "text/PictureTexts.h"

#include "ProfileCurve.h"
#include "ShownWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

namespace tv {
namespace {

using test::Points;

// Calls step every few milliseconds until it returns true.
void Poll(std::function<bool()> step)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        if (!step())
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

TraceDialog* ShownTraceDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<TraceDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

QProgressDialog* AnyProgress()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<QProgressDialog*>(w))
            return p;
    return nullptr;
}

// A picture of a real profile's one-pixel outline, as the picture command
// leaves it: the bitmap shown and the grey the tracer reads.
void PutProfilePicture(AppState& state, int width, int height, double chord)
{
    test::Placement place;
    place.chord = chord;
    place.left = 40;
    place.middle = height / 2.0;
    const test::TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    GreyImage grey = test::BlankPage(width, height, 255);
    test::DrawOnePixelLine(grey, truth.Points());
    state.image = MakeBlackAndWhiteDib(ThresholdGrey(grey, 127));
    state.tracePicture = std::make_shared<TracePicture>(TracePicture{std::move(grey), 127});
    state.doc.imageOffset = {state.doc.view.originX, height / 2};
}

class TraceCommandTest : public test::ShownWindow {
protected:
    void Open(int language)
    {
        ShownWindow::Open(language);
        State().doc.journal = UndoJournal(dir.Path());
        State().doc.drawing = test::MakeDrawing({{5, 6}, {70, 8}, {40, 30}});
        State().unsavedChanges = false;
    }
};

TEST(TraceDialogTest, DefaultsLimitsAndTextsInBothLanguages)
{
    for (const int language : {1, 2}) {
        int previews = 0;
        TraceDialog dialog(nullptr, language, [&](const TraceRequest&) { ++previews; });
        EXPECT_EQ(dialog.windowTitle().toStdString(), TraceTextFor(language, TraceText::DialogCaption));
        EXPECT_EQ(dialog.PointsField()->value(), 160);
        EXPECT_EQ(dialog.PointsField()->minimum(), 20);
        EXPECT_EQ(dialog.PointsField()->maximum(), 3000);
        EXPECT_TRUE(dialog.CosineButton()->isChecked());
        EXPECT_EQ(dialog.CosineButton()->text().toStdString(), TraceTextFor(language, TraceText::Cosine));
        EXPECT_EQ(dialog.Request().pointCount, 160);
        EXPECT_EQ(dialog.Request().spacing, PointSpacing::Cosine);
        dialog.PointsField()->setValue(5000);
        dialog.EvenButton()->setChecked(true);
        EXPECT_EQ(dialog.Request().pointCount, 3000);
        EXPECT_EQ(dialog.Request().spacing, PointSpacing::Even);
        dialog.PointsField()->setValue(3);
        EXPECT_EQ(dialog.Request().pointCount, 20);
        // The defaults and the changes, coalesced once the events are handled.
        QApplication::processEvents();
        EXPECT_EQ(previews, 1);
    }
}

TEST_F(TraceCommandTest, TheCommandSitsInTheMenuAndBesideTheCurveButton)
{
    Open(1);
    const QList<QAction*> file = window->menuBar()->actions().at(0)->menu()->actions();
    const int at = static_cast<int>(file.indexOf(window->MenuAction(CmdOpenPicture)));
    ASSERT_GE(at, 0);
    EXPECT_EQ(file.at(at + 1), window->MenuAction(CmdTraceOutline));
    EXPECT_EQ(window->MenuAction(CmdTraceOutline)->text(), "Tracer le contour…");
    const QList<QAction*> tools = window->ToolBar()->actions();
    const int curve = static_cast<int>(tools.indexOf(window->ToolbarAction(CmdRecognition)));
    ASSERT_GE(curve, 0);
    EXPECT_EQ(tools.at(curve + 1), window->ToolbarAction(CmdTraceOutline));
}

TEST_F(TraceCommandTest, OkAppliesOneUndoableChangeAndCancelLeavesAllAsItWas)
{
    Open(2);
    // A 300 dpi rib. Each paint takes out the points in line with their two
    // neighbours (the described thinning of the outline), so the counts
    // seen while the dialog is open are at most the ones asked for.
    PutProfilePicture(State(), 3300, 1100, 3000);
    const Drawing before = State().doc.drawing;
    const int counter = State().doc.journal.counter;

    // Cancel, after the preview has followed a change of the count.
    int shownWhileOpen = 0;
    Poll([&] {
        TraceDialog* d = ShownTraceDialog();
        if (!d || State().doc.drawing.count <= 100)
            return false;
        if (d->PointsField()->value() == 160) {
            d->PointsField()->setValue(300);
            return false;
        }
        if (State().doc.drawing.count <= 200)
            return false;
        shownWhileOpen = State().doc.drawing.count;
        d->reject();
        return true;
    });
    window->RunCommand(CmdTraceOutline);
    EXPECT_GT(shownWhileOpen, 200);
    EXPECT_LE(shownWhileOpen, 300);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
    EXPECT_EQ(State().doc.journal.counter, counter);
    EXPECT_FALSE(State().unsavedChanges);

    // OK: the points shown become the outline, one Undo takes them back.
    Poll([&] {
        TraceDialog* d = ShownTraceDialog();
        if (!d || State().doc.drawing.count <= 100)
            return false;
        EXPECT_EQ(State().doc.journal.counter, counter) << "nothing journalled while the dialog is open";
        d->accept();
        return true;
    });
    window->RunCommand(CmdTraceOutline);
    EXPECT_EQ(State().doc.drawing.count, 160) << "before the next paint";
    EXPECT_TRUE(State().unsavedChanges);
    EXPECT_TRUE(ui.ui.messages.empty());
    window->RunCommand(CmdUndo);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
}

TEST_F(TraceCommandTest, ATraceCancelledFromItsProgressBoxChangesNothing)
{
    Open(2);
    // A 4000 x 3000 photo's size: long enough a trace to be cancelled.
    PutProfilePicture(State(), 4000, 3000, 3600);
    const Drawing before = State().doc.drawing;
    const int counter = State().doc.journal.counter;
    int cancels = 0;
    bool previewShowedNothing = false;
    bool accepted = false;
    Poll([&] {
        if (QProgressDialog* progress = AnyProgress(); progress && !progress->wasCanceled()) {
            // As the user does: the box's own button.
            if (auto* button = progress->findChild<QPushButton*>())
                QTest::mouseClick(button, Qt::LeftButton);
            ++cancels;
            return accepted; // the OK-time trace's box is the last
        }
        TraceDialog* d = ShownTraceDialog();
        if (accepted || !d || cancels == 0 || AnyProgress())
            return false;
        // The preview was cancelled: the outline shown is the one before.
        previewShowedNothing = Points(State().doc.drawing) == Points(before) && !d->ProblemLine()->isVisible();
        accepted = true;
        d->accept(); // OK traces again, and that trace is cancelled too
        return false;
    });
    window->RunCommand(CmdTraceOutline);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(previewShowedNothing);
    EXPECT_EQ(Points(State().doc.drawing), Points(before));
    EXPECT_EQ(State().doc.journal.counter, counter);
    EXPECT_FALSE(State().unsavedChanges);
    EXPECT_TRUE(ui.ui.messages.empty());
}

TEST_F(TraceCommandTest, WithoutAPictureTheCommandSaysSo)
{
    Open(1);
    window->RunCommand(CmdTraceOutline);
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, TraceProblemText(1, TraceProblem::NoPicture));
    EXPECT_EQ(State().doc.drawing.count, 3);
}

} // namespace
} // namespace tv

// The point coordinates dialog as opened by a Ctrl+click in the main window.
#include "tests/dialogs/DialogTestSupport.h"

#include "core/Document.h"
#include "desktop/dialogs/PointCoordinatesDialog.h"
#include "session/PointEditing.h"

#include <QLineEdit>
#include <QPushButton>

namespace tv::test {
namespace {

// Opens the point coordinates dialog modally on a three-point drawing and checks where it appears,
// how its bars and fields move the point, and what each way of closing leaves behind. Run
// registers a script, then opens the dialog; the script acts on the open dialog and has to end by
// closing it, since Run returns the dialog's result only after that. The dialog works directly on
// doc and highlighted, so a script can read both while it is open and the test can compare them
// again afterwards. GoogleTest builds a new fixture for each test, so the journal counter starts
// afresh.
struct PointFixture : ::testing::Test {
    OwnerWindow owner;
    UiFixture ui;
    Document doc;
    int highlighted = -1;
    ViewTransform view{10, 500, 1.0f};

    PointFixture() { doc.drawing = MakeDrawing({{0, 0}, {50, 100}, {7, 8}}); }

    int Run(int index, ScreenPos place, std::function<void(TemplateDialog&)> script)
    {
        // The script must be registered first: the call below does not return until the dialog has
        // closed, so nothing after it could still drive the dialog.
        OnNextModal(std::move(script));
        return RunPointCoordinatesDialog(owner.Owner(), doc, ui.messenger, highlighted, view, {index, place});
    }
};

TEST_F(PointFixture, OpensBesideThePointOnTheSideFacingTheMiddleOfTheOwner)
{
    struct Case {
        DrawingPoint point;
        bool right; // dialog to the right of the point
        bool below;
    };
    // The owner is 800 x 600; the view puts drawing (0, 0) at client (10, 500).
    for (const Case c : {Case{{50, 100}, true, false}, Case{{500, 100}, false, false}, Case{{50, 400}, true, true},
                         Case{{700, 450}, false, true}}) {
        doc.drawing[1] = c.point;
        // Drawing y runs upwards: (50, 100) lands at client (60, 400), left of and below the
        // owner's middle (400, 300), so the dialog belongs to the right of the point and above it.
        const WindowPoint w = DrawingToWindow(view, c.point.x, c.point.y);
        QRect at;
        Run(1, {0, 0}, [&](TemplateDialog& d) {
            at = d.frameGeometry();
            Click(d, PointCancelButton);
        });
        const QRect p = owner.window.frameGeometry();
        const int x = c.right ? p.x() + w.x + 15 : p.x() + w.x - 10 - at.width();
        const int y = c.below ? p.y() + w.y + 5 : p.y() + w.y - 5 - at.height();
        EXPECT_EQ(at.topLeft(), QPoint(x, y)) << c.point.x << "," << c.point.y;
    }
    QPoint placed;
    // A place other than (0, 0) is taken as the dialog's top left corner as it stands, whatever
    // the point's position.
    Run(1, {300, 222}, [&](TemplateDialog& d) {
        placed = d.frameGeometry().topLeft();
        Click(d, PointCancelButton);
    });
    EXPECT_EQ(placed, QPoint(300, 222));
}

TEST_F(PointFixture, BarStepsMoveThePointAtOnceAndOnlyOkRecordsOneSnapshot)
{
    // Cancel runs first, so the OK round is the one whose (53, 110) is still in the drawing for
    // the check after the loop.
    for (const bool ok : {false, true}) {
        doc.drawing[1] = {50, 100};
        const int counter = doc.journal.counter;
        QString xField, yField;
        DrawingPoint during;
        // Neither 1 nor -1, so a script that never ran cannot pass for a highlighted point.
        int highlightedDuring = -2;
        const int result = Run(1, {0, 0}, [&](TemplateDialog& d) {
            highlightedDuring = highlighted;
            for (int i = 0; i < 3; ++i)
                ClickBar(d.Bar(PointXBar), QStyle::SC_ScrollBarAddLine);
            ClickBar(d.Bar(PointYBar), QStyle::SC_ScrollBarSubPage);
            during = doc.drawing[1];
            xField = d.ControlText(PointXField);
            yField = d.ControlText(PointYField);
            // Three steps took x from 50 to 53, yet the bar still reads 50: its value is not the
            // coordinate, which has to be read from the field or the drawing.
            EXPECT_EQ(d.Bar(PointXBar)->value(), 50);
            Click(d, ok ? PointOkButton : PointCancelButton);
        });
        EXPECT_EQ(highlightedDuring, 1);
        EXPECT_EQ(during, (DrawingPoint{53, 110}));
        EXPECT_EQ(xField, "53");
        EXPECT_EQ(yField, "110");
        EXPECT_EQ(result, ok ? 1 : 0);
        EXPECT_EQ(doc.drawing[1], (ok ? DrawingPoint{53, 110} : DrawingPoint{50, 100}));
        EXPECT_EQ(doc.journal.counter, counter + (ok ? 1 : 0));
        EXPECT_EQ(highlighted, -1);
    }
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {53, 110}, {7, 8}}));
}

TEST_F(PointFixture, LeavingAFieldMovesThePointAndCancelStillRestoresIt)
{
    DrawingPoint afterTab;
    int repaints = 0;
    Run(2, {0, 0}, [&](TemplateDialog& d) {
        EXPECT_EQ(QApplication::focusWidget(), d.Control(PointXField));
        Type(d, PointXField, "-25");
        EXPECT_EQ(doc.drawing[2], (DrawingPoint{7, 8})); // not read while typing
        // Taken after the typing, so that the increase checked below comes from leaving the field.
        repaints = owner.repaints;
        QTest::keyClick(d.Control(PointXField), Qt::Key_Tab);
        afterTab = doc.drawing[2];
        EXPECT_EQ(QApplication::focusWidget(), d.Control(PointYField)); // the next in the tab order
        EXPECT_GT(owner.repaints, repaints);
        Click(d, PointCancelButton);
    });
    EXPECT_EQ(afterTab, (DrawingPoint{-25, 8}));
    EXPECT_EQ(doc.drawing[2], (DrawingPoint{7, 8}));
    EXPECT_EQ(doc.journal.counter, 0);
}

TEST_F(PointFixture, EnterIsOkAndReadsFieldsThatNeverLostTheFocus)
{
    struct Case {
        const char* x;
        const char* y;
        DrawingPoint expected;
    };
    // Empty or unreadable text counts as 0. A leading space is accepted, so " 4" gives 4, but a
    // trailing one spoils the number, so "5 " gives 0.
    for (const Case c : {Case{"12", "", {12, 0}}, Case{"abc", "-3", {0, -3}}, Case{" 4", "5 ", {4, 0}}}) {
        // Neither coordinate starts at 0, so an expected 0 must have come from the field.
        doc.drawing[0] = {1, 1};
        const int result = Run(0, {0, 0}, [&](TemplateDialog& d) {
            Type(d, PointXField, c.x);
            Type(d, PointYField, c.y);
            QTest::keyClick(d.Control(PointYField), Qt::Key_Return);
        });
        EXPECT_EQ(result, 1) << c.x << "|" << c.y;
        EXPECT_EQ(doc.drawing[0], c.expected) << c.x << "|" << c.y;
    }
}

TEST_F(PointFixture, EscapeCancelsAsCancelDoes)
{
    const int result = Run(1, {0, 0}, [&](TemplateDialog& d) {
        ClickBar(d.Bar(PointXBar), QStyle::SC_ScrollBarAddLine);
        ASSERT_NE(doc.drawing[1], (DrawingPoint{50, 100}));
        QTest::keyClick(d.Control(PointXField), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc.drawing[1], (DrawingPoint{50, 100}));
}

TEST_F(PointFixture, TheCloseRequestLeavesItOpenAndDropsTheMark)
{
    Run(1, {0, 0}, [&](TemplateDialog& d) {
        EXPECT_EQ(highlighted, 1);
        // The close request is refused but not without effect: the highlight goes and OK is the
        // default button afterwards. Cancel is still needed to end the dialog.
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(highlighted, -1);
        EXPECT_TRUE(d.Button(PointOkButton)->isDefault());
        EXPECT_FALSE(d.Button(PointCancelButton)->isDefault());
        Click(d, PointCancelButton);
    });
    EXPECT_EQ(doc.drawing[1], (DrawingPoint{50, 100}));
}

} // namespace
} // namespace tv::test

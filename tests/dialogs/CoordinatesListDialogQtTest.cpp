// The coordinates list and the point coordinates dialog opened from it.
#include "tests/dialogs/DialogTestSupport.h"

#include "core/Document.h"
#include "desktop/dialogs/CoordinatesListDialog.h"
#include "session/CoordinateList.h"
#include "session/PointEditing.h"

#include <QListWidget>
#include <QPushButton>

namespace tv::test {
namespace {

// Drives the coordinates list with real mouse and key events and checks what reaches the document,
// the highlight and the owner window. Run queues a script for the next modal dialog and then opens
// the list, so the script acts while that call is still waiting and must end the dialog itself.
// The drawing has to be filled before Run. Scripts read the shared highlight and repaint count
// while the list is open, and the tests check the points and the journal counter after it has
// closed.
struct ListFixture : ::testing::Test {
    OwnerWindow owner;
    UiFixture ui;
    Document doc;
    // Zero-based index of the highlighted point, -1 for none. The dialog changes it while it is
    // open, so a script can read it after each click.
    int highlighted = -1;
    ViewTransform view{10, 500, 1.0f};

    // The script is queued first because the dialog call returns only once the dialog has ended.
    // The value returned is the dialog's own result, 1 after the end button.
    int Run(std::function<void(CoordinatesListDialog&)> script)
    {
        OnNextModal([script = std::move(script)](TemplateDialog& d) {
            auto* list = qobject_cast<CoordinatesListDialog*>(&d);
            // A fatal assertion leaves only this lambda: with another kind of dialog the script is
            // not run at all.
            ASSERT_NE(list, nullptr);
            script(*list);
        });
        return RunCoordinatesListDialog(owner.Owner(), doc, ui.messenger, highlighted, view);
    }
};

QStringList Lines(CoordinatesListDialog& d)
{
    QStringList lines;
    for (int i = 0; i < d.List()->count(); ++i)
        lines << d.List()->item(i)->text();
    return lines;
}

// The event goes to the viewport, not to the list, because visualItemRect gives viewport
// coordinates. The line must exist and be in view for the click to land on it.
void ClickLine(CoordinatesListDialog& d, int line)
{
    QListWidget* list = d.List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(line)).center());
}

TEST_F(ListFixture, OpensWithOneLinePerPointAndLineZeroSelectedWithoutHighlighting)
{
    doc.drawing = MakeDrawing({{120, -35}, {-12, 7}, {3, 99999}});
    QStringList lines;
    // Neither a line nor the -1 of an empty selection, so a script that never ran cannot pass for
    // a result.
    int selected = -2;
    const int result = Run([&](CoordinatesListDialog& d) {
        lines = Lines(d);
        selected = d.SelectedLine();
        EXPECT_EQ(highlighted, -1);
        Click(d, ListEndButton);
    });
    EXPECT_EQ(result, 1);
    // Lines count from 1 in four digits. Coordinates take five characters, the sign included: -35
    // becomes -0035, 7 becomes 00007, and 99999 fills the width.
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("pt n°0001  x : 00120, y : -0035"),
                                  QString::fromUtf8("pt n°0002  x : -0012, y : 00007"),
                                  QString::fromUtf8("pt n°0003  x : 00003, y : 99999")}));
    EXPECT_EQ(selected, 0);
}

TEST_F(ListFixture, AnEmptyDrawingHasNoSelectionAndTheButtonsAndKeysDoNothing)
{
    int opened = 0;
    Run([&](CoordinatesListDialog& d) {
        EXPECT_EQ(d.List()->count(), 0);
        EXPECT_EQ(d.SelectedLine(), -1);
        // Armed before the buttons and keys are tried: a point dialog opened by mistake is counted
        // and cancelled, so the test fails instead of waiting on it.
        OnNextModal([&](TemplateDialog& point) {
            ++opened;
            Click(point, PointCancelButton);
        });
        Click(d, ListInsertButton);
        Click(d, ListDeleteButton);
        Click(d, ListEditButton);
        for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Space})
            QTest::keyClick(d.List(), key);
        EXPECT_EQ(opened, 0);
        Click(d, ListEndButton);
    });
    EXPECT_EQ(doc.drawing.count, 0);
    // Insert and delete take no snapshot when there is no point to act on, so Undo gains no empty
    // step.
    EXPECT_EQ(doc.journal.counter, 0);
}

TEST_F(ListFixture, ChoosingLinesHighlightsTheirPointsAndADoubleClickOnlyHighlights)
{
    doc.drawing = MakeDrawing({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    std::vector<int> seen;
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 2);
        seen.push_back(highlighted);
        QTest::keyClick(d.List(), Qt::Key_Down);
        seen.push_back(highlighted);
        const int repaints = owner.repaints;
        QListWidget* list = d.List();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualItemRect(list->item(1)).center());
        seen.push_back(highlighted);
        // Only growth is asked for, since a double click is made of several mouse events.
        EXPECT_GT(owner.repaints, repaints);
        EXPECT_EQ(QApplication::activeModalWidget(), &d); // no point dialog
        Click(d, ListEndButton);
    });
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(highlighted, -1); // Fin clears it
}

TEST_F(ListFixture, InsertDuplicatesTheSelectedPointWithASnapshotAndKeepsItsLine)
{
    doc.drawing = MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    int selected = -1;
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 2);
        Click(d, ListInsertButton);
        selected = d.SelectedLine();
        EXPECT_EQ(d.List()->count(), 6);
        QTest::keyClick(d.List(), Qt::Key_Insert); // the key acts as the button
        Click(d, ListEndButton);
    });
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(Points(doc.drawing),
              (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {2, 2}, {2, 2}, {2, 2}, {3, 3}, {4, 4}}));
    // One snapshot for each insertion, by button or by key.
    EXPECT_EQ(doc.journal.counter, 2);
}

TEST_F(ListFixture, DeleteSelectsTheLineBeforeAndLeavesTheHighlightAlone)
{
    doc.drawing = MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    std::vector<int> selections;
    std::vector<int> highlights;
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 3);
        Click(d, ListDeleteButton);
        selections.push_back(d.SelectedLine());
        highlights.push_back(highlighted);
        ClickLine(d, 0);
        QTest::keyClick(d.List(), Qt::Key_Delete);
        selections.push_back(d.SelectedLine());
        highlights.push_back(highlighted);
        // Two points are left here. These clicks empty the list, and the selection falls to -1.
        Click(d, ListDeleteButton);
        Click(d, ListDeleteButton);
        selections.push_back(d.SelectedLine());
        EXPECT_EQ(d.List()->count(), 0);
        Click(d, ListEndButton);
    });
    EXPECT_EQ(selections, (std::vector<int>{2, 0, -1}));
    // The 3 outlives its point: after the first deletion the lines run from 0 to 2, yet the
    // highlight is not moved.
    EXPECT_EQ(highlights, (std::vector<int>{3, 0}));
    EXPECT_EQ(doc.drawing.count, 0);
    EXPECT_EQ(doc.journal.counter, 4); // one snapshot per deletion
}

TEST_F(ListFixture, LeavingTheListHighlightsTheLineThatDeleteSelected)
{
    doc.drawing = MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    std::vector<int> highlights;
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 3);
        // The key rather than the button, so that the list keeps the focus and the highlight is
        // not refreshed before it is read.
        QTest::keyClick(d.List(), Qt::Key_Delete);
        highlights.push_back(highlighted); // still the deleted line's
        Click(d, ListInsertButton);         // the list loses the focus to the button first
        highlights.push_back(highlighted);
        Click(d, ListEndButton);
    });
    EXPECT_EQ(highlights, (std::vector<int>{3, 2}));
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {2, 2}, {2, 2}}));
}

TEST_F(ListFixture, EditOpensThePointDialogBesideTheListAndAfterOkNoLineIsSelected)
{
    doc.drawing = MakeDrawing({{10, 20}, {30, 40}});
    QPoint expectedPlace, pointDialogAt;
    // Starts at a valid line, so the -1 expected later can only come from the dialog.
    int afterOk = 0;
    QStringList lines;
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 1);
        const QRect outer = d.frameGeometry();
        // 20 pixels to the right of the list's outer frame and 20 below its top. Adding x and
        // width gives the true edge, where QRect::right() would fall one pixel short.
        expectedPlace = QPoint(outer.x() + outer.width() + 20, outer.y() + 20);
        OnNextModal([&](TemplateDialog& point) {
            pointDialogAt = point.frameGeometry().topLeft();
            EXPECT_EQ(highlighted, 1);
            Type(point, PointXField, "-7");
            Click(point, PointOkButton);
        });
        // Returns only when the nested script has closed the point dialog, so the selection and
        // lines read next are those left by OK.
        Click(d, ListEditButton);
        afterOk = d.SelectedLine();
        lines = Lines(d);
        Click(d, ListDeleteButton); // nothing selected: does nothing
        EXPECT_EQ(d.List()->count(), 2);
        Click(d, ListEndButton);
    });
    EXPECT_EQ(pointDialogAt, expectedPlace);
    EXPECT_EQ(afterOk, -1);
    EXPECT_EQ(lines.at(1), QString::fromUtf8("pt n°0002  x : -0007, y : 00040"));
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{10, 20}, {-7, 40}}));
    // The edit alone is journalled: the delete with no line selected adds nothing.
    EXPECT_EQ(doc.journal.counter, 1);
}

TEST_F(ListFixture, EnterAndSpaceOpenThePointDialogAndCancelKeepsTheSelection)
{
    doc.drawing = MakeDrawing({{10, 20}, {30, 40}});
    int opened = 0;
    std::vector<int> selections;
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 1);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            // Armed anew for each key, because a hook serves one dialog only.
            OnNextModal([&](TemplateDialog& point) {
                ++opened;
                Click(point, PointCancelButton);
            });
            QTest::keyClick(d.List(), key);
            selections.push_back(d.SelectedLine());
        }
        // In a QDialog the default button is the one Return presses, so Edit must still hold that
        // role after both point dialogs have closed.
        EXPECT_TRUE(d.Button(ListEditButton)->isDefault());
        Click(d, ListEndButton);
    });
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(selections, (std::vector<int>{1, 1}));
    EXPECT_EQ(doc.journal.counter, 0);
}

TEST_F(ListFixture, TheCloseRequestClearsTheHighlightAndKeepsTheListOpen)
{
    doc.drawing = MakeDrawing({{10, 20}, {30, 40}});
    Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 1);
        EXPECT_EQ(highlighted, 1);
        // The close request is refused but not without effect: the highlight goes, the window
        // stays. The end button is still needed to finish the run.
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(highlighted, -1);
        Click(d, ListEndButton);
    });
}

TEST_F(ListFixture, EscapeInTheListClosesItAsFinDoes)
{
    doc.drawing = MakeDrawing({{10, 20}, {30, 40}});
    int repaintsBefore = 0;
    const int result = Run([&](CoordinatesListDialog& d) {
        ClickLine(d, 1);
        ASSERT_EQ(highlighted, 1);
        repaintsBefore = owner.repaints;
        // Escape ends the dialog by itself, so no click on the end button follows, and the result
        // is 1 all the same.
        QTest::keyClick(d.List(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(highlighted, -1);
    EXPECT_GT(owner.repaints, repaintsBefore);
    EXPECT_EQ(doc.drawing.count, 2);
}

TEST_F(ListFixture, TheEndButtonReadsEndOnlyForLanguageTwo)
{
    // Language 3 falls back to the French word: the test is for 2 alone, not for anything other
    // than 1.
    for (const auto& [language, text] : {std::pair{1, "Fin"}, std::pair{2, "End"}, std::pair{3, "Fin"}}) {
        ui.language = language;
        QString label;
        Run([&](CoordinatesListDialog& d) {
            label = d.ControlText(ListEndButton);
            EXPECT_EQ(d.ControlText(ListEditButton), "Edit");
            Click(d, ListEndButton);
        });
        EXPECT_EQ(label, text) << language;
    }
}

TEST_F(ListFixture, ResizingKeepsTheButtonsAlongTheBottomAndTheListFillingTheRest)
{
    doc.drawing = MakeDrawing({{1, 1}});
    Run([&](CoordinatesListDialog& d) {
        // The place is measured from the owner's client area, and the offset goes through the
        // dialog's own units rather than being a fixed pixel count.
        EXPECT_EQ(d.geometry().topLeft() - owner.window.mapToGlobal(QPoint(0, 0)), d.Units().Point(49, 19));
        const int listWidth = d.List()->width();
        const int insertLeft = d.Control(ListInsertButton)->x();
        d.resize(d.width() + 40, 300);
        // Lets the pending layout events run before the controls are measured.
        QApplication::processEvents();
        const int top = d.frameGeometry().height() - 25;
        for (const int id : {ListInsertButton, ListEndButton, ListDeleteButton, ListEditButton})
            EXPECT_EQ(d.Control(id)->y(), top) << id;
        // The list is as tall as the buttons' y, so a taller window gives its extra height to the
        // list. The 40 pixels of added width change neither the list nor the buttons.
        EXPECT_EQ(d.List()->height(), top);
        EXPECT_EQ(d.List()->width(), listWidth);
        EXPECT_EQ(d.Control(ListInsertButton)->x(), insertLeft);
        Click(d, ListEndButton);
    });
}

} // namespace
} // namespace tv::test

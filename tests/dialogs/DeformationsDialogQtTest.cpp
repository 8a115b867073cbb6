// The Deformations dialog driven as a user drives it.
#include "tests/dialogs/DialogTestSupport.h"

#include "core/Document.h"
#include "desktop/dialogs/DeformationsDialog.h"
#include "session/DeformationSteps.h"
#include "transform/Transformations.h"

#include <QLineEdit>
#include <QPushButton>

namespace tv::test {
namespace {

// Drives the Deformations dialog through its scroll bars, fields and buttons, and checks the
// outline both while the dialog is open and after it has ended. Run queues a script, then opens
// the dialog on the shared document, so each script has to finish with OK, Cancel or Escape. Steps
// change the drawing at once. OK keeps them and sets the unsaved flag, while Cancel gives back the
// drawing as it was on opening and leaves the flag and the journal alone.
struct DeformationsFixture : ::testing::Test {
    OwnerWindow owner;
    UiFixture ui;
    Document doc;
    // Set by OK and never reset by the fixture, so it carries over from one run to the next within
    // a test.
    bool unsaved = false;

    int Run(std::function<void(TemplateDialog&)> script)
    {
        OnNextModal(std::move(script));
        return RunDeformationsDialog(owner.Owner(), doc, ui.messenger, unsaved);
    }
};

TEST_F(DeformationsFixture, ArrowsAndTroughsStepInTheDirectionsTheyPoint)
{
    struct Case {
        int bar;
        QStyle::SubControl part;
        // An arrow stretches by 1.1 and a trough by 1.5, times or divided by, and moves go by 1 or
        // 10. Results round to the nearest whole number, halves upwards: the zoom trough takes 3
        // to 4.5 and so 5, but -5 to -7.5 and so -7. Shrinking divides: -5 / 1.1 is -4.55 and
        // stays -5, where a factor of 0.9 would give -4.
        std::vector<DrawingPoint> expected;
    };
    // From (10, 20) and (-5, 3); up and right grow or move up and right.
    const Case cases[] = {
        {DeformVerticalStretchBar, QStyle::SC_ScrollBarSubLine, {{10, 22}, {-5, 3}}},
        {DeformVerticalStretchBar, QStyle::SC_ScrollBarAddPage, {{10, 13}, {-5, 2}}},
        {DeformHorizontalStretchBar, QStyle::SC_ScrollBarAddLine, {{11, 20}, {-5, 3}}},
        {DeformHorizontalStretchBar, QStyle::SC_ScrollBarSubPage, {{7, 20}, {-3, 3}}},
        {DeformZoomBar, QStyle::SC_ScrollBarAddPage, {{15, 30}, {-7, 5}}},
        {DeformZoomBar, QStyle::SC_ScrollBarSubLine, {{9, 18}, {-5, 3}}},
        {DeformVerticalMoveBar, QStyle::SC_ScrollBarSubLine, {{10, 21}, {-5, 4}}},
        {DeformVerticalMoveBar, QStyle::SC_ScrollBarAddPage, {{10, 10}, {-5, -7}}},
        {DeformHorizontalMoveBar, QStyle::SC_ScrollBarSubLine, {{9, 20}, {-6, 3}}},
        {DeformHorizontalMoveBar, QStyle::SC_ScrollBarAddPage, {{20, 20}, {5, 3}}},
    };
    for (const Case& c : cases) {
        // Set again for each case, because OK keeps the step of the case before.
        doc.drawing = MakeDrawing({{10, 20}, {-5, 3}});
        const int repaintsBefore = owner.repaints;
        std::vector<DrawingPoint> during;
        int thumb = -1;
        Run([&](TemplateDialog& d) {
            ClickBar(d.Bar(c.bar), c.part);
            // Read before OK is clicked: the step must already show in the drawing.
            during = Points(doc.drawing);
            thumb = d.Bar(c.bar)->value();
            Click(d, DeformOkButton);
        });
        EXPECT_EQ(during, c.expected) << c.bar << " part " << c.part;
        // The thumb returns to the middle after a step, so the bar never reaches an end and can
        // step again either way.
        EXPECT_EQ(thumb, 50) << c.bar;
        EXPECT_EQ(owner.repaints - repaintsBefore, 1) << c.bar; // for the step

    }
}

TEST_F(DeformationsFixture, ZoomRightThenLeftGivesTheOutlineBackButLeftThenRightCanGrowIt)
{
    doc.drawing = MakeDrawing({{5, -5000}, {123, 77}});
    std::vector<DrawingPoint> afterRightLeft;
    Run([&](TemplateDialog& d) {
        // Growing first loses nothing here: 5 goes to 5.5, so 6, and 6 / 1.1 is 5.45, back to 5.
        ClickBar(d.Bar(DeformZoomBar), QStyle::SC_ScrollBarAddLine);
        ClickBar(d.Bar(DeformZoomBar), QStyle::SC_ScrollBarSubLine);
        afterRightLeft = Points(doc.drawing);
        // The first pair restored the outline, so this one starts from the same points. Shrinking
        // first loses detail: 5 / 1.1 rounds back to 5, which then grows to 6, and -5000 goes to
        // -4545, then to -4999.5, which rounds up to -4999.
        ClickBar(d.Bar(DeformZoomBar), QStyle::SC_ScrollBarSubLine);
        ClickBar(d.Bar(DeformZoomBar), QStyle::SC_ScrollBarAddLine);
        Click(d, DeformOkButton);
    });
    EXPECT_EQ(afterRightLeft, (std::vector<DrawingPoint>{{5, -5000}, {123, 77}}));
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{6, -4999}, {123, 77}}));
}

TEST_F(DeformationsFixture, DraggingAThumbChangesNothingAndTheThumbGoesBack)
{
    doc.drawing = MakeDrawing({{10, 20}, {30, 40}});
    for (const int id : {DeformVerticalStretchBar, DeformHorizontalStretchBar, DeformZoomBar, DeformVerticalMoveBar,
                         DeformHorizontalMoveBar}) {
        const int repaintsBefore = owner.repaints;
        int thumb = -1;
        Run([&](TemplateDialog& d) {
            StepBar* bar = d.Bar(id);
            // The drag has to run along the bar's own axis to move the thumb at all.
            DragThumb(bar, bar->orientation() == Qt::Horizontal ? QPoint(25, 0) : QPoint(0, 25));
            thumb = bar->value();
            Click(d, DeformOkButton);
        });
        EXPECT_EQ(thumb, 50) << id;
        // Neither the drag nor OK repaints the owner when no step was made.
        EXPECT_EQ(owner.repaints, repaintsBefore) << id;
    }
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{10, 20}, {30, 40}}));
}

TEST_F(DeformationsFixture, CancelRestoresAFullDrawingAfterStretchesMovesRotationAndMirror)
{
    // Filled to the limit, so that the copy Cancel restores from must hold MaxPoints points. x
    // runs from -40 to 56 and y from -60 to 70, with periods of 97 and 131, so neighbouring points
    // differ and a shifted or cut copy would show.
    for (int i = 0; i < MaxPoints; ++i)
        doc.drawing[doc.drawing.count++] = {i % 97 - 40, (i * 7) % 131 - 60};
    const Drawing before = doc.drawing;
    const int counterBefore = doc.journal.counter;
    const int result = Run([&](TemplateDialog& d) {
        ClickBar(d.Bar(DeformVerticalStretchBar), QStyle::SC_ScrollBarSubPage);
        ClickBar(d.Bar(DeformHorizontalMoveBar), QStyle::SC_ScrollBarAddLine);
        Type(d, DeformRotationAngleField, "33");
        Click(d, DeformRotateButton);
        Click(d, DeformMirrorButton);
        Click(d, DeformReverseButton);
        Click(d, DeformChordButton);
        // Without this check the test would also pass if none of the steps had done anything.
        EXPECT_NE(Points(doc.drawing), Points(before));
        Click(d, DeformCancelButton);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Points(doc.drawing), Points(before));
    EXPECT_FALSE(unsaved);
    // Nothing journalled: the session was cancelled, the mirror with it.
    EXPECT_EQ(doc.journal.counter, counterBefore);
}

TEST_F(DeformationsFixture, OkWithoutAStepMarksUnsavedChangesAndCancelLeavesThemAlone)
{
    doc.drawing = MakeDrawing({{1, 2}});
    // Cancel has to come first: once OK has set the flag, a later Cancel could not be seen to
    // leave it alone.
    EXPECT_EQ(Run([](TemplateDialog& d) { Click(d, DeformCancelButton); }), 0);
    EXPECT_FALSE(unsaved);
    EXPECT_EQ(Run([](TemplateDialog& d) { Click(d, DeformOkButton); }), 1);
    EXPECT_TRUE(unsaved);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 2}}));
}

TEST_F(DeformationsFixture, AngleButtonsReadTheirFieldsAndAnEmptyRotationOnlyRecentres)
{
    doc.drawing = MakeDrawing({{0, 0}, {100, 0}, {100, 10}});
    std::vector<DrawingPoint> afterEmptyRotation, afterProjection;
    Run([&](TemplateDialog& d) {
        Click(d, DeformRotateButton);
        afterEmptyRotation = Points(doc.drawing);
        Type(d, DeformVerticalAngleField, "30");
        Type(d, DeformHorizontalAngleField, "12a"); // not a number: reads as 0, but is not applied here
        Click(d, DeformProjectVerticalButton);
        afterProjection = Points(doc.drawing);
        EXPECT_EQ(d.ControlText(DeformVerticalAngleField), "30"); // the field keeps what was typed
        Click(d, DeformProjectHorizontalButton);
        Click(d, DeformOkButton);
    });
    // An empty angle turns by 0, but the points are still centred on the middle of their bounding
    // box: x from 0 to 100 and y from 0 to 10 give (50, 5), which is taken off each point.
    EXPECT_EQ(afterEmptyRotation, (std::vector<DrawingPoint>{{-50, -5}, {50, -5}, {50, 5}}));
    // 5 x sin 30 is 2.4999...: it goes down, as -5 x sin 30 goes up.
    EXPECT_EQ(afterProjection, (std::vector<DrawingPoint>{{-50, -2}, {50, -2}, {50, 2}}));
    // The horizontal angle 12a reads as 0, and sin 0 flattens each x to 0, while y keeps the
    // values of the first projection.
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, -2}, {0, -2}, {0, 2}}));
}

TEST_F(DeformationsFixture, EnterAndTheCloseRequestLeaveItOpen)
{
    doc.drawing = MakeDrawing({{3, 4}});
    bool stillOpen = false;
    Run([&](TemplateDialog& d) {
        Type(d, DeformRotationAngleField, "45");
        QTest::keyClick(d.Control(DeformRotationAngleField), Qt::Key_Return);
        // Sent to the dialog itself, where the line above goes through a field: both ways must
        // leave the dialog open.
        QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier);
        d.close();
        stillOpen = d.isVisible();
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
            // Qt makes a push button inside a QDialog autoDefault unless told otherwise, and Enter
            // could then press it. Both properties must be off on every button.
            EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        }
        Click(d, DeformOkButton);
    });
    EXPECT_TRUE(stillOpen);
    // An unchanged point also shows that Enter did not rotate: a rotation recentres the outline
    // and would have put this single point at (0, 0).
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{3, 4}}));
}

TEST_F(DeformationsFixture, EscapeCancelsAfterStepsAsCancelDoes)
{
    doc.drawing = MakeDrawing({{10, 20}, {-5, 3}});
    const int result = Run([&](TemplateDialog& d) {
        ClickBar(d.Bar(DeformZoomBar), QStyle::SC_ScrollBarAddPage);
        Click(d, DeformMirrorButton);
        // Makes sure there is something to take back before Escape is tried.
        ASSERT_NE(Points(doc.drawing), (std::vector<DrawingPoint>{{10, 20}, {-5, 3}}));
        // Sent to the field, as when the user is still typing an angle. It must reach the dialog
        // and act as Cancel, with result 0.
        QTest::keyClick(d.Control(DeformRotationAngleField), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{10, 20}, {-5, 3}}));
    EXPECT_FALSE(unsaved);
}

TEST_F(DeformationsFixture, CaptionsFollowTheLanguageAndTheDialogSitsByTheOwnersClientArea)
{
    struct Case {
        int language;
        const char* caption;
        const char* reverse;
        const char* chord;
    };
    // Only language 1 is French here: 3 reads as English, unlike the end button of the coordinates
    // list, which goes back to French for 3.
    for (const Case c : {Case{1, "Déformations", "Inversion de sens", "Mettre la corde sur l'axe"},
                         Case{2, "Stretching", "Invert cuting", "Put the chord on the axis"},
                         Case{3, "Stretching", "Invert cuting", "Put the chord on the axis"}}) {
        ui.language = c.language;
        QString caption, reverse, chord, zoom, ok, cancel;
        QPoint topLeft;
        Run([&](TemplateDialog& d) {
            caption = d.windowTitle();
            reverse = d.ControlText(DeformReverseButton);
            chord = d.ControlText(DeformChordButton);
            // Addressed by its number: the control that carries the Zoom caption, the same word in
            // all three languages, as are OK and Cancel.
            zoom = d.ControlText(1032);
            ok = d.ControlText(DeformOkButton);
            cancel = d.ControlText(DeformCancelButton);
            topLeft = d.geometry().topLeft() - owner.window.mapToGlobal(QPoint(0, 0));
            // Measured from the owner's client area without the dialog's frame, with the offset
            // converted by the dialog's own units.
            EXPECT_EQ(topLeft, d.Units().Point(11, 11));
            Click(d, DeformCancelButton);
        });
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(reverse, QString::fromUtf8(c.reverse));
        EXPECT_EQ(chord, QString::fromUtf8(c.chord));
        EXPECT_EQ(zoom, "Zoom");
        EXPECT_EQ(ok, "OK");
        EXPECT_EQ(cancel, "Cancel");
    }
}

} // namespace
} // namespace tv::test

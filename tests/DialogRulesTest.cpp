// The dialogs' rules in the engine: fields, steps, list lines, placement,
// the graphics steps and preview, sounds and tips.
#include "TestSupport.h"

#include "core/Document.h"
#include "session/CoordinateList.h"
#include "session/DeformationSteps.h"
#include "session/DialogSteps.h"
#include "session/GraphicsParameters.h"
#include "session/OtherParameters.h"
#include "session/PointEditing.h"
#include "session/TipOfTheDay.h"
#include "text/Tips.h"

#include <gtest/gtest.h>

namespace tv {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// DrawingPoint, not in the test namespace below. Without it a failed comparison would not show the
// point as "(10, 22)".
inline void PrintTo(const DrawingPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace tv

namespace tv::test {
namespace {

TEST(DialogFields, ReadLikeTheDialogsSignedIntegerRead)
{
    // Leading blanks and a minus are accepted. A plus, anything after the digits (even one blank)
    // or a value outside 32 bits makes the whole field 0 instead of a partial, clamped or wrapped
    // number. The lowest value is written -2147483647 - 1 because the literal 2147483648 does not
    // fit an int.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"", 0},         {"45", 45},       {"-25", -25},      {"  7", 7},     {"+5", 0},         {"12a", 0},
        {"5 ", 0},       {"abc", 0},       {"-", 0},          {"--1", 0},     {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"0x10", 0}, {"1.5", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadDialogInteger(text), expected) << '"' << text << '"';
}

TEST(DeformationSteps, EveryUpAndRightGrowsOrMovesUpOrRight)
{
    struct Case {
        int bar;
        BarStep step;
        DrawingPoint expected; // from (10, 20)
    };
    // On the vertical bars Back means up, so it grows or raises y; on the horizontal and zoom bars
    // Back shrinks or moves left. The shrinking page step agrees with two thirds rounded to the
    // nearest integer: 20 gives 13.33, so 13, and 10 gives 6.67, so 7. The move bars go by 1 for a
    // line and 10 for a page.
    const Case cases[] = {
        {DeformVerticalStretchBar, BarStep::LineBack, {10, 22}},   {DeformVerticalStretchBar, BarStep::LineForth, {10, 18}},
        {DeformVerticalStretchBar, BarStep::PageBack, {10, 30}},   {DeformVerticalStretchBar, BarStep::PageForth, {10, 13}},
        {DeformHorizontalStretchBar, BarStep::LineBack, {9, 20}},  {DeformHorizontalStretchBar, BarStep::LineForth, {11, 20}},
        {DeformHorizontalStretchBar, BarStep::PageBack, {7, 20}},  {DeformHorizontalStretchBar, BarStep::PageForth, {15, 20}},
        {DeformZoomBar, BarStep::LineBack, {9, 18}},               {DeformZoomBar, BarStep::PageForth, {15, 30}},
        {DeformVerticalMoveBar, BarStep::LineBack, {10, 21}},      {DeformVerticalMoveBar, BarStep::LineForth, {10, 19}},
        {DeformVerticalMoveBar, BarStep::PageBack, {10, 30}},      {DeformVerticalMoveBar, BarStep::PageForth, {10, 10}},
        {DeformHorizontalMoveBar, BarStep::LineBack, {9, 20}},     {DeformHorizontalMoveBar, BarStep::LineForth, {11, 20}},
        {DeformHorizontalMoveBar, BarStep::PageBack, {0, 20}},     {DeformHorizontalMoveBar, BarStep::PageForth, {20, 20}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh drawing so that steps do not add up. The single point lies
        // off the origin on purpose: stretching is measured from (0, 0), and a point at the origin
        // would never show it.
        Drawing d = MakeDrawing({{10, 20}});
        EXPECT_TRUE(ApplyDeformationStep(d, c.bar, c.step)) << c.bar;
        EXPECT_EQ(d[0], c.expected) << c.bar << " step " << static_cast<int>(c.step);
    }
    // A scroll event that is no step must return false and leave the outline alone.
    for (const int bar : {DeformVerticalStretchBar, DeformZoomBar, DeformHorizontalMoveBar}) {
        Drawing d = MakeDrawing({{10, 20}});
        EXPECT_FALSE(ApplyDeformationStep(d, bar, BarStep::Other));
        EXPECT_EQ(d[0], (DrawingPoint{10, 20}));
    }
    // The identifier of a button is not a bar, so a genuine step on it is refused as well.
    Drawing d = MakeDrawing({{10, 20}});
    EXPECT_FALSE(ApplyDeformationStep(d, DeformMirrorButton, BarStep::LineForth));
    EXPECT_EQ(d[0], (DrawingPoint{10, 20}));
}

TEST(DeformationSteps, ButtonsApplyTheirOperationAndOnlyTheMirrorIsJournalled)
{
    UiFixture ui;
    struct Case {
        int button;
        const char* angle;
        std::vector<DrawingPoint> expected;
        // Expected journal counter after this single click, starting from a new document.
        int snapshots;
    };
    // Rotation turns about the middle of the extents, here (5, 2), and leaves that middle at the
    // origin: (0, 0) becomes (-5, -2), and 90 degrees takes that to (2, -5). For the chord, the
    // tail's middle is (10, 2); turning it onto the axis by about -11.3 degrees takes (10, 4) to
    // (10.59, 1.96), rounded to (11, 2), and (10, 0) to (9.81, -1.96), rounded to (10, -2).
    const Case cases[] = {
        {DeformMirrorButton, "", {{0, 0}, {10, 0}, {10, -4}}, 1},
        {DeformProjectVerticalButton, "0", {{0, 0}, {10, 0}, {10, 0}}, 0},
        {DeformProjectHorizontalButton, "x", {{0, 0}, {0, 0}, {0, 4}}, 0}, // not a number: 0 degrees
        {DeformRecentreButton, "", {{0, 0}, {10, 0}, {10, 4}}, 0},
        {DeformReverseButton, "", {{10, 4}, {10, 0}, {0, 0}}, 0},
        {DeformRotateButton, "90", {{2, -5}, {2, 5}, {-2, 5}}, 0},
        {DeformRotateButton, "", {{-5, -2}, {5, -2}, {5, 2}}, 0},
        // The longest span (0, 0) - (10, 4) ends at its larger x; (10, 0)
        // makes that a blunt tail, whose middle goes on the axis; the list
        // then runs from the tail over the upper surface.
        {DeformChordButton, "", {{11, 2}, {0, 0}, {10, -2}}, 0},
    };
    for (const Case& c : cases) {
        // A new document for each button keeps both the outline and the journal counter
        // independent of the case before.
        Document doc;
        doc.drawing = MakeDrawing({{0, 0}, {10, 0}, {10, 4}});
        EXPECT_TRUE(ApplyDeformationButton(doc, ui.messenger, c.button, c.angle)) << c.button;
        EXPECT_EQ(Points(doc.drawing), c.expected) << c.button << " " << c.angle;
        EXPECT_EQ(doc.journal.counter, c.snapshots) << c.button;
    }
    EXPECT_EQ(AngleFieldOfButton(DeformRotateButton), DeformRotationAngleField);
    EXPECT_EQ(AngleFieldOfButton(DeformProjectHorizontalButton), DeformHorizontalAngleField);
    // -1 tells the caller that the button has no angle field to read.
    EXPECT_EQ(AngleFieldOfButton(DeformMirrorButton), -1);
    Document doc;
    // OK is no operation on the outline, so it is reported as not handled.
    EXPECT_FALSE(ApplyDeformationButton(doc, ui.messenger, DeformOkButton, ""));
}

// Cancel puts back the whole outline after any mix of steps and buttons;
// only OK marks it unsaved.
TEST(DeformationsEdit, CancelRestoresTheOutlineAndOnlyOkMarksUnsaved)
{
    UiFixture ui;
    const std::vector<DrawingPoint> opening{{0, 0}, {300, 20}, {600, -15}, {0, 0}};
    // Both endings run the same steps and clicks, so any difference in the result comes from
    // Confirm or Cancel alone.
    for (const bool ok : {false, true}) {
        Document doc;
        doc.drawing = MakeDrawing(opening);
        bool unsaved = false;
        // The edit keeps hold of both the document and the flag: Step and Click change the outline
        // at once, while the flag is only expected to change at Confirm.
        DeformationsEdit edit(doc, unsaved);
        EXPECT_TRUE(edit.Step(DeformZoomBar, BarStep::PageForth));
        EXPECT_TRUE(edit.Step(DeformVerticalMoveBar, BarStep::LineBack));
        EXPECT_FALSE(edit.Step(DeformZoomBar, BarStep::Other));
        EXPECT_TRUE(edit.Click(DeformRotateButton, "30"));
        // Applied directly to a document, the mirror takes a snapshot of its own; inside an edit
        // it must not, or the session would count as more than one change.
        EXPECT_TRUE(edit.Click(DeformMirrorButton, ""));
        EXPECT_FALSE(edit.Click(DeformOkButton, ""));
        EXPECT_EQ(doc.journal.counter, 0) << "nothing journalled while the dialog is open, the mirror neither";
        const std::vector<DrawingPoint> deformed = Points(doc.drawing);
        // Guards the comparison after the ending: had the steps left the outline as it was, the OK
        // and Cancel branches would expect the same points and prove nothing.
        ASSERT_NE(deformed, opening);
        if (ok)
            edit.Confirm(ui.messenger);
        else
            edit.Cancel();
        EXPECT_EQ(Points(doc.drawing), ok ? deformed : opening) << ok;
        EXPECT_EQ(unsaved, ok);
        EXPECT_EQ(doc.journal.counter, ok ? 1 : 0) << "OK: the whole session is one change";
    }
    // OK after steps that came back to the opening outline records nothing.
    Document doc;
    // Two mirrors negate y twice and give the opening points back exactly. Confirm therefore has
    // to judge by the resulting outline, not by how many buttons were clicked.
    doc.drawing = MakeDrawing(opening);
    bool unsaved = false;
    DeformationsEdit edit(doc, unsaved);
    EXPECT_TRUE(edit.Click(DeformMirrorButton, ""));
    EXPECT_TRUE(edit.Click(DeformMirrorButton, ""));
    edit.Confirm(ui.messenger);
    EXPECT_EQ(doc.journal.counter, 0);
}

// The edited point is highlighted until the dialog ends; Cancel puts it back
// without a snapshot, OK takes the fields with one.
TEST(PointEdit, CancelPutsThePointBackAndOkRecordsOneSnapshot)
{
    UiFixture ui;
    for (const bool ok : {false, true}) {
        Document doc;
        doc.drawing = MakeDrawing({{0, 0}, {120, -35}, {300, 0}});
        int highlighted = -1;
        // The constructor sets the caller's highlight to the index of the edited point, counted
        // from 0.
        PointEdit edit(doc, highlighted, 1);
        EXPECT_EQ(highlighted, 1);
        EXPECT_TRUE(edit.Nudge(PointXBar, BarStep::PageForth));
        // Take replaces the point outright: the page nudge before it had moved x from 120 to 130,
        // and nothing of that remains in (7, 8).
        edit.Take({7, 8});
        EXPECT_EQ(doc.drawing[1], (DrawingPoint{7, 8}));
        // Back on the y bar is upward, so y goes from 8 to 9.
        EXPECT_TRUE(edit.Nudge(PointYBar, BarStep::LineBack));
        EXPECT_EQ(edit.Point(), (DrawingPoint{7, 9}));
        edit.EndHighlight(); // the close request: the point stays as it stands
        EXPECT_EQ(highlighted, -1);
        EXPECT_EQ(edit.Point(), (DrawingPoint{7, 9}));
        // Confirm takes the point handed to it, so the fields win over the (7, 9) left by the
        // nudges. Cancel goes back to (120, -35), the point at opening, not to the last value
        // taken.
        if (ok)
            edit.Confirm(ui.messenger, {-40, 55});
        else
            edit.Cancel();
        EXPECT_EQ(doc.drawing[1], (ok ? DrawingPoint{-40, 55} : DrawingPoint{120, -35}));
        EXPECT_EQ(edit.AtOpening(), (DrawingPoint{120, -35}));
        EXPECT_EQ(doc.drawing.count, 3);
        EXPECT_EQ(doc.journal.counter, ok ? 1 : 0);
        // Ending the edit after EndHighlight must not bring the highlight back.
        EXPECT_EQ(highlighted, -1);
    }
}

TEST(CoordinateList, LinesCarryTheNumberFromOneAndZeroPaddedSignedCoordinates)
{
    // The index counts from 0 and the label from 1. Coordinates are padded to five characters with
    // the minus included, so -35 reads -0035; longer numbers are kept whole. The literals are
    // split after \xB0 because a hex escape would otherwise swallow the digits that follow.
    EXPECT_EQ(CoordinateLine(0, {120, -35}), "pt n\xC2\xB0" "0001  x : 00120, y : -0035");
    EXPECT_EQ(CoordinateLine(2999, {-12, 0}), "pt n\xC2\xB0" "3000  x : -0012, y : 00000");
    EXPECT_EQ(CoordinateLine(41, {123456, -2147483647 - 1}), "pt n\xC2\xB0" "0042  x : 123456, y : -2147483648");
    EXPECT_EQ(CoordinateLines(MakeDrawing({{1, 2}, {3, 4}})).size(), 2u);
    EXPECT_TRUE(CoordinateLines(Drawing{}).empty());
}

TEST(CoordinateList, InsertAndDeleteKeepOrMoveTheSelection)
{
    UiFixture ui;
    Document doc;
    doc.drawing = MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Insertion duplicates the selected point and returns the index to select next, here the same
    // one.
    EXPECT_EQ(InsertListedPoint(doc, ui.messenger, 2), 2);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(InsertListedPoint(doc, ui.messenger, -1), -1);
    // There are six points by now, so 6 is the first index past the end; a refused insertion
    // returns -1 and records nothing.
    EXPECT_EQ(InsertListedPoint(doc, ui.messenger, 6), -1);
    EXPECT_EQ(doc.journal.counter, 1) << "the insertion is journalled";

    // Deleting selects the point before the deleted one, except at index 0, where the selection
    // stays on the new first point.
    EXPECT_EQ(DeleteListedPoint(doc, ui.messenger, 3), 2);
    EXPECT_EQ(DeleteListedPoint(doc, ui.messenger, 0), 0);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(DeleteListedPoint(doc, ui.messenger, -1), -1);
    // One insertion and two deletions; the deletion refused for index -1 is not counted.
    EXPECT_EQ(doc.journal.counter, 3);
    doc.drawing = MakeDrawing({{9, 9}});
    // Once the last point is gone there is nothing left to select, hence -1 instead of 0.
    EXPECT_EQ(DeleteListedPoint(doc, ui.messenger, 0), -1);
    EXPECT_EQ(doc.drawing.count, 0);

    Document full;
    // Setting the count is enough to make the drawing full; the points themselves do not matter
    // for the refusal.
    full.drawing.count = MaxPoints;
    EXPECT_EQ(InsertListedPoint(full, ui.messenger, 5), 5);
    EXPECT_EQ(full.drawing.count, MaxPoints); // refused, the selection stays
    EXPECT_EQ(full.journal.counter, 0);
}

TEST(CoordinateList, EditPlaceAndResizingRule)
{
    // The dialog goes 20 to the right of the rectangle's right edge and 20 below its top: 376 + 20
    // = 396 and 50 + 20 = 70.
    EXPECT_EQ(PointDialogPlaceBeside({100, 50, 376, 250}), (ScreenPos{396, 70}));
    EXPECT_EQ(ListButtonsTop(200), 175);
}

TEST(PointEditing, PlacementFacesTheMiddleOfTheOwner)
{
    const ScreenRect owner{100, 50, 901, 651}; // 801 x 601: middle 400, 300
    struct Case {
        WindowPoint point;
        ScreenPos expected;
    };
    // Each axis is judged on its own. The point (-5, 700) lies in the left half, so the dialog
    // goes 15 to its right, at 110; it also lies in the lower half, so the dialog ends 5 above it,
    // at 50 + 700 - 5 - 40 = 705. The gap is 15 to the right but 10 to the left.
    const Case cases[] = {
        {{399, 299}, {100 + 399 + 15, 50 + 299 + 5}},   // left and upper half: right of and below the point
        {{400, 300}, {100 + 400 - 10 - 60, 50 + 300 - 5 - 40}}, // the middle counts as the right and lower half
        {{-5, 700}, {100 - 5 + 15, 50 + 700 - 5 - 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePointDialog(owner, 60, 40, c.point, {0, 0}), c.expected) << c.point.x << "," << c.point.y;
    // A last argument other than (0, 0) is taken as the place as it stands, even if just one of
    // its coordinates is nonzero.
    EXPECT_EQ(PlacePointDialog(owner, 60, 40, {10, 10}, {0, 7}), (ScreenPos{0, 7}));
}

TEST(PointEditing, BarsNudgeByOneOrTenAndUpRaisesY)
{
    struct Case {
        int bar;
        BarStep step;
        DrawingPoint expected; // from (5, 5)
    };
    const Case cases[] = {
        {PointXBar, BarStep::LineBack, {4, 5}},  {PointXBar, BarStep::LineForth, {6, 5}},
        {PointXBar, BarStep::PageBack, {-5, 5}}, {PointXBar, BarStep::PageForth, {15, 5}},
        {PointYBar, BarStep::LineBack, {5, 6}},  {PointYBar, BarStep::LineForth, {5, 4}},
        {PointYBar, BarStep::PageBack, {5, 15}}, {PointYBar, BarStep::PageForth, {5, -5}},
    };
    for (const Case& c : cases) {
        DrawingPoint p{5, 5};
        EXPECT_TRUE(NudgePoint(p, c.bar, c.step));
        EXPECT_EQ(p, c.expected) << c.bar << " " << static_cast<int>(c.step);
    }
    DrawingPoint p{5, 5};
    EXPECT_FALSE(NudgePoint(p, PointXBar, BarStep::Other));
    EXPECT_FALSE(NudgePoint(p, PointOkButton, BarStep::LineBack));
    EXPECT_EQ(p, (DrawingPoint{5, 5}));
    // At the ends of the 32-bit range a nudge stays at the limit instead of overflowing. A page
    // forth raises x but lowers y, so x starts at the maximum and y at the minimum.
    DrawingPoint edge{2147483647, -2147483647 - 1};
    NudgePoint(edge, PointXBar, BarStep::PageForth);
    NudgePoint(edge, PointYBar, BarStep::PageForth);
    EXPECT_EQ(edge, (DrawingPoint{2147483647, -2147483647 - 1}));
}

TEST(GraphicsParameters, OnlyTheMarkSizeIsClamped)
{
    struct Case {
        std::int32_t size;
        BarStep step;
        std::int32_t expected;
    };
    // A line step is 1 and a page step 2, and each direction checks only its own bound. From 50, a
    // page forth drops to the upper bound 20, but a line back gives 49. From 0, a line back stays
    // at 0 and is not lifted to 1.
    const Case cases[] = {
        {5, BarStep::LineBack, 4},   {1, BarStep::LineBack, 1},   {5, BarStep::LineForth, 6},  {20, BarStep::LineForth, 20},
        {5, BarStep::PageBack, 3},   {4, BarStep::PageBack, 2},   {3, BarStep::PageBack, 1},   {2, BarStep::PageBack, 1},
        {17, BarStep::PageForth, 19}, {18, BarStep::PageForth, 20}, {19, BarStep::PageForth, 20}, {7, BarStep::Other, 7},
        {50, BarStep::PageForth, 20}, {50, BarStep::LineBack, 49}, {0, BarStep::LineForth, 1}, {0, BarStep::LineBack, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepMarkSize(c.size, c.step), c.expected) << c.size << " " << static_cast<int>(c.step);

    // These values step by 1 or 5 and have no lower bound of their own, so 3 goes to -2; only the
    // 32-bit limit holds them.
    EXPECT_EQ(StepValueAfter(500, BarStep::LineForth), 501);
    EXPECT_EQ(StepValueAfter(1, BarStep::LineBack), 0);
    EXPECT_EQ(StepValueAfter(3, BarStep::PageBack), -2);
    EXPECT_EQ(StepValueAfter(98, BarStep::PageForth), 103);
    EXPECT_EQ(StepValueAfter(2147483647, BarStep::PageForth), 2147483647);
    // An empty result tells "no step" apart from a step that happens to keep the value, as at the
    // 32-bit limit above.
    EXPECT_EQ(StepValueAfter(10, BarStep::Other), std::nullopt);
}

TEST(GraphicsParameters, FieldsShowThePrefixOfTheLanguage)
{
    struct Case {
        int language;
        int bar;
        std::int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {1, 108, 110, " : 110%"},          {1, 115, 1, " : 1 point(s)"},     {2, 108, 110, "Big : 110%"},
        {2, 110, 105, "Small : 105%"},     {3, 112, 10, "Big : 10 point(s)"}, {2, 115, -1, "Small : -1 point(s)"},
    };
    for (const Case& c : cases) {
        // The bar leads to its table entry, which supplies the unit and whether the large or small
        // prefix applies; the language then picks the wording. Language 1 has an empty prefix, and
        // 3 shares the wording of 2.
        const StepValue* v = FindStepValue(c.bar);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(ValueFieldText(ValuePrefix(c.language, v->large), c.value, v->unit), c.text);
    }
    // The mark size is not in this table, as it steps by its own clamped rule in StepMarkSize.
    EXPECT_EQ(FindStepValue(GraphicsMarkSizeBar), nullptr);
    ASSERT_EQ(StepValues().size(), 4u);
    EXPECT_EQ(StepValues()[0].key, "ZOOM_GRAND");
    EXPECT_EQ(StepValues()[3].defaultValue, 1);
}

TEST(GraphicsParameters, PreviewWipesTheLargestMarksThenDrawsBothCrossesAndALine)
{
    // Each cross is a vertical and a horizontal line reaching the mark size to either side of its
    // centre. With size 5 the end mark around (230, 23) spans 18 to 28; the white one always spans
    // 20, from 3 to 43. The white lines must come first, or they would wipe the new marks.
    const auto plan = PreviewPlan(5);
    EXPECT_EQ(plan[0], (PreviewLine{PreviewPen::White, 230, 3, 230, 43}));
    EXPECT_EQ(plan[2], (PreviewLine{PreviewPen::EndMark, 230, 18, 230, 28}));
    EXPECT_EQ(plan[3], (PreviewLine{PreviewPen::EndMark, 225, 23, 235, 23}));
    EXPECT_EQ(plan[7], (PreviewLine{PreviewPen::PointMark, 275, 50, 285, 50}));
    EXPECT_EQ(plan[8], (PreviewLine{PreviewPen::Line, 230, 80, 310, 80}));
    // The white crosses cover the largest size the bar allows.
    const auto largest = PreviewPlan(20);
    // At size 20 the end mark starts at 23 - 20 = 3, exactly where the white cross does, so no
    // larger mark is left behind when the size shrinks.
    EXPECT_EQ(largest[2].y1, plan[0].y1);
    EXPECT_EQ(largest[3].x2, plan[1].x2);
}

TEST(OtherParameters, SoundAndLanguageButtons)
{
    for (int v = 0; v <= 6; ++v) {
        EXPECT_EQ(SoundButtonForValue(v), 1017 + v);
        EXPECT_EQ(SoundValueOfButton(1017 + v), v);
    }
    // A stored value outside 0 to 6 selects the button of value 1 rather than none.
    for (const int odd : {-1, 7, 9, 1000})
        EXPECT_EQ(SoundButtonForValue(odd), 1018) << odd; // "Bip"
    EXPECT_EQ(SoundValueOfButton(1016), std::nullopt);
    EXPECT_EQ(SoundValueOfButton(1024), std::nullopt);
    EXPECT_EQ(LanguageButtonForValue(1), OtherFrenchButton);
    EXPECT_EQ(LanguageButtonForValue(3), OtherEnglishButton);
}

// OK writes the folder, the language and the sound in this order, and the
// run takes the language and the sound; the folder is cut at 255 of the
// field's characters, never inside one.
TEST(OtherParameters, OkWritesFolderLanguageAndSoundInThisOrder)
{
    // Both variables are updated by the calls below and carry over from one to the next; that is
    // how the second call shows the language staying at 1.
    int language = 2;
    int sound = 1;
    std::vector<SettingWrite> writes = ConfirmOtherParameters({"D:\\Ailes", 1, 4}, language, sound);
    EXPECT_EQ(writes, (std::vector<SettingWrite>{{"REP_INSTALL", "D:\\Ailes"}, {"Langue", "1"}, {"Son", "4"}}));
    EXPECT_EQ(language, 1);
    EXPECT_EQ(sound, 4);

    // No language button checked: the language is neither written nor changed.
    writes = ConfirmOtherParameters({"", std::nullopt, 0}, language, sound);
    // An empty folder is still written, unlike the default left as shown in the next call.
    EXPECT_EQ(writes, (std::vector<SettingWrite>{{"REP_INSTALL", ""}, {"Son", "0"}}));
    EXPECT_EQ(language, 1);
    EXPECT_EQ(sound, 0);

    // The platform's default left as shown, for a folder never stored, is no choice.
    writes = ConfirmOtherParameters({"/home/pilot", 2, 3, true}, language, sound);
    EXPECT_EQ(writes, (std::vector<SettingWrite>{{"Langue", "2"}, {"Son", "3"}}));

    const std::string e = "\xC3\xA9";         // é: one character
    const std::string plane1 = "\xF0\x9F\x9B\xA9"; // a character beyond U+FFFF counts two
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The limit counts UTF-16 units, not bytes: 254 letters and é make 255 units though 256 bytes,
    // and are kept. A character beyond U+FFFF after 254 letters would reach 256 units, so it is
    // dropped whole; after 253 letters it just fits and the "b" goes.
    const Case cases[] = {
        {std::string(300, 'a'), std::string(255, 'a')},
        {std::string(254, 'a') + e + "b", std::string(254, 'a') + e},
        {std::string(254, 'a') + plane1, std::string(254, 'a')},
        {std::string(253, 'a') + plane1 + "b", std::string(253, 'a') + plane1},
    };
    // The folder is the first write, so front() is the text after cutting.
    for (const Case& c : cases)
        EXPECT_EQ(ConfirmOtherParameters({c.typed, 2, 1}, language, sound).front().value, c.kept) << c.typed.size();
}

TEST(TipOfTheDay, RotationAndNumbersOutsideTheList)
{
    EXPECT_EQ(NextTipNumber(0), 1);
    EXPECT_EQ(NextTipNumber(13), 14);
    // The tips are numbered 0 to 14, and the last one leads back to the first.
    EXPECT_EQ(NextTipNumber(14), 0);
    for (const std::int32_t n : {0, 7, 14})
        EXPECT_EQ(TipNumberFromSetting(n), n);
    // A stored number outside the list restarts at the first tip instead of being clamped to the
    // nearest.
    for (const std::int32_t n : {-1, 15, 99, -2147483647 - 1})
        EXPECT_EQ(TipNumberFromSetting(n), 0) << n;
}

TEST(Tips, FifteenInEachLanguageExactlyAsTabled)
{
    EXPECT_EQ(TipText(2, 0), "If you disabled Tips on Start, you can enable this feature by item \"View/Tips on startup");
    EXPECT_EQ(TipText(1, 14), "L'inversion de sens ne change pas le dessin, mais simplement le sens de parcours du "
                              "profil par le fil");
    EXPECT_EQ(TipText(2, 12), "To invert order of dots of your drawing : item \"Deformations/Invert cuting\"");
    // The literals are split where the next letter is a hex digit, as in "ches" and "cran";
    // otherwise the escape would run on into it.
    EXPECT_EQ(TipText(1, 3), "La combinaison \"Shift+Fl\xC3\xAA" "ches\" permet de se d\xC3\xA9placer sur l'\xC3\xA9"
                             "cran de 10 points");
    for (int n = 0; n < TipCount; ++n) {
        for (const int language : {1, 2}) {
            const std::string_view tip = TipText(language, n);
            EXPECT_FALSE(tip.empty()) << n;
            // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are
            // skipped, so an accented letter counts once.
            std::size_t characters = 0;
            for (const char ch : tip)
                characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            EXPECT_LT(characters, 150u) << language << " " << n;
        }
        EXPECT_NE(TipText(1, n), TipText(2, n));
        // Language 3 gets no tip text here, not even that of language 2, although the prefixes of
        // the graphics fields treat the two alike.
        EXPECT_TRUE(TipText(3, n).empty());
        EXPECT_TRUE(TipText(0, n).empty());
    }
    EXPECT_TRUE(TipText(1, 15).empty());
    EXPECT_TRUE(TipText(2, -1).empty());
}

} // namespace
} // namespace tv::test

// The dialog templates and their English captions as data.
#include "text/DialogCaptions.h"
#include "text/DialogTemplates.h"

#include <gtest/gtest.h>

#include <set>

namespace tv {
namespace {

// Checks the dialog tables as plain data, without building a window. Each row of Templates gives
// one dialog's expected control count, default button and size, and the first two tests loop over
// these rows, so a dialog that has no row is checked by neither loop. Both look the template up by
// its id, and the caption test uses the result directly, relying on the lookup that the first test
// asserts. The last test stands apart and checks pairs of template and language.
struct Expected {
    int templateId;
    std::size_t controls;
    int defaultButton; // NoControlId: none
    int width;
    int height;
};

constexpr Expected Templates[] = {
    {DeformationsTemplate, 23, NoControlId, 214, 167}, {CoordinatesListTemplate, 5, 1009, 138, 94},
    {PointCoordinatesTemplate, 8, 103, 108, 90},       {GraphicsParametersTemplate, 19, 119, 214, 181},
    {OtherParametersTemplate, 17, 1011, 340, 181},     {TipOfTheDayTemplate, 6, 1, 312, 117},
    {AboutTemplate, 4, 1, 119, 58},
};

TEST(DialogTemplates, EachHasItsControlsOneDefaultAtMostAndDistinctIds)
{
    for (const Expected& e : Templates) {
        const DialogTemplate* t = FindDialogTemplate(e.templateId);
        // A missing template ends the whole test here, because the lines below dereference t; the
        // remaining rows are then not checked.
        ASSERT_NE(t, nullptr) << e.templateId;
        EXPECT_EQ(t->controls.size(), e.controls) << e.templateId;
        EXPECT_EQ(t->width, e.width);
        EXPECT_EQ(t->height, e.height);
        std::set<int> ids;
        int defaults = 0;
        int defaultId = NoControlId;
        for (const ControlTemplate& c : t->controls) {
            if (c.id != NoControlId) {
                // The second member of the insert result is false when the id was already in the
                // set. Controls with NoControlId are left out, so they may repeat.
                EXPECT_TRUE(ids.insert(c.id).second) << e.templateId << " repeats " << c.id;
            }
            EXPECT_GT(c.width, 0);
            // The right edge may pass the dialog's width by one unit: in a width of 214, a control
            // ending at 215 passes and one ending at 216 fails. The bottom edge has no such
            // allowance.
            EXPECT_LE(c.x + c.width, t->width + 1) << e.templateId << " " << c.id;
            EXPECT_LE(c.y + c.height, t->height) << e.templateId << " " << c.id;
            if (c.style & DefaultButton) {
                ++defaults;
                defaultId = c.id;
                EXPECT_EQ(c.kind, ControlKind::PushButton);
            }
        }
        EXPECT_LE(defaults, 1) << e.templateId;
        // defaultId keeps NoControlId when no control has the style, which is what the row of a
        // dialog without a default button expects.
        EXPECT_EQ(defaultId, e.defaultButton) << e.templateId;
    }
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
}

TEST(DialogTemplates, EnglishCaptionsNameControlsOfTheirTemplate)
{
    for (const Expected& e : Templates) {
        const DialogTemplate* t = FindDialogTemplate(e.templateId);
        for (const CaptionText& caption : EnglishCaptions(e.templateId)) {
            if (caption.id == DialogCaptionId)
                continue;
            bool found = false;
            for (const ControlTemplate& c : t->controls)
                found = found || c.id == caption.id;
            EXPECT_TRUE(found) << e.templateId << " has no control " << caption.id;
        }
    }
    // An empty list passes the loop above without a single check, so the two templates without
    // English captions are asserted by name.
    EXPECT_TRUE(EnglishCaptions(PointCoordinatesTemplate).empty());
    EXPECT_TRUE(EnglishCaptions(AboutTemplate).empty());
}

TEST(DialogTemplates, WhichLanguagesCallForEnglishCaptions)
{
    struct Case {
        int templateId;
        int language;
        bool english;
    };
    // The answer depends on both values: language 3 gives false for CoordinatesListTemplate but
    // true for DeformationsTemplate.
    const Case cases[] = {
        {CoordinatesListTemplate, 1, false}, {CoordinatesListTemplate, 2, true}, {CoordinatesListTemplate, 3, false},
        {CoordinatesListTemplate, 0, false}, {DeformationsTemplate, 1, false},   {DeformationsTemplate, 3, true},
        {GraphicsParametersTemplate, 2, true}, {OtherParametersTemplate, 0, true}, {TipOfTheDayTemplate, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowsEnglishCaptions(c.templateId, c.language), c.english) << c.templateId << " " << c.language;
}

} // namespace
} // namespace tv

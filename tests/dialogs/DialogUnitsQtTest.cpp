// Dialog units to pixels, and every template placed through them.
#include "tests/dialogs/DialogTestSupport.h"

#include "desktop/dialogs/DialogUnits.h"
#include "text/DialogTemplates.h"

#include <QPushButton>

namespace tv::test {
namespace {

// Checks how dialog units become pixels, first as bare arithmetic and then on built dialogs. The
// second test never enters a modal loop: it constructs the listed templates directly and compares
// their controls with the table rows they came from. Expected positions come from the dialog's own
// units, so the checks do not depend on the font in use.
TEST(DialogUnits, RoundLikeMulDiv)
{
    // Halves go away from zero: 1*6/4 is 1.5 and gives 2, -3*5/2 is -7.5 and gives -8. A zero
    // divisor gives -1.
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {4, 6, 4, 6}, {214, 6, 4, 321}, {1, 6, 4, 2}, {3, 7, 4, 5}, {5, 13, 8, 8}, {3, 13, 8, 5},
        {-3, 5, 2, -8}, {-1, 6, 4, -2}, {0, 9, 4, 0}, {7, 3, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    const DialogUnits units(6, 13);
    // Horizontal values scale by 6/4 and vertical ones by 13/8: 55 gives 82.5, so 83, and 146
    // gives 237.25, so 237.
    EXPECT_EQ(units.Rect(55, 146, 47, 21), QRect(83, 237, 71, 34));
    EXPECT_DOUBLE_EQ(units.RatioX(), 1.0);
    EXPECT_DOUBLE_EQ(units.RatioY(), 1.0);
}

TEST(DialogUnits, EveryTemplateIsPlacedThroughTheHelperInTableOrder)
{
    for (const int id : {DeformationsTemplate, CoordinatesListTemplate, PointCoordinatesTemplate,
                         GraphicsParametersTemplate, OtherParametersTemplate, TipOfTheDayTemplate, AboutTemplate}) {
        const DialogTemplate& t = *FindDialogTemplate(id);
        TemplateDialog dialog(t, nullptr);
        const DialogUnits& u = dialog.Units();
        EXPECT_GT(u.BaseX(), 0);
        EXPECT_GT(u.BaseY(), 0);
        EXPECT_EQ(dialog.size(), u.Size(t.width, t.height)) << id;
        QList<QWidget*> focusable;
        for (const ControlTemplate& c : t.controls) {
            if (c.id == NoControlId)
                continue;
            QWidget* w = dialog.Control(c.id);
            ASSERT_NE(w, nullptr) << id << " " << c.id;
            if (c.kind != ControlKind::Icon) {
                EXPECT_EQ(w->geometry(), u.Rect(c.x, c.y, c.width, c.height)) << id << " " << c.id;
            }
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                // Qt turns autoDefault on for push buttons inside a dialog, and Enter would then
                // press the focused button instead of the default one.
                EXPECT_FALSE(button->autoDefault()) << id << " " << c.id;
                EXPECT_EQ(button->isDefault(), (c.style & DefaultButton) != 0) << id << " " << c.id;
            }
            EXPECT_EQ(w->isEnabled(), (c.style & Disabled) == 0) << id << " " << c.id;
            if (w->focusPolicy() & Qt::TabFocus)
                focusable << w;
        }
        // Tab goes through the controls in the order of the table.
        for (qsizetype i = 0; i + 1 < focusable.size(); ++i) {
            QWidget* next = focusable[i]->nextInFocusChain();
            // The focus chain is circular, so the walk ends at its start if no other control takes
            // Tab.
            while (next != focusable[i] && !(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, focusable[i + 1]) << id << " after " << focusable[i]->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace tv::test

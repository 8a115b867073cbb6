// The tip of the day and the About box.
#include "tests/dialogs/DialogTestSupport.h"

#include "desktop/dialogs/TipAndAboutDialogs.h"
#include "session/TipOfTheDay.h"
#include "settings/SettingsStore.h"
#include "text/Tips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tv::test {
namespace {

// Drives the tip of the day and the About box with clicks and keys, then checks the texts they
// showed and what the Tips and NumTip settings hold afterwards. Each test registers a script with
// OnNextModal before it opens a dialog, because the opening call returns only once the script has
// closed it. Texts are copied out inside the script and compared after the return. Tests that need
// a profile without earlier values make their own directory and store instead of using the
// fixture's.
struct TipFixture : ::testing::Test {
    OwnerWindow owner;
    TempDir dir;
    // Must stay below dir: members are initialised in the order of declaration, and this one
    // already asks dir for a path.
    SettingsStore store{dir.File("TorVelin.ini")};
    int language = 2;

    int Run(std::function<void(TemplateDialog&)> script)
    {
        OnNextModal(std::move(script));
        return RunTipOfTheDayDialog(owner.Owner(), store, language);
    }
};

QString Tip(int language, int number)
{
    // The view is passed on with its length, so the text need not end in a NUL.
    const std::string_view text = TipText(language, number);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// With NumTip missing the first tip is number 0, and OK stores 1, the number to show next time.
TEST_F(TipFixture, AnEmptyProfileShowsTipZeroTickedAndOkStoresOnlyTheNextNumber)
{
    // Shown at a first start because Tips defaults to 1: the box says so, and
    // OK without touching it leaves the choice unmade.
    QString shown;
    bool checked = false;
    const int result = Run([&](TemplateDialog& d) {
        shown = d.ControlText(TipField);
        checked = d.ControlAs<QCheckBox>(TipStartupBox)->isChecked();
        Click(d, TipOkButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, Tip(2, 0));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(store.Value("Tips"));
    EXPECT_EQ(store.Value("NumTip"), "1");
}

TEST_F(TipFixture, TipsIsWrittenOnlyWhenTheUserChangesTheBox)
{
    struct Case {
        const char* stored; // nullptr: missing
        bool untick;        // click the box once
        std::optional<std::string> after;
    };
    // The box starts ticked for everything here but "0", so one click turns a missing value or "1"
    // into "0", and "0" into "1". Without a click the stored text must come back unchanged.
    const Case cases[] = {
        {nullptr, false, std::nullopt},
        {nullptr, true, "0"},
        {"1", true, "0"},
        {"0", true, "1"},
        {"0", false, "0"},
        {"7", false, "7"}, // any other number means shown, and stays as typed
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that a value written by one cannot be read by the
        // next.
        TempDir caseDir;
        SettingsStore caseStore(caseDir.File("TorVelin.ini"));
        if (c.stored)
            WriteSetting(caseStore, "Tips", c.stored);
        OnNextModal([&](TemplateDialog& d) {
            if (c.untick)
                Click(d, TipStartupBox);
            Click(d, TipOkButton);
        });
        RunTipOfTheDayDialog(owner.Owner(), caseStore, language);
        EXPECT_EQ(caseStore.Value("Tips"), c.after) << (c.stored ? c.stored : "(none)") << c.untick;
    }
}

TEST_F(TipFixture, TheNumberRunsRoundThroughTheNextButtonAndAStrayNumberStartsAtTheFirstTip)
{
    struct Case {
        const char* stored;
        int nexts;
        std::vector<int> shown;
        const char* next;
    };
    // The tips are numbered 0 to 14, and OK stores the number after the last one shown: from 3
    // with two clicks the dialog shows 3, 4, 5 and stores 6, while after 14 it stores 0. Numbers
    // outside the range, and text that is no number, start at 0.
    const Case cases[] = {
        {"14", 0, {14}, "0"},
        {"14", 1, {14, 0}, "1"},
        {"3", 2, {3, 4, 5}, "6"},
        {"15", 0, {0}, "1"},
        {"-4", 1, {0, 1}, "2"},
        {"abc", 0, {0}, "1"},
    };
    for (const Case& c : cases) {
        // The store is shared by the cases, so the number left by the previous OK is overwritten
        // here.
        WriteSetting(store, "NumTip", c.stored);
        std::vector<QString> shown;
        Run([&](TemplateDialog& d) {
            shown.push_back(d.ControlText(TipField));
            for (int i = 0; i < c.nexts; ++i) {
                Click(d, TipNextButton);
                shown.push_back(d.ControlText(TipField));
            }
            Click(d, TipOkButton);
        });
        std::vector<QString> expected;
        for (const int n : c.shown)
            expected.push_back(Tip(language, n));
        EXPECT_EQ(shown, expected) << c.stored;
        EXPECT_EQ(store.Value("NumTip"), c.next) << c.stored;
    }
}

TEST_F(TipFixture, CaptionsAndTipsFollowTheLanguage)
{
    struct Case {
        int language;
        const char* caption;
        const char* next;
        const char* box;
        bool tipShown;
        bool french;
    };
    // Language 3 has the English captions but no tip text: the field stays empty, also after a
    // click on the next button.
    const Case cases[] = {
        {1, "Astuce du jour", "&Astuce suivante", "Montrer les astuces au démarrage", true, true},
        {2, "Tip of the day", "NEXT", "Show tips at startup", true, false},
        {3, "Tip of the day", "NEXT", "Show tips at startup", false, false},
    };
    for (const Case& c : cases) {
        language = c.language;
        // Set again for each language, as the round before showed tips 6 and 7 and so left 8 in
        // the store.
        WriteSetting(store, "NumTip", "6");
        QString caption, next, box, heading, ok, tip, secondTip;
        Run([&](TemplateDialog& d) {
            caption = d.windowTitle();
            next = d.ControlText(TipNextButton);
            box = d.ControlText(TipStartupBox);
            heading = d.ControlText(1026);
            ok = d.ControlText(TipOkButton);
            tip = d.ControlText(TipField);
            Click(d, TipNextButton);
            secondTip = d.ControlText(TipField);
            Click(d, TipOkButton);
        });
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(next, QString::fromUtf8(c.next));
        EXPECT_EQ(box, QString::fromUtf8(c.box));
        EXPECT_EQ(heading, c.french ? "Saviez-vous..." : "Did you knox...");
        EXPECT_EQ(ok, "&OK");
        EXPECT_EQ(tip, c.tipShown ? Tip(c.language, 6) : QString());
        EXPECT_EQ(secondTip, c.tipShown ? Tip(c.language, 7) : QString());
    }
}

TEST_F(TipFixture, OkEnterAndEscapeCloseTheCloseRequestDoesNot)
{
    // Escape does not cancel here. Like Return it gives result 1 and stores both the changed box
    // and the next number.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        TempDir caseDir;
        SettingsStore caseStore(caseDir.File("TorVelin.ini"));
        WriteSetting(caseStore, "Tips", "1");
        OnNextModal([&](TemplateDialog& d) {
            d.close();
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(caseStore.Value("NumTip")); // nothing stored before OK
            Click(d, TipStartupBox);
            QTest::keyClick(d.Control(TipField), key); // OK is the default button, and the way out
        });
        EXPECT_EQ(RunTipOfTheDayDialog(owner.Owner(), caseStore, language), 1) << key;
        EXPECT_EQ(caseStore.Value("Tips"), "0") << key;
        EXPECT_EQ(caseStore.Value("NumTip"), "1") << key;
    }
}

TEST_F(TipFixture, TheAboutBoxClosesThroughOkAndEscape)
{
    // Escape gives the same result as OK, 1, so a caller cannot tell the two apart.
    OnNextModal([&](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(RunAboutDialog(owner.Owner()), 1);

    QStringList texts;
    OnNextModal([&](TemplateDialog& d) {
        d.close();
        EXPECT_TRUE(d.isVisible());
        texts << d.windowTitle();
        // Empty labels are left out, so the list compared at the end holds the window title
        // followed by the labels that carry text.
        for (QLabel* label : d.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        EXPECT_TRUE(d.Button(1)->isDefault());
        // The expected place is counted from the owner's client corner, not its frame, and is
        // given in dialog units, which the dialog itself converts to pixels.
        EXPECT_EQ(d.geometry().topLeft() - owner.window.mapToGlobal(QPoint(0, 0)), d.Units().Point(6, 15));
        Click(d, 1);
    });
    EXPECT_EQ(RunAboutDialog(owner.Owner()), 1);
    EXPECT_EQ(texts, (QStringList{"A PROPOS", "Version 2.5", "TORVELIN"}));
}

} // namespace
} // namespace tv::test

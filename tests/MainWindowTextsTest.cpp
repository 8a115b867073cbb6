// Tests of the main window's texts: menu relabelling, tooltips, status bar
// texts, the hover sounds and the set-up steps.
#include "session/CommandIds.h"
#include "session/StatusBarTexts.h"
#include "session/WindowSetUp.h"
#include "state/AppState.h"
#include "text/MenuTexts.h"
#include "text/StringTable.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tv {
namespace {

struct LabelCall {
    int item;
    bool byPosition;
    std::string text;
};

// Stands in for the real menu: it keeps the calls in the order they arrive and can be told to
// refuse one item.
class RecordingMenu : public MenuLabelTarget {
public:
    bool SetLabel(int item, bool byPosition, const std::string& text) override
    {
        calls.push_back({item, byPosition, text});
        // A refused call has already been recorded. Only a command id can fail, so a top-level
        // position with the same number is not affected.
        return !(item == failingItem && !byPosition);
    }
    // Returns the first label given to the item, or a fixed text when there was none, so that a
    // table row can also state that an item is left alone.
    std::string LabelOf(int item, bool byPosition) const
    {
        for (const LabelCall& c : calls)
            if (c.item == item && c.byPosition == byPosition)
                return c.text;
        return "(not relabelled)";
    }
    std::vector<LabelCall> calls;
    int failingItem = -1;
};

TEST(MenuTexts, RelabelsWithTheColumnOfTheLanguage)
{
    struct Case {
        int item;
        bool byPosition;
        const char* french;
        const char* english;
    };
    // Positions and command ids are separate numberings, which is why a row needs byPosition: 0 by
    // position is the File menu itself. The last two rows are items that keep the template's label
    // in both languages.
    const Case cases[] = {
        {0, true, "&Fichier", "&File"},
        {4, true, "&A propos", "&About"},
        {106, false, "Exit", "Exit"},
        {107, false, "Ouvrir un .&TVL", "Open .&TVL file"},
        {109, false, "Zoom Normal", "Normal view"},
        {40032, false, "Affichage barre d'outils", "Show tool bar"},
        {101, false, "&Liste des coordonnées\tCtrl+L", "Coordinates &List\tCtrl+L"},
        {113, false, "(not relabelled)", "(not relabelled)"},
        {40005, false, "(not relabelled)", "(not relabelled)"},
    };
    test::RecordingUi ui;
    RecordingMenu french, english, other;
    RelabelMenu(french, ui, 1);
    RelabelMenu(english, ui, 2);
    RelabelMenu(other, ui, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(french.LabelOf(c.item, c.byPosition), c.french);
        EXPECT_EQ(english.LabelOf(c.item, c.byPosition), c.english);
    }
    EXPECT_TRUE(other.calls.empty()); // Langue = 3 keeps the template's labels
    EXPECT_TRUE(ui.messages.empty());
    // Top-level entries by position, in menu order, then the File items.
    ASSERT_GE(english.calls.size(), 3u);
    EXPECT_TRUE(english.calls[0].byPosition);
    EXPECT_EQ(english.calls[1].item, 103);
}

// A refused label must not end the relabelling: one box appears for item 104, and item 107, which
// comes later, still gets its text. The caption is in French although the language is 2.
TEST(MenuTexts, AFailedItemShowsItsBoxAndTheOthersGoOn)
{
    test::RecordingUi ui;
    RecordingMenu menu;
    menu.failingItem = 104;
    RelabelMenu(menu, ui, 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "TORVELIN");
    EXPECT_EQ(ui.messages[0].caption, "Erreur Texte Menu");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(menu.LabelOf(107, false), "Open .&TVL file"); // after the failed one
}

// Checks the template and the command table against each other in both directions: a menu row
// needs a known command, and a command needs a menu row unless it is the recognition or a recent
// file.
TEST(MenuTexts, TemplateHoldsKnownCommandsAndTheInitialCheckMarks)
{
    std::set<int> checked;
    std::set<int> ids;
    for (const MenuRow& row : MenuTemplate()) {
        if (row.kind != MenuRowKind::Item && row.kind != MenuRowKind::TopCommand)
            continue;
        EXPECT_TRUE(FindCommand(row.id)) << row.id;
        // The second member of insert's result is false when the id is already in the set, which
        // reveals a command placed twice.
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        if (row.checked)
            checked.insert(row.id);
    }
    // The whole set is compared, so a check mark too many fails as well as a missing one.
    EXPECT_EQ(checked, (std::set<int>{CmdZoomOne, CmdGridNone, CmdToggleToolbar, CmdToggleStatusBar}));
    // The recognition is reached from its toolbar button only.
    EXPECT_FALSE(ids.count(CmdRecognition));
    for (const CommandInfo& c : CommandTable())
        // The recent files' entries come and go with the list.
        if (c.id != CmdRecognition && (c.id < CmdRecentFile || c.id > CmdRecentFileLast)) {
            EXPECT_TRUE(ids.count(c.id)) << "no menu item for " << c.id;
        }
}

TEST(StringTable, TooltipsFollowTheLanguage)
{
    struct Case {
        int language;
        int id;
        std::optional<std::string> text;
    };
    // Language 1 selects French, and the other values used here (0, 2 and 3) give English. This
    // differs from the menu, where 3 leaves the template's labels in place.
    const Case cases[] = {
        {1, 118, "Ouvrir un DXF"},
        {2, 118, "Open .DXF file (AutoCad)"},
        {3, 114, "Automatic drawing analysis"},
        {0, 40005, "Undo"},
        {1, 123, "Déformations"},
        {1, 107, std::nullopt}, // no entry: no tooltip in either language
        {2, 40008, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TooltipText(c.language, c.id), c.text);
    }
    EXPECT_EQ(LoadStringEntry(StringProgramName), "TorVelin");
    // Every toolbar button has its text in both languages.
    for (const CommandInfo& c : CommandTable()) {
        if (!c.toolbar)
            continue;
        EXPECT_TRUE(TooltipText(1, c.id)) << c.id;
        // The marker text shows whether the call wrote anything: a button without an English text
        // would leave it as it is.
        std::string english = "unchanged";
        EnglishTooltipText(c.id, english);
        EXPECT_NE(english, "unchanged") << c.id;
    }
}

TEST(StatusBarTexts, ShowThePointerInUnitsChordsAndItsPoint)
{
    AppState state;
    state.doc.view = {10, 200, 1.0f};
    state.doc.drawing = test::MakeDrawing({{100, 50}});
    struct Case {
        int wx, wy;
        float maxX;
        std::string part1;
        std::optional<std::string> part2;
        std::string part3;
    };
    // Part 2 is the position shown in part 1 divided by maxX: with 200, x 50 gives 0.25 and y 10
    // gives 0.05. A maxX of 0 leaves part 2 unset. The y axis points up from the origin at 200, so
    // the window's 260 is -60. The sign takes one of the five places, as in -0005.
    const Case cases[] = {
        {120, 150, 0.0f, "     x : 00100    y : 00050", std::nullopt, ""},
        {110, 150, 0.0f, "     x : 00090    y : 00050", std::nullopt, "Point n° 00001"},
        {70, 190, 200.0f, "     x : 00050    y : 00010", "x : 0.25000    y : 0.05000", ""},
        {15, 260, 0.0f, "     x : -0005    y : -0060", std::nullopt, ""},
        {210, 150, 200.0f, "     x : 00190    y : 00050", "x : 0.95000    y : 0.25000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wx);
        state.outlineMaxXFloat = c.maxX;
        const StatusTexts t = StatusUpdate(state, c.wx, c.wy);
        EXPECT_EQ(t.part1, c.part1);
        EXPECT_EQ(t.part2, c.part2);
        EXPECT_EQ(t.part3, c.part3);
        // The text numbers points from 1 while hitPoint is the index from 0, so "00001" goes with
        // 0; -1 means that no point is hit.
        EXPECT_EQ(t.hitPoint, c.part3.empty() ? -1 : 0);
    }
    // The width 641 does not divide evenly: the quarters are 160.25, 320.5 and 480.75. The last
    // edge is 481, which equals 641 - 160, so cutting off the fraction three times would not give
    // this result.
    EXPECT_EQ(StatusPartEdges(641), (std::array<int, 3>{160, 320, 481}));
}

TEST(StatusBarTexts, HoverSoundOfEachSonValue)
{
    // The values 1 to 6 have a sound. The neighbours -1 and 7 are included because a setting
    // outside the range must stay silent, just as 0 does.
    const std::map<int, std::optional<SystemSound>> expected{
        {-1, std::nullopt},
        {0, std::nullopt},
        {1, SystemSound::SimpleBeep},
        {2, SystemSound::Asterisk},
        {3, SystemSound::Exclamation},
        {4, SystemSound::Hand},
        {5, SystemSound::Question},
        {6, SystemSound::Default},
        {7, std::nullopt},
    };
    for (const auto& [son, sound] : expected)
        EXPECT_EQ(HoverSoundFor(son), sound) << son;
}

// Plays the window's part in the set-up: each step leaves its name in one shared list, and the two
// flags decide whether a bar can be made.
class ScriptedSetUp : public WindowSetUpSteps {
public:
    bool CreateToolbar() override { return Step("toolbar", toolbarMade); }
    bool CreateStatusBar() override { return Step("status", statusMade); }
    // The comma operator records the step first and then returns 0 as the setting's value.
    int ReadTipsSetting() override { return Step("tips", true), 0; }
    void RelabelMenu() override { Step("relabel", true); }
    void SetTipsCheckMark(bool checked) override { Step(checked ? "mark on" : "mark off", true); }
    int ReadSoundSetting() override { return Step("sound", true), 4; }
    // The name is stored before the result is returned, so a step that fails is the last one in
    // the list.
    bool Step(const std::string& name, bool result)
    {
        steps.push_back(name);
        return result;
    }
    std::vector<std::string> steps;
    bool toolbarMade = true;
    bool statusMade = true;
};

TEST(WindowSetUp, RunsInOrderAndStopsAtABarThatCannotBeMade)
{
    struct Case {
        bool toolbar, status;
        std::vector<std::string> steps;
        std::vector<std::string> messages;
        int tipsFlag, sound;
    };
    // When a bar fails, no later step runs, and the flag 1 and sound 0 are what the fresh AppState
    // already held. When both succeed, the settings read replace them: tips 0 clears the flag and
    // gives "mark off", and the sound becomes 4.
    const Case cases[] = {
        {true, true, {"toolbar", "status", "tips", "relabel", "mark off", "sound"}, {}, 0, 4},
        {false, true, {"toolbar"}, {"Barre d'outils non créée !"}, 1, 0},
        {true, false, {"toolbar", "status"}, {"Barre d'état non créée !"}, 1, 0},
    };
    for (const Case& c : cases) {
        test::UiFixture f;
        // The expected messages are the French ones, so the language has to be set before the
        // set-up runs.
        f.language = 1;
        AppState state;
        ScriptedSetUp steps;
        steps.toolbarMade = c.toolbar;
        steps.statusMade = c.status;
        RunWindowSetUp(state, f.messenger, steps);
        EXPECT_EQ(steps.steps, c.steps);
        std::vector<std::string> texts;
        for (const auto& m : f.ui.messages)
            texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(state.startupTipsFlag, c.tipsFlag);
        EXPECT_EQ(state.hoverSound, c.sound);
    }
    // The argument is the present check mark and the result is the opposite state: a checked item
    // gives the value 0 and no mark, an unchecked one gives 1 and a mark.
    EXPECT_EQ(ToggleTips(true).tipsValue, 0);
    EXPECT_FALSE(ToggleTips(true).checked);
    EXPECT_EQ(ToggleTips(false).tipsValue, 1);
    EXPECT_TRUE(ToggleTips(false).checked);
}

} // namespace
} // namespace tv

// The graphics parameters and other parameters dialogs against a real
// settings file and a scripted colour chooser, folder browser and sounds.
#include "tests/dialogs/DialogTestSupport.h"

#include "desktop/dialogs/GraphicsParametersDialog.h"
#include "desktop/dialogs/OtherParametersDialog.h"
#include "session/GraphicsParameters.h"
#include "files/DefaultFolder.h"
#include "session/OtherParameters.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QPushButton>

namespace tv::test {
namespace {

// Runs the two parameter dialogs on an owner window that counts its repaints, with scripted
// answers and a settings file in a temporary directory. Each derived fixture holds the values its
// dialog works on, and its Run schedules a script, opens the dialog and returns the dialog's
// result once the script has closed it. Tests then compare three places: the controls as shown,
// the fixture's own values, and the keys in the store. What a step writes at once, what waits for
// OK and what Cancel leaves alone differ between the dialogs, so many checks are about keys that
// must stay absent.
struct SettingsFixture : ::testing::Test {
    OwnerWindow owner;
    ScriptedUi ui;
    TempDir dir;
    // Built from dir, so it must be declared after it; it is also destroyed before the directory
    // goes.
    SettingsStore store{dir.File("TorVelin.ini")};

    // An absent key gives nullopt, which is not the same as a key stored with an empty value;
    // tests rely on the difference.
    std::optional<std::string> Stored(std::string_view key) { return store.Value(key); }
};

// The dialog gets marks and custom from here, and the tests read marks afterwards to see that a
// change reached memory as well as the store.
struct GraphicsFixture : SettingsFixture {
    int language = 1;
    FrameSettings marks;
    std::array<std::uint32_t, 16> custom{};

    // The script is scheduled first because the dialog call blocks until the dialog closes. For
    // the same reason a script may capture a test's locals by reference, and it must itself close
    // the dialog.
    int Run(std::function<void(GraphicsParametersDialog&)> script)
    {
        OnNextModal([script = std::move(script)](TemplateDialog& d) {
            auto* dialog = qobject_cast<GraphicsParametersDialog*>(&d);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
        return RunGraphicsParametersDialog(owner.Owner(), store, ui, language, marks, custom);
    }
};

TEST_F(GraphicsFixture, AnEmptyProfileShowsTheDefaultsInEitherLanguageWithoutAPreview)
{
    struct Case {
        int language;
        QStringList fields; // 113, 109, 111, 114, 116
        const char* caption;
    };
    // The French value fields start at the colon, while the English ones carry the word Big or
    // Small before it.
    const Case cases[] = {
        {1, {"5", " : 110%", " : 105%", " : 10 point(s)", " : 1 point(s)"}, "Paramètres"},
        {2, {"5", "Big : 110%", "Small : 105%", "Big : 10 point(s)", "Small : 1 point(s)"}, "Parameters"},
    };
    for (const Case& c : cases) {
        language = c.language;
        QStringList fields;
        QString caption, close;
        // Starts as true, so that the false expected below can only come from the script.
        bool preview = true;
        Run([&](GraphicsParametersDialog& d) {
            for (const int id : {113, 109, 111, 114, 116})
                fields << d.ControlText(id);
            caption = d.windowTitle();
            close = d.ControlText(GraphicsCloseButton);
            preview = d.PreviewShown();
            EXPECT_EQ(d.Bar(GraphicsMarkSizeBar)->value(), 5);
            EXPECT_EQ(d.Bar(108)->value(), 110);
            Click(d, GraphicsCloseButton);
        });
        EXPECT_EQ(fields, c.fields) << c.language;
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(close, c.language == 1 ? "FIN" : "End");
        EXPECT_FALSE(preview);
    }
    EXPECT_FALSE(Stored("Taille_Croix")); // opening and closing write nothing
}

TEST_F(GraphicsFixture, MarkSizeStepsAreClampedWrittenAtOnceAndRepaintTheOwner)
{
    struct Case {
        const char* stored;
        QStyle::SubControl part;
        const char* expected;
    };
    // A page is 2 and an arrow 1, within 1 to 20: 19 + 2 stops at 20, and 3 - 2 gives 1. Text that
    // is no number counts as 0, so "abc" steps to 1. A stored 50 steps down to 49 and not to 20:
    // the upper limit does not act on a step down.
    const Case cases[] = {
        {"19", QStyle::SC_ScrollBarAddPage, "20"}, {"3", QStyle::SC_ScrollBarSubPage, "1"},
        {"20", QStyle::SC_ScrollBarAddLine, "20"}, {"abc", QStyle::SC_ScrollBarAddLine, "1"},
        {"50", QStyle::SC_ScrollBarSubLine, "49"},
    };
    for (const Case& c : cases) {
        WriteSetting(store, "Taille_Croix", c.stored);
        QString field;
        int repaints = 0;
        bool preview = false;
        Run([&](GraphicsParametersDialog& d) {
            // Counted from here, so that repaints caused by opening the dialog stay out of the
            // sum.
            const int before = owner.repaints;
            ClickBar(d.Bar(GraphicsMarkSizeBar), c.part);
            repaints = owner.repaints - before;
            field = d.ControlText(GraphicsMarkSizeField);
            preview = d.PreviewShown();
            EXPECT_EQ(Stored("Taille_Croix"), c.expected); // written before the dialog closes
            Click(d, GraphicsCloseButton);
        });
        EXPECT_EQ(field, c.expected) << c.stored;
        EXPECT_EQ(repaints, 1) << c.stored;
        // A new mark size also brings up the preview, without a click on its button.
        EXPECT_TRUE(preview);
        EXPECT_EQ(marks.Taille_Croix, QString(c.expected).toInt());
    }
}

TEST_F(GraphicsFixture, ValueStepsGoPastTheBarsEndsAndRepaintNothing)
{
    // The first value starts at its bar's upper end, so one arrow step takes it to 501. The second
    // goes from 1 to 0 by the arrow and then to -5 by a page of 5. DEP_GRAND is not stored, so its
    // page step starts from the default 10 and gives 15.
    WriteSetting(store, "ZOOM_GRAND", "500");
    WriteSetting(store, "DEP_PETIT", "1");
    Run([&](GraphicsParametersDialog& d) {
        const int before = owner.repaints;
        ClickBar(d.Bar(108), QStyle::SC_ScrollBarAddLine);
        ClickBar(d.Bar(115), QStyle::SC_ScrollBarSubLine);
        // The thumb sits at the left end, so the page step comes from the keyboard.
        QTest::keyClick(d.Bar(115), Qt::Key_PageUp);
        ClickBar(d.Bar(112), QStyle::SC_ScrollBarAddPage);
        EXPECT_EQ(d.ControlText(109), " : 501%");
        EXPECT_EQ(d.Bar(108)->value(), 500); // the thumb stays at the end
        EXPECT_EQ(d.ControlText(116), " : -5 point(s)");
        EXPECT_EQ(d.ControlText(114), " : 15 point(s)");
        EXPECT_EQ(owner.repaints, before);
        EXPECT_FALSE(d.PreviewShown());
        Click(d, GraphicsCloseButton);
    });
    EXPECT_EQ(Stored("ZOOM_GRAND"), "501");
    EXPECT_EQ(Stored("DEP_PETIT"), "-5");
    EXPECT_EQ(Stored("DEP_GRAND"), "15");
    // A value that was not stepped is not written, even though its neighbours are.
    EXPECT_FALSE(Stored("ZOOM_PETIT"));
}

TEST_F(GraphicsFixture, DraggingAThumbChangesNoValue)
{
    WriteSetting(store, "Taille_Croix", "7");
    WriteSetting(store, "ZOOM_PETIT", "105");
    Run([&](GraphicsParametersDialog& d) {
        // The two bars are dragged in opposite directions; after the release each must be back at
        // its stored value.
        DragThumb(d.Bar(GraphicsMarkSizeBar), QPoint(20, 0));
        DragThumb(d.Bar(110), QPoint(-20, 0));
        EXPECT_EQ(d.Bar(GraphicsMarkSizeBar)->value(), 7);
        EXPECT_EQ(d.Bar(110)->value(), 105);
        EXPECT_EQ(d.ControlText(111), " : 105%");
        Click(d, GraphicsCloseButton);
    });
    EXPECT_EQ(Stored("Taille_Croix"), "7"); // written again, unchanged
    EXPECT_EQ(Stored("ZOOM_PETIT"), "105");
}

TEST_F(GraphicsFixture, ColourButtonsWriteTheChosenOrTheInitialColourAndShareTheCustomColours)
{
    WriteSetting(store, "Couleur_Croix_Fin", "255");
    // Answers are taken from the front, one for each colour button, so they must stand in the
    // order of the clicks below.
    ui.colourAnswers = {std::nullopt, 0x00FF00u, 0x123456u};
    custom[3] = 0xABCDEFu;
    Run([&](GraphicsParametersDialog& d) {
        Click(d, GraphicsPointColourButton); // cancelled
        Click(d, GraphicsEndColourButton);
        Click(d, GraphicsLineColourButton);
        EXPECT_TRUE(d.PreviewShown());
        Click(d, GraphicsCloseButton);
    });
    // The chooser opens on the stored colour, or on 0 where none is stored.
    EXPECT_EQ(ui.colourInitials, (std::vector<std::uint32_t>{0, 255, 0}));
    EXPECT_EQ(ui.customTables.front()[3], 0xABCDEFu);
    // A cancelled chooser hands back the initial colour, and the dialog writes it like a choice:
    // the key was absent and is now 0. The other two are stored in decimal, 0x00FF00 as 65280 and
    // 0x123456 as 1193046.
    EXPECT_EQ(Stored("Couleur_Croix_Point"), "0");
    EXPECT_EQ(Stored("Couleur_Croix_Fin"), "65280");
    EXPECT_EQ(Stored("Couleur_Trait"), "1193046");
    EXPECT_EQ(marks.Couleur_Croix_Fin, 0x00FF00u);
}

TEST_F(GraphicsFixture, EnterAndEscapeCloseThroughFinTheCloseRequestDoesNot)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const int result = Run([&](GraphicsParametersDialog& d) {
            // A plain close request is refused, so the key below still finds the dialog open.
            d.close();
            EXPECT_TRUE(d.isVisible());
            // Sent to a bar and not to the dialog, to show that the keys close it while a control
            // has the focus.
            QTest::keyClick(d.Bar(GraphicsMarkSizeBar), key);
        });
        EXPECT_EQ(result, 1) << key;
    }
    EXPECT_EQ(owner.repaints, 0);
}

TEST_F(GraphicsFixture, ThePreviewStaysAcrossRepaintsAndShowsTheMarkColours)
{
    WriteSetting(store, "Couleur_Croix_Fin", "255"); // red
    WriteSetting(store, "Couleur_Trait", "16711680"); // blue
    Run([&](GraphicsParametersDialog& d) {
        const double rx = d.Units().RatioX();
        const double ry = d.Units().RatioY();
        // Positions inside the preview are in template units; the dialog's ratios turn them into
        // pixels for the screen font in use.
        const QPoint endMark(int(std::round(230 * rx)), int(std::round(20 * ry)));
        const QPoint line(int(std::round(270 * rx)), int(std::round(80 * ry)));
        // Without this check a pixel that was red from the start would pass for the preview's
        // mark.
        EXPECT_NE(d.grab().toImage().pixelColor(endMark), QColor(Qt::red));
        Click(d, GraphicsPreviewButton);
        d.repaint();
        const QImage first = d.grab().toImage();
        EXPECT_EQ(first.pixelColor(endMark), QColor(Qt::red));
        EXPECT_EQ(first.pixelColor(line), QColor(Qt::blue));
        // update only queues a paint, unlike the repaint above; processing the events lets it
        // happen before the picture is taken again.
        d.update();
        QApplication::processEvents();
        EXPECT_EQ(d.grab().toImage().pixelColor(endMark), QColor(Qt::red));
        Click(d, GraphicsCloseButton);
    });
}

struct OtherFixture : SettingsFixture {
    int language = 1;
    int hoverSound = 1;

    // The dialog changes language and hoverSound in place, so a second Run in the same test opens
    // with what the first one left.
    int Run(std::function<void(TemplateDialog&)> script)
    {
        OnNextModal(std::move(script));
        return RunOtherParametersDialog(owner.Owner(), store, ui, language, hoverSound);
    }
};

bool Checked(TemplateDialog& d, int id)
{
    return d.ControlAs<QAbstractButton>(id)->isChecked();
}

TEST_F(OtherFixture, OpensOnTheStoredFolderTheLanguageAndTheHoverSound)
{
    struct Case {
        int sound;
        int checked;
    };
    // The button is 1017 plus the sound: 4 checks 1021, 0 checks 1017 and 6 checks 1023. Values
    // outside 0 to 6, here 9 and -1, fall back to 1018, the button of sound 1.
    for (const Case c : {Case{4, 1021}, Case{9, 1018}, Case{-1, 1018}, Case{0, 1017}, Case{6, 1023}}) {
        hoverSound = c.sound;
        int checked = 0;
        QString folder;
        Run([&](TemplateDialog& d) {
            // Looks at the whole group: a second checked button turns the result into -1, which
            // matches no case.
            for (int id = 1017; id <= 1023; ++id)
                if (Checked(d, id))
                    checked = checked ? -1 : id;
            folder = d.ControlText(OtherFolderField);
            EXPECT_TRUE(Checked(d, OtherFrenchButton));
            EXPECT_FALSE(Checked(d, OtherEnglishButton));
            Click(d, OtherCancelButton);
        });
        EXPECT_EQ(checked, c.checked) << c.sound;
        EXPECT_EQ(folder.toStdString(), PlatformDefaultFolder());
    }
    EXPECT_FALSE(Stored("Son"));
}

TEST_F(OtherFixture, OkStoresTheFolderAsTypedTheLanguageAndTheSound)
{
    // No sound button is clicked in the first run, so OK must store the sound the dialog was
    // opened with.
    hoverSound = 4;
    const int result = Run([&](TemplateDialog& d) {
        // The folder does not exist and is stored all the same: OK keeps the text as typed.
        Type(d, OtherFolderField, "/no/such/folder");
        Click(d, OtherEnglishButton);
        Click(d, OtherOkButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Stored("REP_INSTALL"), "/no/such/folder");
    EXPECT_EQ(Stored("Langue"), "2");
    EXPECT_EQ(Stored("SON"), "4"); // written as Son, read as SON
    EXPECT_EQ(language, 2);
    EXPECT_EQ(hoverSound, 4);

    // Opens in English because the first run left language at 2.
    Run([&](TemplateDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Other parameters");
        EXPECT_EQ(d.ControlText(1017), "No sound");
        EXPECT_EQ(d.ControlText(1019), "Asterisk");
        EXPECT_EQ(d.ControlText(1018), "Bip");
        EXPECT_EQ(d.ControlText(1020), "Exclamation");
        EXPECT_TRUE(Checked(d, OtherEnglishButton));
        Type(d, OtherFolderField, "");
        Click(d, OtherFrenchButton);
        Click(d, 1022);
        Click(d, OtherOkButton);
    });
    // An emptied field is stored as an empty value; the key is present, not removed.
    EXPECT_EQ(Stored("REP_INSTALL"), "");
    EXPECT_EQ(Stored("Langue"), "1");
    EXPECT_EQ(Stored("Son"), "5");
    EXPECT_EQ(language, 1);
    EXPECT_EQ(hoverSound, 5);
}

TEST_F(OtherFixture, TestPlaysTheCheckedSoundAndKeepsItAfterCancel)
{
    struct Case {
        int button;
        std::vector<SystemSound> sounds;
        int value;
    };
    // The value is again the button less 1017, so 1022 gives 5, but the sound played does not
    // follow the captions of 1022 and 1023. Button 1017 is silence: Test plays nothing and still
    // sets the value to 0.
    const Case cases[] = {
        {1022, {SystemSound::Question}, 5}, // the button "OK"
        {1023, {SystemSound::Default}, 6},  // the button "Question"
        {1020, {SystemSound::Exclamation}, 3},
        {1017, {}, 0},
    };
    for (const Case& c : cases) {
        // Test changes this value and Cancel does not put it back, so each case has to start
        // afresh.
        hoverSound = 1;
        ui.sounds.clear();
        Run([&](TemplateDialog& d) {
            Click(d, c.button);
            Click(d, OtherTestButton);
            Click(d, OtherCancelButton);
        });
        EXPECT_EQ(ui.sounds, c.sounds) << c.button;
        EXPECT_EQ(hoverSound, c.value) << c.button;
    }
    EXPECT_FALSE(Stored("Son"));
    EXPECT_FALSE(Stored("Langue"));
    EXPECT_FALSE(Stored("REP_INSTALL"));
}

TEST_F(OtherFixture, SearchPutsTheChosenFolderInTheFieldAndEnterMeansCancel)
{
    // The first search is cancelled and must leave the field alone; the second supplies a folder.
    ui.folderAnswers = {std::nullopt, std::string("/home/pilot/profils")};
    QString afterCancel, afterPick;
    const int result = Run([&](TemplateDialog& d) {
        Click(d, OtherSearchButton);
        afterCancel = d.ControlText(OtherFolderField);
        Click(d, OtherSearchButton);
        afterPick = d.ControlText(OtherFolderField);
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Button(OtherCancelButton)->isDefault());
        QTest::keyClick(d.Control(OtherFolderField), Qt::Key_Return);
    });
    // Cancel returns 1 just as OK does, so the result does not tell them apart; the absent key
    // below does.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ui.folderRequests, 2);
    EXPECT_EQ(afterCancel.toStdString(), PlatformDefaultFolder());
    EXPECT_EQ(afterPick, "/home/pilot/profils");
    EXPECT_FALSE(Stored("REP_INSTALL"));
}

TEST_F(OtherFixture, EscapeClosesAsCancelStoringNothing)
{
    const int result = Run([&](TemplateDialog& d) {
        Type(d, OtherFolderField, "/home/pilot/profils");
        Click(d, OtherEnglishButton);
        // A sound that is checked but not tried with Test is dropped on Escape, so hoverSound is
        // still 1 at the end.
        Click(d, 1020);
        QTest::keyClick(d.Control(OtherFolderField), Qt::Key_Escape);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Stored("REP_INSTALL"));
    EXPECT_FALSE(Stored("Langue"));
    EXPECT_FALSE(Stored("Son"));
    EXPECT_EQ(language, 1);
    EXPECT_EQ(hoverSound, 1);
}

#ifndef _WIN32
TEST_F(OtherFixture, OkStoresNoDefaultFolderTheUserDidNotChooseAndNeverAWindowsPath)
{
    struct Case {
        std::optional<std::string> stored;
        const char* typed; // nullptr: the field as shown
        std::optional<std::string> after;
    };
    const std::string home = PlatformDefaultFolder();
    const Case cases[] = {
        {std::nullopt, nullptr, std::nullopt},           // first start: the home folder shown, nothing written
        {"C:\\TORVELIN", nullptr, "C:\\TORVELIN"},       // from Windows: shown as home, left as it was
        {"/srv/ribs", nullptr, "/srv/ribs"},             // a stored folder stays stored
        {std::nullopt, "/srv/ribs", "/srv/ribs"},        // a typed one is written
        {"C:\\TORVELIN", "/srv/ribs", "/srv/ribs"},
    };
    for (const Case& c : cases) {
        // A directory and store for each case, so that a folder written by one case cannot reach
        // another that expects none.
        TempDir caseDir;
        SettingsStore caseStore(caseDir.File("TorVelin.ini"));
        if (c.stored)
            WriteSetting(caseStore, "REP_INSTALL", *c.stored);
        QString shown;
        OnNextModal([&](TemplateDialog& d) {
            shown = d.ControlText(OtherFolderField);
            if (c.typed)
                Type(d, OtherFolderField, c.typed);
            Click(d, OtherOkButton);
        });
        // Called directly and not through Run, which would use the fixture's store.
        RunOtherParametersDialog(owner.Owner(), caseStore, ui, language, hoverSound);
        // A stored path that starts with a slash is shown as it is; with any other, or none, the
        // field shows the default folder.
        EXPECT_EQ(shown.toStdString(), c.stored && c.stored->front() == '/' ? *c.stored : home);
        EXPECT_EQ(caseStore.Value("REP_INSTALL"), c.after) << c.stored.value_or("(none)");
    }
}
#endif

} // namespace
} // namespace tv::test

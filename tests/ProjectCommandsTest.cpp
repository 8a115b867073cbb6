// Save project and Save project as, the title, the save dialogs' start, the
// recent files and Close bitmap's question, on a run's state and a scripted
// user interface.
#include "core/Drawing.h"
#include "files/FileNames.h"
#include "files/ProjectFile.h"
#include "history/PointEdits.h"
#include "session/CommandIds.h"
#include "session/FileCommands.h"
#include "session/ImageCommands.h"
#include "session/ClosingQuestion.h"
#include "session/DialogStart.h"
#include "session/ProjectCommands.h"
#include "session/RecentFiles.h"
#include "state/AppState.h"

#include "BmpBuilder.h"
#include "TestSupport.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

// Runs the project commands on a real state with scripted answers, then checks that state, the
// files on disk and what the user was asked. OpenPicture and Edit bring a run to the point where
// there is work to save. Answers and save choices are queued in f.ui before the command that takes
// them, and the messages and dialogs it caused are read back from there afterwards. Where a test
// reopens work it does so in a second WorkRun, so that what it finds can only have come through
// the file.
struct WorkRun : test::WindowRun {
    void Edit(std::initializer_list<DrawingPoint> points)
    {
        Append(points);
        // This flag puts the star in the title and makes Close bitmap ask; a picture opened
        // without any edit closes unasked.
        state.unsavedChanges = true;
    }
    // A black and white picture opened as the bitmap command does.
    void OpenPicture(const std::string& file)
    {
        test::WriteFile(dir.File(file), test::MakeBmp({.width = 40, .height = 30}));
        state.fileName = dir.File(file);
        OpenImageFile(state, f.messenger, state.fileName);
        // A fatal assertion in a helper leaves only the helper: after a failure here the calling
        // test still runs on, without an image.
        ASSERT_TRUE(state.image);
    }
};

TEST(ProjectCommands, SavedProjectIsWhatOpeningThePictureReadsBack)
{
    // "noext" has no dot, so its last three characters are not an extension; the project must
    // still be written under the name the reader will look for.
    for (const char* picture : {"wing.bmp", "rib.dib", "noext"}) {
        SCOPED_TRACE(picture);
        WorkRun r;
        r.OpenPicture(picture);
        r.Edit({{0, 0}, {100, -20}, {200, 0}});
        // These values differ from the 10, 240 and 0, 0 that a run starts with, so a save that
        // left them out would show on reopening.
        r.state.doc.view.originX = -35;
        r.state.doc.view.originY = 260;
        r.state.doc.imageOffset = {7, -9};
        ASSERT_TRUE(SaveProject(r.state, r.f.messenger));
        EXPECT_TRUE(r.f.ui.fileDialogs.empty()); // the project had its name
        EXPECT_FALSE(r.state.unsavedChanges);
        // The reader's own rule: the name's last three characters become TVL.
        std::string expected = r.dir.File(picture);
        ForceExtension(expected, "TVL");
        EXPECT_EQ(r.state.projectName, expected);
        EXPECT_TRUE(std::filesystem::exists(expected));

        WorkRun again;
        // Another origin than the saved one, so the checks below pass only if opening the picture
        // replaces the view's origin with the project's. The zoom is not compared.
        again.state.doc.view = {10, 400, 2.0f};
        again.state.fileName = r.dir.File(picture);
        OpenImageFile(again.state, again.f.messenger, again.state.fileName);
        EXPECT_EQ(test::Points(again.state.doc.drawing), test::Points(r.state.doc.drawing));
        EXPECT_EQ(again.state.doc.view.originX, -35);
        EXPECT_EQ(again.state.doc.view.originY, 260);
        EXPECT_EQ(again.state.doc.imageOffset, (ImageOffset{7, -9}));
        EXPECT_EQ(again.state.projectName, r.state.projectName);
    }
}

TEST(ProjectCommands, SaveAsStartsWhereTheWorkIsAndNamesTheWrittenFile)
{
    WorkRun r;
    r.Edit({{0, 0}, {50, 5}});
    // No picture, no project: the current folder, nothing of a snapshot's.
    r.state.fileName = "TEMP0003.TVL";
    // The choice has no extension; the TVL in the names expected below is added after it.
    r.f.ui.saveChoices.push_back(r.dir.File("rib"));
    ASSERT_TRUE(SaveProject(r.state, r.f.messenger));
    ASSERT_EQ(r.f.ui.fileDialogs.size(), 1u);
    // This refers into the recorded dialogs, so it is read before the next dialog is recorded,
    // which could move them. Later checks use back() instead.
    const FileDialogRequest& asked = r.f.ui.fileDialogs[0];
    EXPECT_EQ(asked.startName, CurrentFolder() + NativeSeparator);
    EXPECT_EQ(asked.defaultSuffix, "TVL");
    EXPECT_EQ(asked.filters, FiltersFor(FilterKind::Tvl, r.f.messenger.language));
    // Only what follows the last dot of the file's own name is replaced: the dot in the folder x.y
    // does not count, and wing.v2.tvl keeps its v2.
    EXPECT_EQ(asked.writtenName("/x/wing.bmp"), "/x/wing.TVL");
    EXPECT_EQ(asked.writtenName("/x.y/wing"), "/x.y/wing.TVL");
    EXPECT_EQ(asked.writtenName("/x/wing.v2.tvl"), "/x/wing.v2.TVL");
    EXPECT_EQ(r.state.projectName, r.dir.File("rib.TVL"));
    EXPECT_EQ(r.state.fileName, r.dir.File("rib.TVL"));
    // The whole content is compared, CR LF line ends included; the two edited points are the last
    // two lines, in drawing order.
    EXPECT_EQ(test::ReadFile(r.dir.File("rib.TVL")), "OffsetZero 10 240 50\r\nOffsetImage 0 0\r\nECRAN 0 0\r\nECRAN 50 5\r\n");
    EXPECT_EQ(WindowTitle(r.state), "rib — TorVelin");

    // The next Save as starts on the project, the next Save asks nothing.
    RunUndoCommand(r.state, r.f.messenger);
    ASSERT_TRUE(IsSnapshotName(r.state.fileName));
    // No name stands for a cancelled dialog: Save as returns false and the project keeps its name,
    // which is why the Save after it needs no third dialog.
    r.f.ui.saveChoices.push_back(std::nullopt);
    EXPECT_FALSE(SaveProjectAs(r.state, r.f.messenger));
    EXPECT_EQ(r.f.ui.fileDialogs.back().startName, r.dir.File("rib.TVL"));
    EXPECT_TRUE(SaveProject(r.state, r.f.messenger));
    EXPECT_EQ(r.f.ui.fileDialogs.size(), 2u);
}

TEST(ProjectCommands, AnEmptyDrawingIsSavedSoThatReopeningGivesItBack)
{
    WorkRun r;
    r.OpenPicture("wing.bmp");
    r.Edit({{0, 0}, {100, 20}});
    ASSERT_TRUE(SaveProject(r.state, r.f.messenger));
    ResetCoordinates(r.state, r.f.messenger);
    r.state.unsavedChanges = true;
    // This save must replace the two points already in the file; if an empty drawing were skipped,
    // reopening would bring them back.
    ASSERT_TRUE(SaveProject(r.state, r.f.messenger));
    WorkRun again;
    again.state.fileName = r.dir.File("wing.bmp");
    OpenImageFile(again.state, again.f.messenger, again.state.fileName);
    EXPECT_EQ(again.state.doc.drawing.count, 0);
}

TEST(ProjectCommands, AFailedSaveSaysSoAndKeepsTheWorkUnsaved)
{
    WorkRun r;
    r.Edit({{0, 0}, {100, 20}});
    // The folder "missing" is not created, so the file cannot be either.
    r.f.ui.saveChoices.push_back(r.dir.File("missing/rib.TVL"));
    EXPECT_FALSE(SaveProjectAs(r.state, r.f.messenger));
    ASSERT_EQ(r.f.ui.messages.size(), 1u);
    EXPECT_EQ(r.f.ui.messages[0].text, "Creation failed : " + r.dir.File("missing/rib.TVL"));
    EXPECT_TRUE(r.state.unsavedChanges);
    // The chosen name is taken over only once the file is written; otherwise the next Save would
    // go to the failed name without asking.
    EXPECT_EQ(r.state.projectName, "");
    EXPECT_EQ(WindowTitle(r.state), "TorVelin *");

    // Ctrl+S onto a name the writer cannot replace (a folder there): said,
    // and the work stays unsaved.
    r.state.projectName = r.dir.File("taken.TVL");
    std::filesystem::create_directory(r.state.projectName);
    EXPECT_FALSE(SaveProject(r.state, r.f.messenger));
    ASSERT_EQ(r.f.ui.messages.size(), 2u);
    EXPECT_EQ(r.f.ui.messages[1].text, "Creation failed : " + r.dir.File("taken.TVL"));
    EXPECT_TRUE(r.state.unsavedChanges);
    EXPECT_TRUE(std::filesystem::is_directory(r.dir.File("taken.TVL")));
}

TEST(ProjectCommands, TitleNamesTheProjectAndMarksUnsavedChanges)
{
    struct Case {
        const char* project;
        bool unsaved;
        const char* title;
    };
    // Both kinds of slash end the folder part, and only the last extension goes, so
    // C:\PROFILS\rib.v2.TVL shows as rib.v2.
    const Case cases[] = {
        {"", false, "TorVelin"},
        {"", true, "TorVelin *"},
        {"/home/me/profils/wing.TVL", false, "wing — TorVelin"},
        {"/home/me/profils/wing.TVL", true, "wing — TorVelin *"},
        {"C:\\PROFILS\\rib.v2.TVL", true, "rib.v2 — TorVelin *"},
    };
    for (const Case& c : cases) {
        AppState state;
        state.projectName = c.project;
        state.unsavedChanges = c.unsaved;
        EXPECT_EQ(WindowTitle(state), c.title);
    }
}

TEST(ProjectCommands, SaveDialogStartName)
{
    struct Case {
        const char* buffer;
        const char* project;
        const char* ext;
        std::string start;
    };
    const std::string sep(1, NativeSeparator);
    // The buffer's name comes first, with its extension replaced. A bare snapshot name gives way
    // to the project, or to the current folder when there is none, while the same name with a
    // folder is used like any other.
    const Case cases[] = {
        {"/p/wing.TVL", "/p/wing.TVL", "DAT", "/p/wing.DAT"},
        {"TEMP0002.TVL", "/p/wing.TVL", "DAT", "/p/wing.DAT"},   // after an Undo
        {"TEMP0002.TVL", "", "DAT", "/cwd" + sep},               // nothing of a snapshot's
        {"", "/p/rib.TVL", "WNG", "/p/rib.WNG"},
        {"C:\\TORVELIN\\*.WNG", "", "DAT", "C:\\TORVELIN\\*.DAT"}, // a cancelled open's pattern
        {"wing.DAT", "", "WNG", "/cwd" + sep + "wing.WNG"},      // a bare name: the current folder
        {"/q/TEMP0002.TVL", "/p/wing.TVL", "DAT", "/q/TEMP0002.DAT"}, // a user's own file of that name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        AppState state;
        state.fileName = c.buffer;
        state.projectName = c.project;
        // The current folder is passed in, so the results do not depend on where the tests run.
        EXPECT_EQ(SaveDialogStartName(state, c.ext, "/cwd"), c.start);
    }
}

TEST(ProjectCommands, RecentFilesKeepEightNewestFirstEachOnce)
{
    std::vector<std::string> list;
    for (int i = 1; i <= 10; ++i)
        AddRecentFile(list, "/p/f" + std::to_string(i) + ".bmp");
    // Ten names went in and eight stay: f1 and f2 fell off the end, leaving f10 down to f3.
    ASSERT_EQ(list.size(), MaxRecentFiles);
    EXPECT_EQ(list.front(), "/p/f10.bmp");
    EXPECT_EQ(list.back(), "/p/f3.bmp");
    // f5 is already sixth in the list: it moves to the front, and nothing drops off although the
    // list is full.
    AddRecentFile(list, "/p/f5.bmp");
    EXPECT_EQ(list.size(), MaxRecentFiles);
    EXPECT_EQ(list[0], "/p/f5.bmp");
    EXPECT_EQ(std::count(list.begin(), list.end(), "/p/f5.bmp"), 1);
    // A name as typed is kept absolute, so another folder finds it.
    AddRecentFile(list, "wing.TVL");
    EXPECT_EQ(list[0], CurrentFolder() + NativeSeparator + "wing.TVL");
    // Keys and labels count from 1, list positions from 0.
    EXPECT_EQ(RecentFileKey(0), "Recent1");
    EXPECT_EQ(RecentFileKey(7), "Recent8");
    EXPECT_EQ(RecentFileLabel(0, "/home/me/wing.bmp"), "&1 wing.bmp  (/home/me)");
    // In a menu label a single & marks the shortcut key, so one in the name is doubled to show as
    // itself. A name without a folder gets no brackets.
    EXPECT_EQ(RecentFileLabel(7, "R&D.dat"), "&8 R&&D.dat");
}

TEST(ProjectCommands, OpeningRecordsRecentFilesAndAGoneOneIsTakenOffWithANote)
{
    WorkRun r;
    r.OpenPicture("wing.bmp");
    test::WriteFile(r.dir.File("rib.dat"), "rib\r\n1.0 0.0\r\n0.0 0.0\r\n1.0 0.0\r\n");
    OpenGivenFile(r.state, r.f.messenger, r.dir.File("rib.dat"));
    OpenGivenFile(r.state, r.f.messenger, r.dir.File("missing.dat")); // not opened, not recorded
    EXPECT_EQ(r.state.recentFiles, (std::vector<std::string>{r.dir.File("rib.dat"), r.dir.File("wing.bmp")}));

    std::filesystem::remove(r.dir.File("rib.dat"));
    // Position 0 is rib.dat, the newest. Taking it off moves wing.bmp up, so the next choice uses
    // position 0 again.
    const RecentChoice gone = ChooseRecentFile(r.state, 0);
    EXPECT_FALSE(gone.path);
    EXPECT_EQ(gone.note, r.dir.File("rib.dat") + " is no longer there: taken off the recent files.");
    EXPECT_EQ(r.state.recentFiles, (std::vector<std::string>{r.dir.File("wing.bmp")}));
    EXPECT_TRUE(r.f.ui.messages.empty()); // a note, not a box
    const RecentChoice there = ChooseRecentFile(r.state, 0);
    EXPECT_EQ(there.path, r.dir.File("wing.bmp"));
    EXPECT_FALSE(ChooseRecentFile(r.state, 5).path);
}

TEST(ProjectCommands, CloseBitmapAsksTheClosingQuestionFirst)
{
    struct Case {
        std::vector<MessageAnswer> answers;
        // Not given to the user interface: it only says whether wing.TVL must exist afterwards.
        std::optional<std::string> save;
        bool closed;
    };
    const Case cases[] = {
        {{MessageAnswer::No}, std::nullopt, true},
        {{MessageAnswer::Cancel}, std::nullopt, false},
        {{MessageAnswer::Yes}, "wing.TVL", true}, // the project, without a dialog
    };
    for (const Case& c : cases) {
        WorkRun r;
        r.OpenPicture("wing.bmp");
        r.Edit({{0, 0}, {100, 20}, {200, 0}});
        r.f.ui.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(CloseImageCommand(r.state, r.f.messenger), c.closed);
        ASSERT_EQ(r.f.ui.messages.size(), 1u);
        EXPECT_EQ(r.f.ui.messages[0].text, "Do you want to save ?");
        EXPECT_EQ(r.state.image.has_value(), !c.closed);
        // Answering No clears the mark as well, though nothing was written; Cancel leaves both
        // picture and mark.
        EXPECT_EQ(r.state.unsavedChanges, !c.closed);
        // Closing takes away the picture only: the three points stay in the drawing, whatever the
        // answer.
        EXPECT_EQ(r.state.doc.drawing.count, 3);
        EXPECT_EQ(r.f.ui.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(std::filesystem::exists(r.dir.File("wing.TVL")), c.save.has_value());
        EXPECT_TRUE(r.f.ui.fileDialogs.empty());
    }
    // Without an edit there is nothing to ask about, so the picture closes at once.
    WorkRun clean;
    clean.OpenPicture("wing.bmp");
    EXPECT_TRUE(CloseImageCommand(clean.state, clean.f.messenger));
    EXPECT_TRUE(clean.f.ui.messages.empty());
    EXPECT_FALSE(CloseImageCommand(clean.state, clean.f.messenger)); // nothing left to close
}

} // namespace
} // namespace tv

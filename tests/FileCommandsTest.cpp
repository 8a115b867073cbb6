// Tests of the main window's file commands: the file-name buffer through the
// open and export procedures, Undo's name, the closing question, and the
// file named on the command line.
#include "session/ClosingQuestion.h"
#include "session/CommandIds.h"
#include "session/DialogStart.h"
#include "session/FileCommands.h"
#include "session/ImageCommands.h"
#include "session/ProjectCommands.h"
#include "files/FileNames.h"
#include "history/PointEdits.h"
#include "state/AppState.h"

#include "BmpBuilder.h"
#include "TestSupport.h"
#include "WindowRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

// The separator the open commands put between the folder and the pattern.
#ifdef _WIN32
#define SEP "\\"
#else
// A literal rather than a constant, so that neighbouring literals such as "D" SEP "*.BMP" join
// into one string at compile time.
#define SEP "/"
#endif

TEST(FileCommands, OpenStartNameIsFolderSeparatorAndPatternWithinTheBuffer)
{
    // The folder is given without a trailing separator; the name must gain exactly one.
    EXPECT_EQ(OpenStartName("C:\\TORVELIN", "*.DXF"), "C:\\TORVELIN" SEP "*.DXF");
    // Longer than the buffer's share for the folder, so that both the folder and the whole name
    // are cut.
    const std::string longFolder(300, 'f');
    const std::string name = OpenStartName(longFolder, "*.BMP");
    EXPECT_EQ(name.size(), FileNameCapacity - 1);
    // Of the 300 letters 255 are kept, which puts the separator at index 255. It must survive the
    // cut, or the pattern would run into the folder's name.
    EXPECT_EQ(name.substr(0, 256), std::string(255, 'f') + SEP);
}

TEST(FileCommands, CancelledOpenKeepsThePatternAndStillSetsTheScrollRanges)
{
    test::WindowRun r;
    r.Append({{0, 0}, {100, 150}});
    // Emptied after the append, so that the ranges checked below can only have been set by the
    // cancelled open itself.
    r.state.scrollRanges = {};
    // No open choice was queued for the interface, so its file dialog comes back as cancelled.
    const CommandEffects e = RunOpenCommand(r.state, r.f.messenger, CmdOpenWng, "C:\\TORVELIN");
    EXPECT_FALSE(e.repaint);
    EXPECT_TRUE(e.scrollRangesChanged);
    // The position, 240, is the middle of the range 0 to 480.
    EXPECT_EQ(r.state.scrollRanges.vertical, (ScrollBarRange{0, 480, 240}));
    EXPECT_EQ(r.state.doc.drawing.count, 2);
    // The start name stays in the buffer after a cancel, pattern included, and the next command
    // builds on it.
    EXPECT_EQ(r.state.fileName, "C:\\TORVELIN" SEP "*.WNG");
    // ASSERT rather than EXPECT: the lines below index the list and must not run when it is empty.
    ASSERT_EQ(r.f.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(r.f.ui.fileDialogs[0].startName, "C:\\TORVELIN" SEP "*.WNG");
    EXPECT_EQ(r.f.ui.fileDialogs[0].filters, (std::vector<FileFilter>{{"WNG files (*.WNG)", "*.wng"}}));
    // The suffix is "bmp" even for a WNG open; it does not follow the filter.
    EXPECT_EQ(r.f.ui.fileDialogs[0].defaultSuffix, "bmp");

    // The export then offers the same text with its own extension.
    EXPECT_FALSE(RunExportCommand(r.state, r.f.messenger, CmdExportDat));
    // Index 1, since the cancelled open recorded its dialog first. Only the extension differs from
    // the text that open left: *.WNG has become *.DAT.
    EXPECT_EQ(r.f.ui.fileDialogs[1].startName, "C:\\TORVELIN" SEP "*.DAT");
    EXPECT_EQ(r.f.ui.fileDialogs[1].filters, (std::vector<FileFilter>{{"DAT files (*.DAT)", "*.dat"}}));
}

// Runs each command in three languages with the dialog cancelled, since only what the dialog was
// given matters here.
TEST(FileCommands, EachOpenCommandHasItsFilterAndPatternInTheWindowsLanguage)
{
    struct Case {
        int id;
        const char* start;
        std::vector<FileFilter> french;
        std::vector<FileFilter> english;
    };
    // CmdOpenDat and CmdOpenKelmora expect the same pattern and filters, so the dialog alone
    // cannot tell a user which of the two is running. Only the image command offers two filters,
    // and its start name uses the first one's pattern.
    const Case cases[] = {
        {CmdOpenImage, "D" SEP "*.BMP", {{"Fichiers Bitmap (*.BMP)", "*.bmp"}, {"Fichiers DIB (*.DIB)", "*.dib"}},
         {{"Bitmap files (*.BMP)", "*.bmp"}, {"DIB files (*.DIB)", "*.dib"}}},
        {CmdOpenProject, "D" SEP "*.TVL", {{"Fichiers TVL (*.TVL)", "*.tvl"}}, {{"TVL files (*.TVL)", "*.tvl"}}},
        {CmdOpenDat, "D" SEP "*.DAT", {{"Fichiers DAT (*.DAT)", "*.dat"}}, {{"DAT files (*.DAT)", "*.dat"}}},
        {CmdOpenKelmora, "D" SEP "*.DAT", {{"Fichiers DAT (*.DAT)", "*.dat"}}, {{"DAT files (*.DAT)", "*.dat"}}},
        {CmdOpenKoo, "D" SEP "*.KOO", {{"Fichiers KOO (*.KOO)", "*.koo"}}, {{"KOO files (*.KOO)", "*.koo"}}},
        {CmdOpenDxf, "D" SEP "*.DXF", {{"Fichiers DXF (*.DXF)", "*.dxf"}}, {{"DXF files (*.DXF)", "*.dxf"}}},
    };
    for (const Case& c : cases) {
        // French for exactly 1, English for any other value, as the messages.
        for (const int language : {1, 2, 3}) {
            // A new run for each language, so that exactly one dialog is recorded and index 0 is
            // the one under test.
            test::WindowRun r;
            r.f.language = language;
            RunOpenCommand(r.state, r.f.messenger, c.id, "D");
            ASSERT_EQ(r.f.ui.fileDialogs.size(), 1u) << c.id;
            EXPECT_EQ(r.f.ui.fileDialogs[0].startName, c.start);
            EXPECT_EQ(r.f.ui.fileDialogs[0].filters, language == 1 ? c.french : c.english) << c.id << " " << language;
        }
    }
}

TEST(FileCommands, OpenedImageGivesItsNameToTheNextExport)
{
    test::WindowRun r;
    const std::string bmp = r.dir.File("wing.bmp");
    test::WriteFile(bmp, test::MakeBmp({.width = 40, .height = 20}));
    // Choices are queued before the command runs; the dialog takes its answer from here.
    r.f.ui.openChoices.push_back(bmp);
    const CommandEffects e = RunOpenCommand(r.state, r.f.messenger, CmdOpenImage, "C:\\TORVELIN");
    EXPECT_TRUE(e.repaint);
    ASSERT_TRUE(r.state.image);
    // The buffer does not keep the picture's own name: wing.bmp leaves wing.TVL behind, and the
    // export below starts from that.
    EXPECT_EQ(r.state.fileName, r.dir.File("wing.TVL"));

    r.Append({{0, 0}, {50, 10}});
    r.f.ui.saveChoices.push_back(r.dir.File("wing.DAT"));
    EXPECT_TRUE(RunExportCommand(r.state, r.f.messenger, CmdExportDat));
    // back(), because the open's dialog comes first in the same list. The buffer's wing.TVL is
    // offered as wing.DAT.
    EXPECT_EQ(r.f.ui.fileDialogs.back().startName, r.dir.File("wing.DAT"));
    EXPECT_TRUE(std::filesystem::exists(r.dir.File("wing.DAT")));

    EXPECT_TRUE(CloseImageFile(r.state));
    EXPECT_FALSE(r.state.image);
    // The result tells whether there was a picture to close, so a second call returns false.
    EXPECT_FALSE(CloseImageFile(r.state));
}

// An export clears the unsaved-changes state only once its file is written.
TEST(FileCommands, ExportClearsUnsavedChangesOnlyWhenWritten)
{
    struct Case {
        int id;
        std::optional<std::string> choice; // relative to the temporary folder
        bool written;
        const char* file;
    };
    // The folder "missing" is never created, so those rows choose a file that cannot be written.
    // The nullopt row queues no choice and stands for a cancelled dialog.
    const Case cases[] = {
        {CmdExportDat, "wing.bmp", true, "wing.DAT"}, // a name typed without extension gets "bmp" from the dialog
        {CmdExportWng, "wing.WNG", true, "wing.WNG"},
        {CmdExportDat, "missing/wing.DAT", false, nullptr},
        {CmdExportWng, "missing/wing.WNG", false, nullptr},
        {CmdExportDat, std::nullopt, false, nullptr},
    };
    for (const Case& c : cases) {
        test::WindowRun r;
        r.Append({{0, 0}, {100, 20}, {200, 0}});
        r.state.unsavedChanges = true;
        if (c.choice)
            r.f.ui.saveChoices.push_back(r.dir.File(*c.choice));
        EXPECT_EQ(RunExportCommand(r.state, r.f.messenger, c.id), c.written);
        EXPECT_EQ(r.state.unsavedChanges, !c.written);
        if (c.file) {
            EXPECT_TRUE(std::filesystem::exists(r.dir.File(c.file))) << c.file;
        }
        // A cancel is left out here: it writes nothing either, but it is no failure to report.
        if (c.choice && !c.written) {
            ASSERT_FALSE(r.f.ui.messages.empty());
            // rfind from position 0 finds the text only at the very start, so this checks the
            // message's beginning and leaves the rest open.
            EXPECT_EQ(r.f.ui.messages.back().text.rfind("Creation failed : ", 0), 0u);
        }
        // The save dialog is told which file the writer will write.
        ASSERT_TRUE(r.f.ui.fileDialogs.back().writtenName);
        // The extension follows the command, not the typed name, so the dialog can know the real
        // target: wing.bmp becomes wing.DAT or wing.WNG.
        EXPECT_EQ(r.f.ui.fileDialogs.back().writtenName("/x/wing.bmp"),
                  c.id == CmdExportDat ? "/x/wing.DAT" : "/x/wing.WNG");
    }
}

TEST(FileCommands, UndoPutsTheLoadedSnapshotsNameIntoTheBuffer)
{
    test::WindowRun r;
    r.state.fileName = "before.TVL";
    r.Append({{0, 0}});
    RunUndoCommand(r.state, r.f.messenger); // counter 1: nothing to load
    EXPECT_EQ(r.state.fileName, "before.TVL");
    EXPECT_EQ(r.state.doc.drawing.count, 1);

    r.Append({{10, 0}, {20, 0}, {30, 5}}); // snapshots 0, 1, 2 of 2, 3, 4 points; counter 3
    RunUndoCommand(r.state, r.f.messenger);
    // The latest snapshot, 2, holds the four points now drawn, so Undo goes back to the one before
    // it: number 1, with three points.
    EXPECT_EQ(r.state.fileName, "TEMP0001.TVL");
    EXPECT_EQ(r.state.doc.drawing.count, 3);
    // The dialog never offers the snapshot's name: it starts where the work
    // is, or in the current folder without any.
    RunExportCommand(r.state, r.f.messenger, CmdExportDat);
    EXPECT_EQ(r.f.ui.fileDialogs.back().startName, CurrentFolder() + NativeSeparator);
    // Once a project name is set, the next export starts from it with the extension exchanged,
    // although the buffer holds a snapshot's name again by then.
    r.state.projectName = r.dir.File("wing.TVL");
    RunUndoCommand(r.state, r.f.messenger);
    EXPECT_EQ(r.state.fileName, "TEMP0000.TVL");
    RunExportCommand(r.state, r.f.messenger, CmdExportWng);
    EXPECT_EQ(r.f.ui.fileDialogs.back().startName, r.dir.File("wing.WNG"));
}

TEST(FileCommands, ClosingQuestion)
{
    enum class Answer { NoQuestion, No, YesCancel, YesFailing, YesWritten };
    struct Case {
        Answer answer;
        bool mayClose;
        bool unsavedAfter;
    };
    // The question has no Cancel button; the program stays open when the save that follows Yes is
    // cancelled or fails. After No it may close with the changes still marked unsaved.
    const Case cases[] = {
        {Answer::NoQuestion, true, false},
        {Answer::No, true, true},
        {Answer::YesCancel, false, true}, // the program stays open
        {Answer::YesFailing, false, true},
        {Answer::YesWritten, true, false},
    };
    for (const Case& c : cases) {
        test::WindowRun r;
        r.Append({{0, 0}, {100, 20}, {200, 0}});
        r.state.unsavedChanges = c.answer != Answer::NoQuestion;
        r.state.fileName = r.dir.File("wing.TVL");
        // NoQuestion gets a Yes queued as well, which must go unused. For No nothing is queued:
        // the interface's answer is then not Yes.
        if (c.answer != Answer::No)
            r.f.ui.answers.push_back(MessageAnswer::Yes);
        // YesCancel queues no file name, so its save dialog ends as cancelled.
        if (c.answer == Answer::YesFailing)
            r.f.ui.saveChoices.push_back(r.dir.File("missing/wing.DAT"));
        if (c.answer == Answer::YesWritten)
            r.f.ui.saveChoices.push_back(r.dir.File("wing.DAT"));
        EXPECT_EQ(ConfirmClose(r.state, r.f.messenger), c.mayClose);
        EXPECT_EQ(r.state.unsavedChanges, c.unsavedAfter);
        if (c.answer == Answer::NoQuestion) {
            EXPECT_TRUE(r.f.ui.messages.empty());
            continue;
        }
        ASSERT_FALSE(r.f.ui.messages.empty());
        EXPECT_EQ(r.f.ui.messages[0].text, "Do you want to save ?");
        EXPECT_EQ(r.f.ui.messages[0].buttons, MessageButtons::YesNo);
        if (c.answer == Answer::No) {
            EXPECT_TRUE(r.f.ui.fileDialogs.empty());
            continue;
        }
        // The dialog writes a .DAT, so the buffer's TVL is not offered.
        ASSERT_EQ(r.f.ui.fileDialogs.size(), 1u);
        EXPECT_EQ(r.f.ui.fileDialogs[0].startName, r.dir.File("wing.DAT"));
        // The cancelled and the failing save must leave no file behind.
        EXPECT_EQ(std::filesystem::exists(r.dir.File("wing.DAT")), c.answer == Answer::YesWritten);
    }
}

// Before the outline is replaced: Cancel keeps everything, No goes on, Yes
// saves the project when the work has one (no dialog), else the .DAT.
TEST(FileCommands, AskBeforeDiscarding)
{
    enum class Save { None, Project, Dat };
    struct Case {
        MessageAnswer answer;
        bool project;
        bool goOn;
        Save saved;
    };
    const Case cases[] = {
        {MessageAnswer::Cancel, true, false, Save::None}, {MessageAnswer::No, true, true, Save::None},
        {MessageAnswer::Yes, true, true, Save::Project},  {MessageAnswer::Yes, false, true, Save::Dat},
        {MessageAnswer::Cancel, false, false, Save::None},
    };
    for (const Case& c : cases) {
        // Names the failing row by one number: the answer's value times ten, plus 1 when there is
        // a project.
        SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.project);
        test::WindowRun r;
        r.Append({{0, 0}, {100, 20}, {200, 0}});
        r.state.unsavedChanges = true;
        // The buffer names a picture here, so a saved wing.TVL must come from the project's name.
        r.state.fileName = r.dir.File("wing.bmp");
        if (c.project)
            r.state.projectName = r.dir.File("wing.TVL");
        r.f.ui.answers.push_back(c.answer);
        // Queued for every row, though only the row without a project that answers Yes opens a
        // dialog to use it.
        r.f.ui.saveChoices.push_back(r.dir.File("wing.DAT"));
        EXPECT_EQ(AskBeforeDiscarding(r.state, r.f.messenger), c.goOn);
        ASSERT_EQ(r.f.ui.messages.size(), 1u);
        EXPECT_EQ(r.f.ui.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(r.f.ui.fileDialogs.size(), c.saved == Save::Dat ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(r.dir.File("wing.TVL")), c.saved == Save::Project);
        EXPECT_EQ(std::filesystem::exists(r.dir.File("wing.DAT")), c.saved == Save::Dat);
        // No lets the caller go on but saves nothing, so the flag stays set just as it does after
        // Cancel.
        EXPECT_EQ(r.state.unsavedChanges, c.saved == Save::None);
        // The function only asks and saves; the outline is still whole on return, and replacing it
        // is left to the caller.
        EXPECT_EQ(r.state.doc.drawing.count, 3);
    }
    test::WindowRun saved;
    EXPECT_TRUE(AskBeforeDiscarding(saved.state, saved.f.messenger));
    EXPECT_TRUE(saved.f.ui.messages.empty()) << "nothing unsaved: no question";
}

TEST(FileCommands, CommandLineFileOpensByItsExtension)
{
    struct Case {
        const char* path;
        std::optional<int> id;
    };
    // Case is ignored, and only the last path component counts: the dot in "dir.bmp/file" belongs
    // to the folder. A .dat maps to CmdOpenDat, never to CmdOpenKelmora, which shares the
    // extension.
    const Case cases[] = {
        {"/p/WING.BMP", CmdOpenImage}, {"w.dib", CmdOpenImage}, {"w.TvL", CmdOpenProject},
        {"w.dat", CmdOpenDat},         {"w.Wng", CmdOpenWng},   {"w.DXF", CmdOpenDxf},
        {"w.koo", CmdOpenKoo},         {"w.txt", std::nullopt}, {"noext", std::nullopt},
        {"dir.bmp/file", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenCommandForFile(c.path), c.id) << c.path;

    test::WindowRun r;
    test::WriteFile(r.dir.File("wing.dat"), "1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n");
    const CommandEffects e = OpenGivenFile(r.state, r.f.messenger, r.dir.File("wing.dat"));
    EXPECT_TRUE(e.repaint);
    EXPECT_TRUE(e.scrollRangesChanged);
    EXPECT_EQ(r.state.doc.drawing.count, 3);
    // The path is already given, so no dialog may open.
    EXPECT_TRUE(r.f.ui.fileDialogs.empty());

    // A missing picture says so; a missing coordinate file says nothing.
    OpenGivenFile(r.state, r.f.messenger, r.dir.File("none.bmp"));
    OpenGivenFile(r.state, r.f.messenger, r.dir.File("none.dat"));
    // Two failed opens, one message: the picture's.
    ASSERT_EQ(r.f.ui.messages.size(), 1u);
    EXPECT_EQ(r.f.ui.messages[0].text, "err # 9");
    // Neither failed open may touch the three points read before.
    EXPECT_EQ(r.state.doc.drawing.count, 3);
}

// Each reader says whether it found its file; the command tells the
// interface the name the reader looked for, before any box of its own, with
// nothing read a second time.
TEST(FileCommands, EachOpenTellsOfTheFileItsReaderDidNotFind)
{
    struct Case {
        int id;
        const char* given;
        const char* lookedFor;
    };
    // The coordinate and project readers put their own extension in capitals before looking, while
    // the picture is looked for under the name as given.
    const Case cases[] = {
        {CmdOpenProject, "w.tvl", "w.TVL"}, {CmdOpenDat, "w.dat", "w.DAT"},     {CmdOpenWng, "w.wng", "w.WNG"},
        {CmdOpenKelmora, "w.dat", "w.DAT"},   {CmdOpenKoo, "w.koo", "w.KOO"},     {CmdOpenDxf, "w.dxf", "w.DXF"},
        {CmdOpenImage, "w.bmp", "w.bmp"},   {CmdOpenDat, "folder.dat", "folder.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        test::WindowRun r;
        // A directory bearing the looked-for name: the path exists but is no file, and the last
        // row expects it to count as not found.
        std::filesystem::create_directory(r.dir.File("folder.DAT"));
        r.Append({{0, 0}, {10, 5}});
        OpenNamedFile(r.state, r.f.messenger, c.id, r.dir.File(c.given));
        ASSERT_EQ(r.f.ui.notFound.size(), 1u);
        EXPECT_EQ(r.f.ui.notFound[0].name, r.dir.File(c.lookedFor));
        // Zero boxes had been shown when the interface was told, which fixes the order: first the
        // missing name, then any message.
        EXPECT_EQ(r.f.ui.notFound[0].boxesBefore, 0u);
        // Only the picture's open has a box of its own for it, told after.
        EXPECT_EQ(r.f.ui.messages.size(), c.id == CmdOpenImage ? 1u : 0u);
        // The outline drawn before must outlive a failed open.
        EXPECT_EQ(r.state.doc.drawing.count, 2);
    }

    // Found files are not told, nor is the project file a picture finds
    // missing beside it: that one is optional.
    test::WindowRun r;
    // Written with the capital extension the reader looks for, while the open below is given
    // rib.dat.
    test::WriteFile(r.dir.File("rib.DAT"), "1.0 0.0\n0.0 0.0\n");
    test::WriteFile(r.dir.File("rib.bmp"), test::MakeBmp({.width = 40, .height = 20}));
    OpenNamedFile(r.state, r.f.messenger, CmdOpenDat, r.dir.File("rib.dat"));
    EXPECT_EQ(r.state.doc.drawing.count, 2);
    OpenNamedFile(r.state, r.f.messenger, CmdOpenImage, r.dir.File("rib.bmp"));
    EXPECT_TRUE(r.state.image);
    EXPECT_TRUE(r.f.ui.notFound.empty());
    EXPECT_TRUE(r.f.ui.messages.empty());
}

TEST(FileCommands, NamedExportAndProjectSaveWriteThroughTheBuffer)
{
    test::WindowRun r;
    r.Append({{0, 0}, {100, 10}, {0, 0}});
    r.state.unsavedChanges = true;
    // An open command's id is no export: the call is refused and the unsaved flag stays.
    EXPECT_FALSE(ExportNamedFile(r.state, r.f.messenger, CmdOpenDat, r.dir.File("no.dat")));
    EXPECT_TRUE(r.state.unsavedChanges);
    SaveNamedProject(r.state, r.f.messenger, r.dir.File("rib.tvl"));
    EXPECT_EQ(r.state.fileName, r.dir.File("rib.TVL"));
    EXPECT_TRUE(std::filesystem::exists(r.dir.File("rib.TVL")));
    EXPECT_TRUE(r.state.unsavedChanges); // the project file is no export of the outline
    // No project name is set in this state, so the written outline counts as the saved work and
    // the flag clears.
    EXPECT_TRUE(ExportNamedFile(r.state, r.f.messenger, CmdExportWng, r.dir.File("rib.wng")));
    EXPECT_TRUE(std::filesystem::exists(r.dir.File("rib.WNG")));
    EXPECT_FALSE(r.state.unsavedChanges);
    // With a project the work is the project: a .DAT or .WNG beside it leaves it unsaved.
    r.state.projectName = r.dir.File("rib.TVL");
    // Set again, because the export above has just cleared it.
    r.state.unsavedChanges = true;
    for (const int id : {CmdExportDat, CmdExportWng}) {
        // True means that the file was written, not that the work is saved; the flag is checked
        // separately for that reason.
        EXPECT_TRUE(ExportNamedFile(r.state, r.f.messenger, id, r.dir.File("rib2.dat")));
        EXPECT_TRUE(r.state.unsavedChanges);
    }
}

TEST(FileCommands, ResetEmptiesAndLeavesNothingUnsaved)
{
    test::WindowRun r;
    r.Append({{0, 0}, {10, 10}});
    r.state.unsavedChanges = true;
    ResetCoordinates(r.state, r.f.messenger);
    EXPECT_EQ(r.state.doc.drawing.count, 0);
    EXPECT_FALSE(r.state.unsavedChanges);
    // One change: Undo brings the outline back.
    RunUndoCommand(r.state, r.f.messenger);
    // Compares the points themselves, as a count of 2 would not show that their coordinates and
    // order came back.
    EXPECT_EQ(test::Points(r.state.doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {10, 10}}));
}

} // namespace
} // namespace tv

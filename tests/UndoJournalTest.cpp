// Tests of the undo journal: the counter rules, the numbered snapshots, and
// the private snapshot folder that keeps the user's current folder untouched.
#include "core/Document.h"
#include "core/Drawing.h"
#include "core/UndoJournal.h"
#include "files/ProjectFile.h"
#include "text/Messages.h"
#include "tests/TestSupport.h"
#include "history/Snapshots.h"
#include "history/PointEdits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

using test::Points;

namespace fs = std::filesystem;
using test::TempDir;
using test::UiFixture;

// Changes the current folder for the test's lifetime.
class CurrentDir {
public:
    // The old folder is read in the initialiser, before the body switches, because afterwards it
    // could no longer be asked for. This overload throws when the switch fails, so a test does not
    // run on in the wrong folder.
    explicit CurrentDir(const fs::path& dir) : m_old(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDir()
    {
        std::error_code ec;
        // The overload taking an error code reports failure without throwing. An exception leaving
        // a destructor would end the whole test program.
        fs::current_path(m_old, ec);
    }

private:
    fs::path m_old;
};

// The names come in directory order, which the standard leaves unspecified. The callers therefore
// expect one name or none; comparing longer lists would need a sort first.
std::vector<std::string> SnapshotLikeFiles(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test that does not scan the rest of the name.
        if (n.rfind("TEMP", 0) == 0)
            names.push_back(n);
    }
    return names;
}

// Four digits are a minimum width, not a limit: 3 is padded to 0003, while 10000 keeps all five
// digits instead of wrapping round to a name already used.
TEST(SnapshotName, FourDigitsThenMore)
{
    EXPECT_EQ(SnapshotName(0), "TEMP0000.TVL");
    EXPECT_EQ(SnapshotName(3), "TEMP0003.TVL");
    EXPECT_EQ(SnapshotName(9999), "TEMP9999.TVL");
    EXPECT_EQ(SnapshotName(10000), "TEMP10000.TVL");
    EXPECT_EQ(SnapshotName(123456), "TEMP123456.TVL");
}

// Each test gets a new document with a journal of its own. The fixture stands before the document,
// so the messenger handed to the edits outlives it.
class Journal : public ::testing::Test {
protected:
    UiFixture f;
    Document doc;
    // AppendPoint is the journalled way to add a point: it writes the snapshot under the current
    // counter and then raises the counter. Changing the drawing directly would leave nothing to
    // undo.
    void Append(int x, int y) { AppendPoint(doc, f.messenger, x, y); }
};

TEST_F(Journal, FirstChangeCannotBeUndone)
{
    Append(5, 5);
    ASSERT_EQ(doc.journal.counter, 1);
    // The counter is the number the next snapshot will get, so undo from n reloads snapshot n - 2.
    // From 1 there is no such snapshot: the counter drops to 0 and the point stays.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.journal.counter, 0);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{5, 5}}));
    // At 0 the counter must hold, since a negative one would name no valid snapshot.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.journal.counter, 0);
    EXPECT_EQ(doc.drawing.count, 1);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(Journal, UndoStepsBackAndANewChangeOverwritesTheUndoneSnapshot)
{
    // The three changes write snapshots 0, 1 and 2, each holding the drawing as it stood after
    // that change.
    Append(1, 1);
    Append(2, 2);
    Append(3, 3);
    ASSERT_EQ(doc.journal.counter, 3);
    // From counter 3, undo loads snapshot 1, with two points, and leaves the counter at 2. The
    // next change will then write number 2 again.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.journal.counter, 2);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}, {2, 2}}));
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.journal.counter, 1);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}}));

    // With the counter back at 1, this change writes snapshot 1 once more. Its former content, the
    // points 1,1 and 2,2, has to be replaced completely.
    Append(9, 9);
    EXPECT_EQ(doc.journal.counter, 2);
    const auto path1 = doc.journal.SnapshotPath(1);
    ASSERT_TRUE(path1);
    const std::string snap1 = test::ReadFile(*path1);
    EXPECT_NE(snap1.find("ECRAN 9 9\r\n"), std::string::npos);
    // A leftover of the undone point would mean the old file was added to or not cut short, and a
    // later undo could bring that point back.
    EXPECT_EQ(snap1.find("ECRAN 2 2"), std::string::npos);

    // The new history is as good as the first one: from counter 2, undo loads snapshot 0, which
    // the overwriting did not touch.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}}));
}

TEST_F(Journal, UndoRestoresOriginAndOffsetButNotZoom)
{
    doc.view.originX = 10;
    doc.view.originY = 240;
    doc.imageOffset = {3, 4};
    // Snapshot 0 records the origin 10, 240 and the offset 3, 4 set just above. The values set
    // before the second point go into snapshot 1, which the undo steps over.
    Append(1, 1);
    doc.view.originX = 50;
    doc.view.originY = 60;
    doc.imageOffset = {7, 8};
    Append(2, 2);
    // Zoom is changed after the last snapshot, and undo has to leave it alone: the user keeps the
    // magnification while origin and offset go back.
    doc.view.zoom = 4.0f;
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.view.originX, 10);
    EXPECT_EQ(doc.view.originY, 240);
    EXPECT_EQ(doc.imageOffset, (ImageOffset{3, 4}));
    EXPECT_EQ(doc.view.zoom, 4.0f);
}

TEST_F(Journal, UnjournalledCentringIsLostWithTheLatestChange)
{
    Append(10, 5);
    Append(20, 7);
    // Centring here writes no snapshot and does not move the counter. Undo from 2 therefore loads
    // snapshot 0, taken before the centring, and the first point returns at its uncentred place
    // 10, 5.
    CentreDrawing(doc.drawing);
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{10, 5}}));
    EXPECT_EQ(doc.journal.counter, 1);
}

TEST_F(Journal, DeletingTheLastPointLeavesAGapThatUndoSkips)
{
    Append(5, 5);
    // Removing the sole point leaves an empty drawing. That uses up number 1 but writes no file
    // for it, hence the counter of 2 beside a missing snapshot 1.
    DeletePoint(doc, f.messenger, 0);
    EXPECT_EQ(doc.journal.counter, 2);
    const auto path1 = doc.journal.SnapshotPath(1);
    ASSERT_TRUE(path1);
    EXPECT_FALSE(fs::exists(*path1));
    // From counter 2, undo reads snapshot 0, so the gap at number 1 is not touched and the deleted
    // point comes back.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{5, 5}}));
    EXPECT_EQ(doc.journal.counter, 1);
}

TEST_F(Journal, UndoWithTheSnapshotMissingChangesNothing)
{
    Append(1, 1);
    Append(2, 2);
    // Snapshot 0 is the one that undo from counter 2 needs. Without it the drawing stays and no
    // message appears, yet the counter still falls to 1.
    fs::remove(*doc.journal.SnapshotPath(0));
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}, {2, 2}}));
    EXPECT_EQ(doc.journal.counter, 1);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(Journal, SnapshotTenThousandTakesFiveDigits)
{
    // Setting the counter directly spares ten thousand edits. The change takes the counter's value
    // as its snapshot number before raising it, so the file is 10000 and the counter ends at
    // 10001.
    doc.journal.counter = 10000;
    Append(4, 4);
    EXPECT_EQ(doc.journal.counter, 10001);
    const auto path = doc.journal.SnapshotPath(10000);
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).filename(), "TEMP10000.TVL");
    EXPECT_TRUE(fs::exists(*path));
}

TEST(DeleteSnapshots, StopsAtTheFirstGapAndLeavesTheCounter)
{
    TempDir dir;
    UndoJournal journal(dir.Path());
    // Number 2 is left out on purpose. Deletion counts up from 0 and ends at the first missing
    // name, so 0 and 1 go while 3 stays.
    for (const char* n : {"TEMP0000.TVL", "TEMP0001.TVL", "TEMP0003.TVL"})
        test::WriteFile(dir.File(n), "ECRAN 1 1\r\n");
    // A counter of 7 fits none of the files, which shows that the walk follows the names found on
    // disk and that deleting does not reset it.
    journal.counter = 7;
    DeleteSnapshots(journal);
    EXPECT_EQ(SnapshotLikeFiles(dir.Path()), (std::vector<std::string>{"TEMP0003.TVL"}));
    EXPECT_EQ(journal.counter, 7);
    EXPECT_TRUE(fs::exists(dir.Path())) << "an explicit folder stays";
}

TEST(DeleteSnapshots, ReachesTenThousandAndBeyond)
{
    TempDir dir;
    UndoJournal journal(dir.Path());
    // The journal's own counter is still 0 here, so the files alone must lead the deletion. The
    // range crosses from four digits to five, where a name of fixed width would end the walk
    // early.
    for (int n = 0; n <= 10001; ++n)
        test::WriteFile(dir.File(SnapshotName(n)), "");
    DeleteSnapshots(journal);
    EXPECT_TRUE(SnapshotLikeFiles(dir.Path()).empty());
}

TEST(UndoJournalFolder, SnapshotsGoToAPrivateFolderNotTheCurrentOne)
{
    TempDir cwd;
    // This file bears the name of snapshot 0. A journal writing to the current folder would
    // overwrite it, and deleting the snapshots there would remove it.
    test::WriteFile(cwd.File("TEMP0000.TVL"), "the user's own file\r\n");
    // Declared after the temporary folder, so it is destroyed first: the process leaves the folder
    // before that is removed.
    CurrentDir in(cwd.Path());
    test::StateHome state;
    UiFixture f;
    fs::path folder;
    {
        Document doc;
        AppendPoint(doc, f.messenger, 1, 1);
        AppendPoint(doc, f.messenger, 2, 2);
        // The third change gets number 2, which is why TEMP0002.TVL is looked for below.
        MovePoint(doc, f.messenger, 0, 3, 3);
        folder = doc.journal.Folder();
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(fs::exists(folder / "TEMP0002.TVL"));
        // Both paths are resolved before the comparison, so two spellings of one folder, for
        // instance through a link, cannot pass as different.
        EXPECT_NE(fs::weakly_canonical(folder), fs::weakly_canonical(cwd.Path()));
        EXPECT_EQ(folder.parent_path(), state.Folder()) << folder;
        EXPECT_EQ(SnapshotLikeFiles(cwd.Path()), (std::vector<std::string>{"TEMP0000.TVL"}));

        DeleteSnapshots(doc.journal);
        EXPECT_FALSE(fs::exists(folder / "TEMP0000.TVL"));
        EXPECT_EQ(test::ReadFile(cwd.File("TEMP0000.TVL")), "the user's own file\r\n");
        EXPECT_TRUE(f.ui.messages.empty());
    }
    // The inner block has ended the document's life by now, so this looks at what the journal's
    // destructor left behind.
    EXPECT_FALSE(fs::exists(folder)) << "the journal removes its folder";
}

TEST(UndoJournalFolder, TwoJournalsKeepSeparateHistories)
{
    UiFixture f;
    Document a;
    Document b;
    AppendPoint(a, f.messenger, 1, 1);
    AppendPoint(a, f.messenger, 2, 2);
    AppendPoint(b, f.messenger, 7, 7);
    // Both journals have used the names TEMP0000 and TEMP0001. In a shared folder the undo of the
    // first document would load 7,7, the snapshot written last under number 0.
    AppendPoint(b, f.messenger, 8, 8);
    ASSERT_FALSE(a.journal.Folder().empty());
    EXPECT_NE(a.journal.Folder(), b.journal.Folder());
    UndoLastChange(a, f.messenger);
    UndoLastChange(b, f.messenger);
    EXPECT_EQ(Points(a.drawing), (std::vector<DrawingPoint>{{1, 1}}));
    EXPECT_EQ(Points(b.drawing), (std::vector<DrawingPoint>{{7, 7}}));
}

TEST(UndoJournalFolder, UndoSurvivesAChangeOfCurrentFolder)
{
    TempDir first;
    TempDir second;
    UiFixture f;
    Document doc;
    {
        CurrentDir in(first.Path());
        AppendPoint(doc, f.messenger, 1, 1);
        AppendPoint(doc, f.messenger, 2, 2);
    }
    // Snapshot 0 was written while the first folder was current. A journal keeping a relative path
    // would now look for it in the second one, and the undo would find nothing.
    CurrentDir in(second.Path());
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}}));
}

TEST(UndoJournalFolder, MovedJournalKeepsItsFolder)
{
    UiFixture f;
    Document doc;
    AppendPoint(doc, f.messenger, 1, 1);
    AppendPoint(doc, f.messenger, 2, 2);
    const fs::path folder = doc.journal.Folder();
    // The new object takes over folder and counter together. The folder must outlive the move,
    // since the snapshots in it are what the moved counter refers to.
    UndoJournal moved(std::move(doc.journal));
    EXPECT_EQ(moved.Folder(), folder);
    EXPECT_EQ(moved.counter, 2);
    EXPECT_TRUE(fs::exists(folder / "TEMP0000.TVL"));
}


#ifdef _WIN32
// The journal holds its folder open denying its removal: a cleaner cannot
// take it away while the run lasts.
TEST(UndoJournalFolder, HeldFolderCannotBeRemovedByOthers)
{
    UiFixture f;
    Document doc;
    AppendPoint(doc, f.messenger, 1, 1);
    AppendPoint(doc, f.messenger, 2, 2);
    const fs::path old = doc.journal.Folder();
    std::error_code ec;
    // The error code lets the refused removal be checked instead of throwing. Just the folder
    // itself is asked about afterwards, not the snapshots that stood in it.
    fs::remove_all(old, ec);
    EXPECT_TRUE(ec);
    AppendPoint(doc, f.messenger, 3, 3);
    EXPECT_EQ(doc.journal.Folder(), old);
    EXPECT_TRUE(fs::exists(old / "TEMP0002.TVL"));
    EXPECT_TRUE(f.ui.messages.empty());
}
#else
void ExpectOwnerOnly(const fs::path& folder)
{
    // The comparison is for equality, so a single extra bit for group or others fails it, as does
    // a missing one for the owner.
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
}

TEST(UndoJournalFolder, VanishedFolderIsReplacedByANewPrivateOne)
{
    UiFixture f;
    Document doc;
    AppendPoint(doc, f.messenger, 1, 1);
    AppendPoint(doc, f.messenger, 2, 2);
    const fs::path old = doc.journal.Folder();
    ExpectOwnerOnly(old);
    fs::remove_all(old); // a cleaner of the temporary folder

    // The counter runs on through the loss of the folder: the new one starts with snapshot 2, not
    // with 0.
    AppendPoint(doc, f.messenger, 3, 3);
    const fs::path now = doc.journal.Folder();
    EXPECT_NE(now, old);
    ExpectOwnerOnly(now);
    EXPECT_TRUE(fs::exists(now / "TEMP0002.TVL"));
    EXPECT_FALSE(fs::exists(old)) << "the old name, open to anyone meanwhile, is not taken again";
    EXPECT_TRUE(f.ui.messages.empty());

    // From counter 3, undo wants snapshot 1, which no longer exists. The drawing keeps its three
    // points while the counter still steps down to 2.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}, {2, 2}, {3, 3}}))
        << "snapshot 1 went with the old folder";
    EXPECT_EQ(doc.journal.counter, 2);
}
#endif

// Links and mode bits are how another local user would steer our writes on
// POSIX; on Windows the user's own temporary folder is closed to others.
#ifndef _WIN32
// Once the run's folder has gone, anyone may make a folder of that name in
// the shared temporary folder and plant links in it. What stands there is
// never taken for ours: the journal moves to a new private folder, nothing
// is written through a link, and the stranger's folder is left alone at exit.
TEST(UndoJournalFolder, FolderTakenOverIsNeverUsed)
{
    enum class Takeover { NewFolderOfTheSameName, LinkToAnotherFolder, FolderOpenedToOthers };
    for (const Takeover how :
         {Takeover::NewFolderOfTheSameName, Takeover::LinkToAnotherFolder, Takeover::FolderOpenedToOthers}) {
        SCOPED_TRACE(static_cast<int>(how));
        TempDir elsewhere;
        const std::string victim = elsewhere.File("victim.txt");
        test::WriteFile(victim, "the victim's text\n");
        UiFixture f;
        fs::path old;
        fs::path planted; // the folder the link was put in
        fs::path newFolder;
        {
            Document doc;
            AppendPoint(doc, f.messenger, 1, 1);
            AppendPoint(doc, f.messenger, 2, 2);
            old = doc.journal.Folder();
            // Kept open, the old folder keeps its file number while removed,
            // so the new one cannot happen to get the same.
            const int keep = open(old.c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_GE(keep, 0);
            planted = old;
            switch (how) {
            case Takeover::NewFolderOfTheSameName:
                fs::remove_all(old);
                fs::create_directory(old);
                // The planted folder gets the very mode a private one has, so permissions alone
                // cannot tell them apart; the journal has to notice that it is another folder.
                fs::permissions(old, fs::perms::owner_all);
                break;
            case Takeover::LinkToAnotherFolder:
                fs::remove_all(old);
                // Following this link leads to an existing folder, so a check that looks through
                // links would accept it.
                fs::create_directory_symlink(elsewhere.Path(), old);
                planted = elsewhere.Path();
                break;
            case Takeover::FolderOpenedToOthers:
                // Here the folder is still the one the journal made, and its mode alone has
                // changed. Knowing the folder again is thus not enough either.
                fs::permissions(old, fs::perms::all);
                break;
            }
            fs::remove(planted / "TEMP0002.TVL");
            // Two changes have used numbers 0 and 1, so the link lies exactly where the next
            // snapshot would go. Any file of that name is removed first, because a link cannot be
            // made over an existing one.
            fs::create_symlink(victim, planted / "TEMP0002.TVL");

            AppendPoint(doc, f.messenger, 3, 3);
            close(keep);
            EXPECT_EQ(test::ReadFile(victim), "the victim's text\n");
            EXPECT_TRUE(fs::is_symlink(planted / "TEMP0002.TVL"));
            const fs::path now = doc.journal.Folder();
            EXPECT_NE(now, old);
            // The status is taken without following links, so a link to a private folder would not
            // pass for the folder itself.
            EXPECT_EQ(fs::symlink_status(now).permissions(), fs::perms::owner_all);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(now / "TEMP0002.TVL")));
            EXPECT_TRUE(f.ui.messages.empty());
            // The new folder holds snapshot 2 but no snapshot 0, so this deletion ends at once.
            // The check after the block then covers removal of a folder that still has a file in
            // it.
            DeleteSnapshots(doc.journal);
            EXPECT_TRUE(fs::is_symlink(planted / "TEMP0002.TVL")) << "the stranger's folder is not cleaned";
            newFolder = now;
        }
        EXPECT_FALSE(fs::exists(newFolder)) << "the journal removes its own folder";
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted / "TEMP0002.TVL")))
            << "nor removed at exit";
        EXPECT_EQ(test::ReadFile(victim), "the victim's text\n");
        std::error_code ec;
        // The journal has left this folder alone, so the test clears it before the next round.
        // When it is a link, the link goes and its target stays.
        fs::remove_all(old, ec);
    }
}
#endif

#ifndef _WIN32
// Snapshots are never written through a link or over a file that is not a
// plain file, even in a folder that is the journal's own.
TEST(UndoJournalFolder, SnapshotWriterFollowsNoLink)
{
    TempDir dir;
    const std::string victim = dir.File("victim.txt");
    test::WriteFile(victim, "keep\n");
    fs::create_directory(dir.Path() / "journal");
    fs::create_symlink(victim, dir.Path() / "journal" / "TEMP0000.TVL");
    // A folder under the name of snapshot 1 is the second obstacle: it is no link, yet it cannot
    // be written as a file.
    fs::create_directory(dir.Path() / "journal" / "TEMP0001.TVL");
    UiFixture f;
    Document doc;
    doc.journal = UndoJournal(dir.Path() / "journal");
    AppendPoint(doc, f.messenger, 1, 1);
    AppendPoint(doc, f.messenger, 2, 2);
    AppendPoint(doc, f.messenger, 3, 3);
    EXPECT_EQ(test::ReadFile(victim), "keep\n");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "journal" / "TEMP0000.TVL"));
    // Two of the three snapshots fail, with one message each. The size is asserted first because
    // the next lines index the list.
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].text, "Creation failed : " + (dir.Path() / "journal" / "TEMP0000.TVL").string());
    EXPECT_EQ(f.ui.messages[1].text, "Creation failed : " + (dir.Path() / "journal" / "TEMP0001.TVL").string());
    // The failed writes still used up their numbers, so the third change lands in snapshot 2, and
    // its text is exactly the project file of the present document.
    EXPECT_EQ(test::ReadFile((dir.Path() / "journal" / "TEMP0002.TVL").string()), ProjectFileText(doc));
}
#endif

TEST(UndoJournalFolder, FolderThatCannotBeMadeShowsCannotCreateEachTime)
{
    TempDir dir;
    test::WriteFile(dir.File("somefile"), "x");
    UiFixture f;
    f.language = 2;
    Document doc;
    // A plain file stands where a parent folder would be needed, so nothing can be created below
    // it and every snapshot of this journal fails.
    doc.journal = UndoJournal(dir.Path() / "somefile" / "sub");
    for (int i = 0; i < 4; ++i)
        AppendPoint(doc, f.messenger, i, i);
    EXPECT_EQ(doc.drawing.count, 4) << "the changes themselves stay";
    EXPECT_EQ(doc.journal.counter, 4);
    ASSERT_EQ(f.ui.messages.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string& text = f.ui.messages[static_cast<std::size_t>(i)].text;
        EXPECT_EQ(text.rfind("Creation failed : ", 0), 0u) << text;
        const std::string tail = SnapshotName(i);
        // Without this check a shorter text would make the unsigned subtraction below wrap round,
        // and substr would throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
        EXPECT_EQ(f.ui.messages[static_cast<std::size_t>(i)].caption, "TorVelin");
    }
    f.ui.messages.clear();
    // From counter 4, undo looks for snapshot 2, which was never written. It moves the counter
    // alone and stays silent, unlike the failed writes.
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.drawing.count, 4) << "nothing to reload";
    EXPECT_EQ(doc.journal.counter, 3);
    EXPECT_TRUE(f.ui.messages.empty());
}

} // namespace
} // namespace tv

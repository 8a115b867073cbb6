// Tests of the run folders in the user's state folder: made private and
// locked, found again after a run that ended without closing, removed by handle.
#include "core/Document.h"
#include "core/RunFolder.h"
#include "core/UndoJournal.h"
#include "history/PointEdits.h"
#include "history/Snapshots.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::StateHome;
using test::TempDir;
using test::UiFixture;

Document EditedDocument(UiFixture& f, int points)
{
    Document doc;
    for (int i = 0; i < points; ++i)
        AppendPoint(doc, f.messenger, 10 * i, i);
    return doc;
}

TEST(RunFolder, LivesInTheStateFolderPrivateAndLockedAndGoesAtTheEnd)
{
    StateHome state;
    UiFixture f;
    fs::path folder;
    {
        Document doc = EditedDocument(f, 3);
        folder = doc.journal.Folder();
        EXPECT_EQ(folder.parent_path(), state.Folder());
        EXPECT_EQ(folder.filename().string().rfind("run-", 0), 0u) << folder;
#ifndef _WIN32
        EXPECT_EQ(fs::symlink_status(folder).permissions(), fs::perms::owner_all);
#endif
        const std::string lock = test::ReadFile((folder / RunLockName).string());
        EXPECT_EQ(lock.rfind("pid " + std::to_string(ProcessId()) + " started ", 0), 0u) << lock;
        EXPECT_TRUE(FindAbandonedRunFolders().empty()) << "this run's own folder is live";
        const std::optional<SnapshotOnDisk> newest = NewestSnapshotIn(folder.string());
        ASSERT_TRUE(newest);
        EXPECT_EQ(fs::path(newest->path), folder / "TEMP0002.TVL");
        EXPECT_GT(newest->modified, 1'600'000'000);
        EXPECT_FALSE(RemoveRunFolder(folder.string())) << "a live run's folder stays";
        EXPECT_TRUE(fs::exists(folder / "TEMP0002.TVL"));
        EXPECT_TRUE(f.ui.notes.empty());
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(state.Folder()));
}

// A folder whose lock nobody holds is what a killed run leaves: written here
// by hand, so that the rule is checked on every platform.
TEST(RunFolder, AFolderWithAFreeLockIsAbandonedAndRemovedWhole)
{
    StateHome state;
    fs::create_directories(state.Folder());
    const fs::path left = state.Folder() / "run-0123456789ab";
    fs::create_directory(left);
    fs::permissions(left, fs::perms::owner_all);
    test::WriteFile((left / RunLockName).string(), "pid 1 started 1\n");
    test::WriteFile((left / "TEMP0009.TVL").string(), "ECRAN 1 1\r\n");
    test::WriteFile((left / "TEMP0010.TVL").string(), "ECRAN 2 2\r\n");
    test::WriteFile((left / "TEMP0002.TVL").string(), "ECRAN 3 3\r\n");
    // Not run folders: another name, and one still being set up (no text in its lock).
    fs::create_directory(state.Folder() / "other");
    const fs::path settingUp = state.Folder() / "run-aaaaaaaaaaaa";
    fs::create_directory(settingUp);
    fs::permissions(settingUp, fs::perms::owner_all);
    test::WriteFile((settingUp / RunLockName).string(), "");

    UiFixture f;
    Document live = EditedDocument(f, 2);
    EXPECT_EQ(FindAbandonedRunFolders(), std::vector<std::string>{left.string()});
    const std::optional<SnapshotOnDisk> newest = NewestSnapshotIn(left.string());
    ASSERT_TRUE(newest);
    EXPECT_EQ(fs::path(newest->path), left / "TEMP0010.TVL");

    EXPECT_TRUE(RemoveRunFolder(left.string()));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(FindAbandonedRunFolders().empty());
    EXPECT_TRUE(fs::exists(live.journal.Folder() / "TEMP0001.TVL"));
    EXPECT_FALSE(NewestSnapshotIn((state.Folder() / "missing").string()));
}

#ifndef _WIN32
// The real thing: a child process makes its run folder, is killed, and its
// folder is found; a child still running is not.
TEST(RunFolder, AKilledRunLeavesAFolderThatIsFoundAndALiveOneIsNot)
{
    StateHome state;
    auto startChild = [](int& readyFd) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            UiFixture f;
            Document doc = EditedDocument(f, 3);
            const char ok = doc.journal.Folder().empty() ? 'n' : 'y';
            (void)!write(fds[1], &ok, 1);
            pause();
            _exit(0);
        }
        close(fds[1]);
        readyFd = fds[0];
        return pid;
    };
    int killedReady = -1, liveReady = -1;
    const pid_t killed = startChild(killedReady);
    const pid_t live = startChild(liveReady);
    char ok = 0;
    ASSERT_EQ(read(killedReady, &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    ASSERT_EQ(read(liveReady, &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);

    const std::vector<std::string> found = FindAbandonedRunFolders();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(test::ReadFile(found[0] + "/" + RunLockName).find("pid " + std::to_string(killed) + " "),
              std::string::npos);
    const std::optional<SnapshotOnDisk> newest = NewestSnapshotIn(found[0]);
    ASSERT_TRUE(newest);
    EXPECT_EQ(fs::path(newest->path).filename(), "TEMP0002.TVL");

    kill(live, SIGTERM);
    waitpid(live, nullptr, 0);
    EXPECT_EQ(FindAbandonedRunFolders().size(), 2u) << "a run killed by a signal removes nothing";
    close(killedReady);
    close(liveReady);
}

// The cleaner follows no link: a link named like a run folder, or a link
// inside one, is never followed into another folder.
TEST(RunFolder, RemovalFollowsNoLink)
{
    StateHome state;
    TempDir victim;
    test::WriteFile(victim.File("TEMP0001.TVL"), "victim\n");
    fs::create_directories(state.Folder());
    fs::create_directory_symlink(victim.Path(), state.Folder() / "run-111111111111");
    const fs::path left = state.Folder() / "run-222222222222";
    fs::create_directory(left);
    fs::permissions(left, fs::perms::owner_all);
    test::WriteFile((left / RunLockName).string(), "pid 1 started 1\n");
    fs::create_symlink(victim.File("TEMP0001.TVL"), left / "TEMP0001.TVL");

    EXPECT_EQ(FindAbandonedRunFolders(), std::vector<std::string>{left.string()});
    EXPECT_FALSE(RemoveRunFolder((state.Folder() / "run-111111111111").string()));
    EXPECT_TRUE(RemoveRunFolder(left.string()));
    EXPECT_EQ(test::ReadFile(victim.File("TEMP0001.TVL")), "victim\n");
}

// A state folder others may write to, or none at all, sends the snapshots
// once to a private folder in the temporary folder, said once; nothing is
// lost and no edit reports a failure.
TEST(RunFolder, UnusableStateFolderFallsBackOnceAndSaysSoOnce)
{
    for (const bool openToOthers : {true, false}) {
        SCOPED_TRACE(openToOthers);
        StateHome state;
        if (openToOthers) {
            fs::create_directories(state.Folder());
            fs::permissions(state.Folder(), fs::perms::all);
        } else {
            test::WriteFile(state.Folder().string(), "a file where the folder should be");
        }
        UiFixture f;
        Document doc = EditedDocument(f, 4);
        const fs::path folder = doc.journal.Folder();
        EXPECT_EQ(fs::weakly_canonical(folder.parent_path()), fs::weakly_canonical(fs::temp_directory_path()))
            << folder;
        EXPECT_TRUE(f.ui.messages.empty());
        ASSERT_EQ(f.ui.notes.size(), 1u);
        EXPECT_NE(f.ui.notes[0].find(folder.string()), std::string::npos) << f.ui.notes[0];
        UndoLastChange(doc, f.messenger);
        EXPECT_EQ(doc.drawing.count, 3);
        EXPECT_TRUE(FindAbandonedRunFolders().empty());
        std::error_code ec;
        fs::permissions(state.Folder(), fs::perms::owner_all, ec);
    }
}

// With a temporary folder that anyone may write to and that is not sticky,
// another user can rename the run's folder and put a link to a folder of
// ours in its place. The snapshots still go to the folder the run made.
// (The reproduction: 46 snapshots written into the victim's folder.)
TEST(RunFolder, SnapshotsFollowTheHeldFolderNotItsName)
{
    TempDir shared;
    fs::permissions(shared.Path(), fs::perms::all);
    test::EnvGuard guardTmp("TMPDIR");
    test::SetEnv("TMPDIR", shared.Path().c_str());
    StateHome state;
    test::WriteFile(state.Folder().string(), "no state folder: the shared one is used");
    TempDir victimHome;
    const fs::path victim = victimHome.Path() / "private";
    fs::create_directory(victim);
    fs::permissions(victim, fs::perms::owner_all);

    UiFixture f;
    Document doc = EditedDocument(f, 2);
    const fs::path folder = doc.journal.Folder();
    ASSERT_EQ(folder.parent_path(), shared.Path());
    const fs::path moved = shared.Path() / "moved-away";
    // Done by another user where the suite runs as root, as the attack is.
    const bool asNobody = geteuid() == 0;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        std::error_code ec;
        fs::rename(folder, moved, ec);
        if (!ec)
            fs::create_directory_symlink(victim, folder, ec);
        _exit(ec ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the attack itself failed";

    for (int i = 0; i < 5; ++i)
        AppendPoint(doc, f.messenger, 100 + i, i);
    EXPECT_TRUE(fs::is_empty(victim)) << "nothing written through the planted link";
    EXPECT_TRUE(fs::exists(moved / "TEMP0006.TVL"));
    UndoLastChange(doc, f.messenger);
    EXPECT_EQ(doc.drawing.count, 6);
    EXPECT_TRUE(f.ui.messages.empty());
    DeleteSnapshots(doc.journal);
    EXPECT_FALSE(fs::exists(moved / "TEMP0000.TVL"));
    EXPECT_TRUE(fs::is_empty(victim));
    fs::remove(folder);
}
#endif

} // namespace
} // namespace tv

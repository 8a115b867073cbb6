// Links in shared folders: another user's link in a sticky folder that anyone
// may write to never leads an export, a project or the settings into this
// user's files; the user's own links, and links in the user's own folders,
// are still followed.
#include "core/Document.h"
#include "core/NativeFile.h"
#include "files/CoordinateFile.h"
#include "files/ProjectFile.h"
#include "settings/SettingsStore.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::UiFixture;

// Two users the suite may become when it runs as root; no account needs them.
constexpr uid_t Attacker = 61001;
constexpr uid_t Victim = 61002;

// Runs body as user in a child process; its exit status is body's result.
int AsUser(uid_t user, const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

Document Sample()
{
    Document doc;
    const DrawingPoint pts[] = {{0, 0}, {100, 20}, {200, 0}, {100, -15}};
    for (const DrawingPoint& p : pts)
        doc.drawing[doc.drawing.count++] = p;
    return doc;
}

class SharedFolderLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as two other users";
        fs::permissions(shared.Path(), fs::perms::all | fs::perms::sticky_bit);
        ASSERT_EQ(chown(home.Path().c_str(), Victim, Victim), 0);
        fs::permissions(home.Path(), fs::perms::owner_all);
        test::WriteFile(notes, Secret);
        ASSERT_EQ(chown(notes.c_str(), Victim, Victim), 0);
        fs::permissions(notes, fs::perms::owner_read | fs::perms::owner_write);
    }

    static constexpr const char* Secret = "my own notes, mode 0600\n";
    TempDir shared; // as /tmp is
    TempDir home;   // the victim's
    std::string notes = home.File("notes.txt");
};

// The attack: A puts links to B's notes where B will save; each of B's writes
// is refused with the cannot-create message, and the notes stay as they were.
TEST_F(SharedFolderLinks, AnotherUsersLinkInAStickyFolderIsNotWrittenThrough)
{
    const int planted = AsUser(Attacker, [&] {
        int failed = 0;
        for (const char* name : {"wing.DAT", "rib.TVL", "TorVelin.ini"})
            failed += symlink(notes.c_str(), (shared.Path() / name).c_str()) != 0;
        return failed;
    });
    ASSERT_EQ(planted, 0) << "the attack itself failed";

    const std::string dat = shared.File("wing.DAT");
    const std::string tvl = shared.File("rib.TVL");
    const int bad = AsUser(Victim, [&] {
        int result = 0;
        UiFixture f;
        Document doc = Sample();
        std::string name = shared.File("wing.dat");
        if (ExportDatFile(doc.drawing, f.messenger, name))
            result |= 1;
        name = shared.File("rib.tvl");
        SaveProjectFile(doc, f.messenger, name);
        if (WriteProjectFile(doc, f.messenger, tvl))
            result |= 2;
        if (f.ui.messages.size() != 3 || f.ui.messages[0].text != "Creation failed : " + dat ||
            f.ui.messages[1].text != "Creation failed : " + tvl || f.ui.messages[2].text != "Creation failed : " + tvl)
            result |= 4;
        {
            SettingsStore store(shared.File("TorVelin.ini"));
            if (WriteSetting(store, "Langue", "1"))
                result |= 8;
            if (ReadSettingNumber(store, SettingLangue) != 1)
                result |= 16; // kept for the run all the same
        }
        return result;
    });
    EXPECT_EQ(bad, 0) << "1: export, 2: project written, 4: messages, 8: settings written, 16: value lost";
    EXPECT_EQ(ReadFile(notes), Secret);
    for (const char* name : {"wing.DAT", "rib.TVL", "TorVelin.ini"})
        EXPECT_TRUE(fs::is_symlink(shared.Path() / name)) << name;
}

// The user's own link in the shared folder, and another user's link in the
// user's own folder, are followed as before: the file they name gets the
// text and the link stays.
TEST_F(SharedFolderLinks, OwnLinksAndLinksInOwnFoldersAreFollowed)
{
    const std::string ownTarget = home.File("own.DAT");
    const std::string theirTarget = home.File("theirs-target.DAT");
    const std::string theirLink = home.File("theirs.DAT");
    ASSERT_EQ(symlink(theirTarget.c_str(), theirLink.c_str()), 0);
    ASSERT_EQ(lchown(theirLink.c_str(), Attacker, Attacker), 0);

    const int bad = AsUser(Victim, [&] {
        int result = 0;
        if (symlink(ownTarget.c_str(), shared.File("own.DAT").c_str()) != 0)
            return 64;
        UiFixture f;
        Document doc = Sample();
        std::string name = shared.File("own.dat");
        if (!ExportDatFile(doc.drawing, f.messenger, name))
            result |= 1;
        name = theirLink;
        if (!ExportDatFile(doc.drawing, f.messenger, name))
            result |= 2;
        if (!f.ui.messages.empty())
            result |= 4;
        return result;
    });
    EXPECT_EQ(bad, 0) << "1: own link refused, 2: link in own folder refused, 4: a message";
    EXPECT_TRUE(fs::is_symlink(shared.Path() / "own.DAT"));
    EXPECT_TRUE(fs::is_symlink(theirLink));
    EXPECT_EQ(ReadFile(ownTarget).rfind("1.00000 ", 0), 0u) << ReadFile(ownTarget);
    EXPECT_EQ(ReadFile(theirTarget), ReadFile(ownTarget));
}
#endif

} // namespace
} // namespace tv

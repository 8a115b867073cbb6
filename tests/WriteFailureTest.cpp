// Writers that cannot create or write their file: the messages, the return
// value, and a good file left intact when its replacement fails.
#include "core/Document.h"
#include "files/CoordinateFile.h"
#include "files/ProjectFile.h"
#include "core/NativeFile.h"
#include "files/SafeWriter.h"
#include "text/Messages.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::UiFixture;

// Makes the program's file writers fail in real ways, through missing folders, full devices, size
// limits, permissions and files held open, and checks what the user and the disk are left with.
// Most tests share a pattern: put a good file in a temporary folder, run an export or a
// TextFileWriter on it, then compare the messages, the file's bytes and the folder's listing.
// TextFileWriter is used as Create, Write, Commit, and the target must keep its old text until
// Commit succeeds. Tests that need a process-wide limit or another user run in a forked child,
// which reports by exit status.
Drawing Sample()
{
    Drawing d;
    // Starts at the smallest x on purpose: the .DAT export rotates the points to start at the
    // largest x, (200, 0), so a test can see whether the rotation took place.
    const DrawingPoint pts[] = {{0, 0}, {100, 20}, {200, 0}, {100, -15}};
    for (const DrawingPoint& p : pts)
        d[d.count++] = p;
    return d;
}

// Used to show that no temporary file stays behind. The names are sorted because
// directory_iterator gives them in no set order.
std::vector<std::string> Names(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(PathToUtf8(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteFailure, ExportThatCannotCreateItsFile)
{
    TempDir dir;
    test::WriteFile(dir.File("somefile"), "x");
    // Two ways for creation to fail: the parent is an ordinary file, or it does not exist.
    for (const std::string folder : {"somefile", "missing"}) {
        // Language 1 gives the French texts, 2 the English ones.
        for (int language : {1, 2}) {
            UiFixture f;
            f.language = language;
            Drawing d = Sample();
            std::string name = (dir.Path() / folder / "wing.bmp").string();
            const std::string target = (dir.Path() / folder / "wing.DAT").string();
            EXPECT_FALSE(ExportDatFile(d, f.messenger, name));
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text,
                      (language == 1 ? "Impossible de créer : " : "Creation failed : ") + target);
            EXPECT_EQ(f.ui.messages[0].caption, "TorVelin");
            EXPECT_EQ(name, target) << "the .DAT name, its TVL ending only once the file exists";
            EXPECT_EQ(d.count, 4);
            EXPECT_EQ(d[0], (DrawingPoint{200, 0})) << "the Drawing stays rotated";
        }
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"somefile"}));
}

TEST(WriteFailure, ProjectFileThatCannotBeCreated)
{
    TempDir dir;
    test::WriteFile(dir.File("somefile"), "x");
    UiFixture f;
    f.language = 1;
    Document doc;
    doc.drawing = Sample();
    std::string name = (dir.Path() / "somefile" / "snap.bmp").string();
    // The call's outcome is judged here by the message alone, whose path also shows that .bmp has
    // become .TVL.
    SaveProjectFile(doc, f.messenger, name);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Impossible de créer : " + (dir.Path() / "somefile" / "snap.TVL").string());
}

#ifndef _WIN32
TEST(WriteFailure, FullDeviceShowsCannotWrite)
{
    // The device exists on Linux but not on every Unix, so the test is skipped where it is absent.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    // The links give the device names with the endings the writers use, so exports reach it by
    // their normal path.
    fs::create_symlink("/dev/full", dir.Path() / "wing.DAT");
    fs::create_symlink("/dev/full", dir.Path() / "snap.TVL");

    for (int language : {1, 2}) {
        UiFixture f;
        f.language = language;
        Drawing d = Sample();
        std::string name = dir.File("wing.bmp");
        EXPECT_FALSE(ExportDatFile(d, f.messenger, name));
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text,
                  (language == 1 ? "Impossible d'écrire : " : "Write failed : ") + dir.File("wing.DAT"));
        // Compare the test above, where creation failed and the name stayed .DAT: here the file
        // could be opened, so the name has moved on to .TVL although the write failed.
        EXPECT_EQ(name, dir.File("wing.TVL")) << "the file was created";
    }

    UiFixture f;
    Document doc;
    doc.drawing = Sample();
    std::string snap = dir.File("snap.TVL");
    SaveProjectFile(doc, f.messenger, snap);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Write failed : " + dir.File("snap.TVL"));

    // Nothing else appeared beside the targets, and they are still the links.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"snap.TVL", "wing.DAT"}));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "wing.DAT"));

    TextFileWriter writer("/dev/full");
    ASSERT_TRUE(writer.Create());
    // The result of Write is not checked, because buffering may hide the error until later. Commit
    // must report it in either case.
    writer.Write(std::string(100000, 'x'));
    EXPECT_FALSE(writer.Commit());
}
#endif

TEST(WriteFailure, RewriteReplacesTheWholeFile)
{
    TempDir dir;
    // The old text is far longer than the new 86 bytes, so rewriting in place without cutting the
    // file would leave a tail of z.
    test::WriteFile(dir.File("wing.DAT"), std::string(100000, 'z'));
    UiFixture f;
    Drawing d = Sample();
    std::string name = dir.File("wing.DAT");
    EXPECT_TRUE(ExportDatFile(d, f.messenger, name));
    // Rotated to start at (200, 0) and divided by the width 200: -15 gives -0.07500 and 20 gives
    // 0.10000. The first point is repeated at the end to close the outline, so 4 points make 5
    // rows.
    EXPECT_EQ(test::ReadFile(dir.File("wing.DAT")), "1.00000 0.00000\r\n0.50000 -0.07500\r\n0.00000 0.00000\r\n"
                                                    "0.50000 0.10000\r\n1.00000 0.00000\r\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"wing.DAT"}));
    EXPECT_TRUE(f.ui.messages.empty());
}

#ifndef _WIN32
// Runs body in a child process, so that a limit or a change of user stays
// there; the child's exit status is body's result.
int InChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    // -1 stands for a failed fork or wait, or a child killed by a signal. An exit status lies
    // between 0 and 255, so the two cannot be confused.
    if (pid < 0)
        return -1;
    if (pid == 0)
        _exit(body());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif

#ifndef _WIN32
// Rows of 17 bytes up to the first size of at least 102400: 6024 rows, 102408 bytes. Each call
// returns the same text, so it also serves as the expected content.
std::string HundredKilobytes()
{
    std::string text;
    while (text.size() < 100 * 1024)
        text += "0.12345 0.06789\r\n";
    return text;
}
#endif

#ifndef _WIN32
// A name near the length limit leaves no room for the target's name plus a
// suffix: the temporary name is short, so such a file is replaced like any.
TEST(WriteFailure, LongNameIsReplacedThroughAShortTemporaryName)
{
    TempDir dir;
    // 254 characters, one short of the 255 that common file systems allow for a name.
    const std::string name = dir.File(std::string(250, 'w') + ".DAT");
    test::WriteFile(name, "good\r\n");

    // A write that fails half-way (a 4096-byte file-size limit) leaves it whole.
    const int bad = InChild([&] {
        // Without this the signal would kill the child, and InChild would return -1 instead of the
        // result.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit together, since the child ends without needing to restore them.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        TextFileWriter file(name);
        if (!file.Create())
            return 1;
        const bool wrote = file.Write(HundredKilobytes());
        // The failure may show in Write or in Commit; what counts is that not both succeed. The
        // writer is destroyed as the lambda returns, which gives it the chance to remove its
        // temporary file before _exit.
        return wrote && file.Commit() ? 2 : 0;
    });
    EXPECT_EQ(bad, 0) << "1: not created, 2: reported success";
    EXPECT_EQ(test::ReadFile(name), "good\r\n");
    EXPECT_EQ(Names(dir.Path()).size(), 1u) << "no temporary file left behind";

    TextFileWriter file(name);
    ASSERT_TRUE(file.Create());
    EXPECT_TRUE(file.Write(HundredKilobytes()));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(test::ReadFile(name), HundredKilobytes());
    EXPECT_EQ(Names(dir.Path()).size(), 1u);

    // A new file of such a name, abandoned, leaves nothing.
    const std::string fresh = dir.File(std::string(250, 'n') + ".DAT");
    {
        // Leaves the block without Commit, so the destructor alone has to clean up.
        TextFileWriter file(fresh);
        ASSERT_TRUE(file.Create());
        EXPECT_TRUE(file.Write("x"));
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(Names(dir.Path()).size(), 1u);
}
#endif

#ifndef _WIN32
// A folder that takes no new file (write permission taken away, the file
// itself still writable): no temporary file can be made there, and writing the
// file in place could lose it, so the save is refused and the file kept.
// Run as another user when the tests run as root, whom permissions never stop.
TEST(WriteFailure, FolderThatTakesNoNewFileRefusesAndKeepsTheFile)
{
    TempDir dir;
    // Other users get the right to pass through the temporary folder; without it the child could
    // not reach the target after giving up root.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const fs::path folder = dir.Path() / "closed";
    fs::create_directory(folder);
    const std::string target = (folder / "wing.DAT").string();
    test::WriteFile(target, "good\r\n");
    // Mode 0666: the target itself must be writable for the child's user, so that the folder is
    // the one obstacle.
    fs::permissions(target, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    const int bad = InChild([&] {
        // The group is changed first, because once the user is no longer root, setgid would be
        // refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 8;
        UiFixture f;
        Drawing d = Sample();
        std::string name = target;
        // Each failed check sets a bit of its own, so the exit status can tell several at once: 3
        // means both a reported success and a wrong message.
        int result = 0;
        if (ExportDatFile(d, f.messenger, name))
            result |= 1;
        if (f.ui.messages.size() != 1 || f.ui.messages[0].text != "Creation failed : " + target)
            result |= 2;
        if (!CanOpenForWriting(target))
            result |= 4; // the fault would not be the one meant
        return result;
    });
    // Gives the owner back the right to write, without which the files in the folder could not be
    // deleted afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(bad, 0) << "1: reported success, 2: expected MsgCannotCreate, 4: file not writable, 8: no user";
    EXPECT_EQ(test::ReadFile(target), "good\r\n");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"wing.DAT"}));
}
#endif

TEST(WriteFailure, AbandonedWriterLeavesTheTargetAsItWas)
{
    TempDir dir;
    const std::string target = dir.File("keep.DAT");
    test::WriteFile(target, "good\r\n");
    {
        TextFileWriter w(target);
        ASSERT_TRUE(w.Create());
        EXPECT_TRUE(w.Write("replacement that never completes\r\n"));
        // The new text must be held somewhere other than in the target until Commit.
        EXPECT_EQ(test::ReadFile(target), "good\r\n") << "nothing replaces the target before Commit";
        w.Abandon();
    }
    EXPECT_EQ(test::ReadFile(target), "good\r\n");
    {
        // The same without Abandon: leaving the block has to drop the text just as well.
        TextFileWriter w(target);
        ASSERT_TRUE(w.Create());
        w.Write("dropped with the writer\r\n");
    }
    EXPECT_EQ(test::ReadFile(target), "good\r\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"keep.DAT"}));

    // After two dropped attempts a third must still succeed, so they may leave nothing that blocks
    // it.
    TextFileWriter w(target);
    ASSERT_TRUE(w.Create());
    EXPECT_TRUE(w.Write("new\r\n"));
    EXPECT_TRUE(w.Commit());
    EXPECT_EQ(test::ReadFile(target), "new\r\n");
}

#ifndef _WIN32
TEST(WriteFailure, ReplacementKeepsLinksAndPermissions)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const std::string real = (dir.Path() / "real" / "wing.DAT").string();
    test::WriteFile(real, "old\r\n");
    // Mode 0640, which a newly made file would not normally get, so its survival shows that the
    // permissions were carried over.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link's target is relative, so it has to be resolved from the link's own folder and not
    // from the current one.
    fs::create_symlink(fs::path("real") / "wing.DAT", dir.Path() / "wing.DAT");

    // Renaming a new file over this path would destroy the link; the replacement has to happen at
    // the file it points to.
    TextFileWriter w(dir.File("wing.DAT"));
    ASSERT_TRUE(w.Create());
    ASSERT_TRUE(w.Write("new\r\n"));
    ASSERT_TRUE(w.Commit());
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "wing.DAT")) << "the link is not replaced by a file";
    EXPECT_EQ(test::ReadFile(real), "new\r\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Looks in the real file's folder, where a forgotten temporary file could otherwise go
    // unnoticed.
    EXPECT_EQ(Names(dir.Path() / "real"), (std::vector<std::string>{"wing.DAT"}));

    // A link to a file not there yet makes that file, as opening it would.
    fs::create_symlink(fs::path("real") / "next.DAT", dir.Path() / "next.DAT");
    TextFileWriter n(dir.File("next.DAT"));
    ASSERT_TRUE(n.Create());
    ASSERT_TRUE(n.Write("x"));
    ASSERT_TRUE(n.Commit());
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "next.DAT"));
    EXPECT_EQ(test::ReadFile((dir.Path() / "real" / "next.DAT").string()), "x");
}
#endif

#ifndef _WIN32
TEST(WriteFailure, FolderAndPipeCannotBeCreated)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "wing.DAT");
    // Opening a pipe for writing normally waits for a reader, so Create has to find out what the
    // target is before it opens it, or this test would hang.
    ASSERT_EQ(mkfifo(dir.File("snap.TVL").c_str(), 0600), 0);
    for (const char* name : {"wing.DAT", "snap.TVL"}) {
        TextFileWriter w(dir.File(name));
        EXPECT_FALSE(w.Create()) << name << ": a pipe would block until someone reads it";
        // Commit after a failed Create must also report failure, for a caller that checks just the
        // end result.
        EXPECT_FALSE(w.Commit());
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"snap.TVL", "wing.DAT"}));
}
#endif

#ifndef _WIN32
// A write that fails half-way, made real with a file-size limit in a child
// process (the limit and the signal stay in the child).
TEST(WriteFailure, FailedWriteKeepsTheGoodFile)
{
    TempDir dir;
    const std::string target = dir.File("wing.DAT");
    test::WriteFile(target, "good\r\n");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child uses bits and not GoogleTest checks: a failed ASSERT would return into the test
    // runner, and a second copy of the run would go on.
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        UiFixture f;
        Drawing d;
        // A row takes at least 17 bytes, so the 241st already passes the 4096-byte limit.
        for (int i = 0; i < MaxPoints; ++i)
            d[d.count++] = {i, i % 17};
        std::string name = target;
        int bad = 0;
        if (ExportDatFile(d, f.messenger, name))
            bad |= 1;
        if (f.ui.messages.size() != 1 || f.ui.messages[0].text != "Write failed : " + target)
            bad |= 2;
        // Read in the child as well, right after the failed export, and again by the parent once
        // the child has ended.
        if (test::ReadFile(target) != "good\r\n")
            bad |= 4;
        // Leaves without destroying this copy of TempDir, whose folder the parent still needs.
        _exit(bad);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // False if a signal killed the child, in which case the status bits below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    const int bad = WEXITSTATUS(status);
    EXPECT_EQ(bad & 1, 0) << "ExportDatFile reported success";
    EXPECT_EQ(bad & 2, 0) << "expected one MsgCannotWrite with the path";
    EXPECT_EQ(bad & 4, 0) << "the good file was touched";
    EXPECT_EQ(test::ReadFile(target), "good\r\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"wing.DAT"})) << "no temporary file left behind";
}
#endif

#ifndef _WIN32
// Saving as root a file another user owns: the new file is still that user's.
TEST(WriteFailure, ReplacementKeepsTheOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    const std::string target = dir.File("wing.DAT");
    test::WriteFile(target, "old\r\n");
    const uid_t nobody = 65534;
    // A file that root creates belongs to root, so replacing this one loses its owner unless the
    // writer sets it again.
    ASSERT_EQ(chown(target.c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    UiFixture f;
    Drawing d = Sample();
    std::string name = target;
    ASSERT_TRUE(ExportDatFile(d, f.messenger, name));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nobody);
    // The mask drops the file type from st_mode and keeps the permission bits, with set-user-ID,
    // set-group-ID and sticky among them.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Shows that a replacement took place; otherwise the checks above would pass on an untouched
    // file.
    EXPECT_NE(test::ReadFile(target), "old\r\n");
}
#endif

#ifdef _WIN32
// The Windows calls ending in W need UTF-16, while the tests hold their paths as UTF-8.
std::wstring Wide(const std::string& utf8)
{
    return PathFromUtf8(utf8).wstring();
}

// Another program holding the file open without letting it be deleted (an
// editor, a virus scanner): the new text cannot replace it, and the file
// stays as it was, with no temporary file left beside it.
TEST(WriteFailureOnWindows, FileHeldOpenByAnotherProgramIsKept)
{
    TempDir dir;
    const std::string target = dir.File("wing.DAT");
    test::WriteFile(target, "good\r\n");
    // FILE_SHARE_DELETE is left out on purpose. Reading and writing stay shared, so the obstacle
    // is met when the file is to be replaced, hence "Write failed" and not "Creation failed"
    // below.
    const HANDLE held = CreateFileW(Wide(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    UiFixture f;
    Drawing d = Sample();
    std::string name = target;
    EXPECT_FALSE(ExportDatFile(d, f.messenger, name));
    // Closed before the ASSERT, which would leave the test on failure with the handle still open
    // and the file impossible to delete.
    CloseHandle(held);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Write failed : " + target);
    EXPECT_EQ(test::ReadFile(target), "good\r\n");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"wing.DAT"}));
}

TEST(WriteFailureOnWindows, ReadOnlyFileCannotBeCreated)
{
    TempDir dir;
    const std::string target = dir.File("wing.DAT");
    test::WriteFile(target, "good\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_READONLY));
    UiFixture f;
    Drawing d = Sample();
    std::string name = target;
    EXPECT_FALSE(ExportDatFile(d, f.messenger, name));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    // Unlike a file held open, a read-only one is refused at the start, before any text is
    // written.
    EXPECT_EQ(f.ui.messages[0].text, "Creation failed : " + target);
    // Windows does not delete a read-only file, so the attribute is cleared for the cleanup.
    SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(test::ReadFile(target), "good\r\n");
}

// Names with letters outside ASCII, and both separators, reach the right file.
TEST(WriteFailureOnWindows, WideNamesAndBothSeparators)
{
    TempDir dir;
    // The bytes C3 A9 are é in UTF-8. A hexadecimal escape runs on over any hex digit after it, so
    // a letter from a to f straight after A9 would need a split string.
    fs::create_directory(dir.Path() / PathFromUtf8("Dossier \xC3\xA9t\xC3\xA9"));
    const std::string base = PathToUtf8(dir.Path());
    for (const std::string sep : {"\\", "/"}) {
        // Names the separator in a failure message, as both passes run the same checks.
        SCOPED_TRACE(sep);
        UiFixture f;
        Drawing d = Sample();
        std::string name = base + sep + "Dossier \xC3\xA9t\xC3\xA9" + sep + "aile \xC3\xA9.bmp";
        EXPECT_TRUE(ExportDatFile(d, f.messenger, name)) << name;
        EXPECT_TRUE(f.ui.messages.empty());
        const fs::path written = dir.Path() / PathFromUtf8("Dossier \xC3\xA9t\xC3\xA9") / PathFromUtf8("aile \xC3\xA9.DAT");
        EXPECT_TRUE(fs::is_regular_file(written));
        Drawing back;
        ViewTransform view;
        view.originX = 10;
        // Differs from the written name in the case of both stem and ending.
        std::string again = base + sep + "Dossier \xC3\xA9t\xC3\xA9" + sep + "AILE \xC3\xA9.dat";
        ImportDatFile(back, view, f.messenger, again, 210);
        // The 4 points of Sample and the first one repeated, as the export writes them.
        EXPECT_EQ(back.count, 5) << "found without regard to case";
        EXPECT_EQ(Names(written.parent_path()), (std::vector<std::string>{"aile \xC3\xA9.DAT"}));
    }
}
#endif

TEST(WriteFailure, ReportWriteFailureTexts)
{
    UiFixture f;
    f.language = 1;
    ReportWriteFailure(f.messenger, WriteFailure::CannotCreate, "/x/a.DAT");
    ReportWriteFailure(f.messenger, WriteFailure::CannotWrite, "/x/a.DAT");
    // None must show nothing: five calls, four messages.
    ReportWriteFailure(f.messenger, WriteFailure::None, "/x/a.DAT");
    // The same messenger is used throughout, so the language has to be looked up at each message
    // and not once when it is built.
    f.language = 2;
    ReportWriteFailure(f.messenger, WriteFailure::CannotCreate, "/x/a.DAT");
    ReportWriteFailure(f.messenger, WriteFailure::CannotWrite, "/x/a.DAT");
    ASSERT_EQ(f.ui.messages.size(), 4u);
    EXPECT_EQ(f.ui.messages[0].text, "Impossible de créer : /x/a.DAT");
    EXPECT_EQ(f.ui.messages[1].text, "Impossible d'écrire : /x/a.DAT");
    EXPECT_EQ(f.ui.messages[2].text, "Creation failed : /x/a.DAT");
    EXPECT_EQ(f.ui.messages[3].text, "Write failed : /x/a.DAT");
    for (const auto& m : f.ui.messages) {
        EXPECT_EQ(m.buttons, MessageButtons::Ok);
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    }
}

} // namespace
} // namespace tv

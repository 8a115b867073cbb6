// The sweep of temporary files left by writes that were killed half-way:
// only the writer's own names, old enough, of this user, in the folder given.
#include "core/NativeFile.h"
#include "files/SafeWriter.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(LeftoverTemporaries, OnlyOldOwnFilesOfTheWritersPatternGo)
{
    TempDir dir;
    const auto age = [&](const std::string& name, std::chrono::seconds ago) {
        fs::last_write_time(dir.Path() / name, fs::file_time_type::clock::now() - ago);
    };
    struct Case {
        const char* name;
        std::chrono::seconds age;
        bool removed;
    };
    const Case cases[] = {
        {".tv0123abcd.tmp", std::chrono::seconds(120), true},
        {".tvffffffff.tmp", std::chrono::hours(48), true},
        {".tv01234567.tmp", std::chrono::seconds(20), false}, // another copy may be writing it
        {".tv4567CDEF.tmp", std::chrono::seconds(120), false}, // not a name the writer makes
        {".tv0123abc.tmp", std::chrono::seconds(120), false},
        {".tv0123abcde.tmp", std::chrono::seconds(120), false},
        {"tv0123abcd.tmp", std::chrono::seconds(120), false},
        {".tv0123abcd.tmp~", std::chrono::seconds(120), false},
        {"wing.DAT", std::chrono::seconds(120), false},
        {"TorVelin.ini", std::chrono::seconds(120), false},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir.File(c.name), "x");
        age(c.name, c.age);
    }
    // A folder and a file below it with the pattern's name stay too.
    fs::create_directory(dir.Path() / ".tv00000000.tmp");
    fs::create_directory(dir.Path() / "sub");
    test::WriteFile(dir.File("sub/.tv11111111.tmp"), "x");
    age("sub/.tv11111111.tmp", std::chrono::hours(1));
    const int expected = 2;
#ifndef _WIN32
    std::error_code ec;
    fs::create_symlink(dir.File("wing.DAT"), dir.Path() / ".tv22222222.tmp", ec);
    if (geteuid() == 0) {
        // Another user's file of the pattern in a folder root shares with them.
        test::WriteFile(dir.File(".tv33333333.tmp"), "theirs");
        ASSERT_EQ(chown(dir.File(".tv33333333.tmp").c_str(), 61001, 61001), 0);
        age(".tv33333333.tmp", std::chrono::hours(1));
    }
#endif
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    EXPECT_EQ(RemoveLeftoverTemporaries(dir.Path(), now), expected);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir.Path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir.Path() / ".tv00000000.tmp"));
    EXPECT_TRUE(fs::exists(dir.Path() / "sub" / ".tv11111111.tmp"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ".tv22222222.tmp"));
    if (geteuid() == 0)
        EXPECT_EQ(test::ReadFile(dir.File(".tv33333333.tmp")), "theirs");
#endif
    EXPECT_EQ(RemoveLeftoverTemporaries(dir.Path() / "missing", now), 0);
}

TEST(LeftoverTemporaries, TheWritersOwnNamesAreThePattern)
{
    TempDir dir;
    TextFileWriter writer(dir.File("wing.DAT"));
    ASSERT_TRUE(writer.Create());
    int temporaries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        temporaries += IsWriterTemporaryName(PathToUtf8(e.path().filename()));
    EXPECT_EQ(temporaries, 1);
    writer.Abandon();
}

} // namespace
} // namespace tv

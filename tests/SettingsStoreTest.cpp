// The settings store: defaults, case-blind keys, values kept as typed, number
// reading, and a file changed one line at a time under a lock.
#include "settings/SettingsStore.h"

#include "files/IniFile.h"
#include "files/SettingsLocation.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>

#ifdef __linux__
#include <sys/inotify.h>
#endif
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class SettingsStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string ini = dir.File("TorVelin.ini");
};

TEST_F(SettingsStoreTest, FirstRunGivesEveryReaderItsDefault)
{
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 2);
    EXPECT_EQ(ReadSettingNumber(store, SettingSonRead), 1);
    EXPECT_EQ(ReadSettingNumber(store, SettingTips), 1);
    EXPECT_EQ(ReadSettingNumber(store, "Tips", 0), 0); // the tip dialog's own default
    EXPECT_EQ(ReadSettingNumber(store, SettingNumTip), 0);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingTailleCroix), 5);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurCroixFin), 0);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurCroixPoint), 0);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurTrait), 0);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingZoomGrand), 110);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingZoomPetit), 105);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingDepGrand), 10);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingDepPetit), 1);
    EXPECT_EQ(ReadSettingText(store, SettingRepInstall), "C:\\TORVELIN");
    EXPECT_FALSE(std::filesystem::exists(ini)); // reading never writes
}

TEST_F(SettingsStoreTest, KeysMatchWithoutRegardToCase)
{
    {
        SettingsStore store(ini);
        ASSERT_TRUE(WriteSetting(store, SettingSonWrite.key, "4"));
        EXPECT_EQ(ReadSettingNumber(store, SettingSonRead), 4);
    }
    WriteFile(ini, "[TORVELIN]\nson=3\n\n"); // a size of its own, so the change is seen at once
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingNumber(store, SettingSonRead), 3);
    // A write replaces the other spelling rather than adding a second key.
    ASSERT_TRUE(WriteSetting(store, "Son", "6"));
    EXPECT_EQ(ReadFile(ini), "[TORVELIN]\nSon=6\n\n");
    EXPECT_EQ(ReadSettingNumber(store, "sOn", 0), 6);
}

TEST_F(SettingsStoreTest, HandEditedSectionInOtherCaseIsFound)
{
    WriteFile(ini, "[torvelin]\r\nLangue=1\r\n");
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 1);
    ASSERT_TRUE(WriteSetting(store, "Tips", "0"));
    EXPECT_EQ(ReadFile(ini), "[torvelin]\r\nLangue=1\r\nTips=0\r\n");
}

TEST_F(SettingsStoreTest, ByteOrderMarkOfAnEditorIsNoPartOfTheSection)
{
    // Notepad saves UTF-8 with a byte order mark before the first line.
    WriteFile(ini, "\xEF\xBB\xBF[TORVELIN]\r\nLangue=1\r\n");
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 1);
    ASSERT_TRUE(WriteSetting(store, "Tips", "0"));
    EXPECT_EQ(ReadFile(ini), "\xEF\xBB\xBF[TORVELIN]\r\nLangue=1\r\nTips=0\r\n");
}

// One 8-bit line must not turn the UTF-8 lines into mojibake: each value
// keeps its bytes, both when read and when the file is written again.
TEST_F(SettingsStoreTest, EachValueKeepsItsOwnEncoding)
{
    WriteFile(ini, "[TORVELIN]\r\nREP_INSTALL=/home/Jos\xC3\xA9/profils\r\nComment=caf\xE9\r\n");
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingText(store, SettingRepInstall), "/home/Jos\xC3\xA9/profils");
    EXPECT_EQ(ReadSettingText(store, "Comment", "", 64), "caf\xE9");
    ASSERT_TRUE(WriteSetting(store, "Langue", "1"));
    EXPECT_EQ(ReadFile(ini), "[TORVELIN]\r\nREP_INSTALL=/home/Jos\xC3\xA9/profils\r\nComment=caf\xE9\r\nLangue=1\r\n");
    SettingsStore again(ini);
    EXPECT_EQ(ReadSettingText(again, SettingRepInstall), "/home/Jos\xC3\xA9/profils");
    EXPECT_EQ(ReadSettingText(again, "Comment", "", 64), "caf\xE9");
}

TEST_F(SettingsStoreTest, WriteIsVisibleToEveryLaterRead)
{
    SettingsStore reader(ini);
    EXPECT_EQ(ReadSettingNumber(reader, SettingNumTip), 0); // reader has loaded the (missing) file
    {
        SettingsStore writer(ini);
        ASSERT_TRUE(WriteSettingNumber(writer, "NumTip", 7));
    }
    EXPECT_EQ(ReadSettingNumber(reader, SettingNumTip), 7);
    SettingsStore later(ini);
    EXPECT_EQ(ReadSettingNumber(later, SettingNumTip), 7);

    // A write from outside any store object (another process, an editor).
    WriteFile(ini, "[TORVELIN]\nNumTip=12345\n");
    EXPECT_EQ(ReadSettingNumber(reader, SettingNumTip), 12345);
}

TEST_F(SettingsStoreTest, ValuesAreKeptAsTyped)
{
    // What a generic INI format would misread: escapes, comments, lists.
    WriteFile(ini, "; my settings\n[TORVELIN]\nREP_INSTALL=C:\\TORVELIN\nOther=a,b;c \\t \n\n[Mine]\nx = 1\n");
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingText(store, SettingRepInstall), "C:\\TORVELIN");
    EXPECT_EQ(ReadSettingText(store, "Other", "", 64), "a,b;c \\t");
    ASSERT_TRUE(WriteSetting(store, "Langue", "1"));
    // The new key follows the section's last entry; every other line stays.
    EXPECT_EQ(ReadFile(ini),
              "; my settings\n[TORVELIN]\nREP_INSTALL=C:\\TORVELIN\nOther=a,b;c \\t \nLangue=1\n\n[Mine]\nx = 1\n");
}

TEST_F(SettingsStoreTest, WrittenTextReadsBackUnchanged)
{
    const std::string values[] = {"C:\\TORVELIN", "C:\\Mes profils\\a,b;c", "  padded  ", "\"quoted\"", "@Invalid()",
                                  "Dossier été", "", "="};
    for (const std::string& v : values) {
        {
            SettingsStore store(ini);
            ASSERT_TRUE(WriteSetting(store, "REP_INSTALL", v));
        }
        SettingsStore fresh(ini);
        EXPECT_EQ(ReadSettingText(fresh, SettingRepInstall), v);
    }
    SettingsStore store(ini);
    ASSERT_TRUE(WriteSetting(store, "REP_INSTALL", "first line\r\nREP_INSTALL=second"));
    EXPECT_EQ(ReadSettingText(store, SettingRepInstall), "first line");
}

TEST_F(SettingsStoreTest, TextIsCutToCapacityLessOne)
{
    SettingsStore store(ini);
    const std::string longFolder(300, 'd');
    ASSERT_TRUE(WriteSetting(store, "REP_INSTALL", longFolder));
    EXPECT_EQ(ReadSettingText(store, SettingRepInstall), std::string(255, 'd'));
    EXPECT_EQ(ReadSettingText(store, "Missing", "default", 4), "def"); // the default is cut too
    EXPECT_EQ(ReadSettingText(store, "Missing", "default", 1), "");
    EXPECT_EQ(ReadSettingText(store, "Missing", "default", 0), "");
    // Never half a character: "é" is two bytes.
    EXPECT_EQ(ReadSettingText(store, "Missing", "abé", 4), "ab");
}

TEST_F(SettingsStoreTest, NumbersAreTheDecimalTheTextBeginsWith)
{
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"1x", 1},
        {"abc", 0},
        {"", 0},
        {"  -12z", -12},
        {"+7", 7},
        {"- 5", 0},
        {"16777215", 16777215},
        {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    SettingsStore store(ini);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteSetting(store, "Taille_Croix", c.text));
        EXPECT_EQ(ReadSettingNumber(store, "Taille_Croix", 5), c.value);
        EXPECT_EQ(ReadSettingTextAsNumber(store, SettingTailleCroix), c.value);
    }
}

TEST_F(SettingsStoreTest, EachColourHasItsOwnDefault)
{
    SettingsStore store(ini);
    ASSERT_TRUE(WriteSettingNumber(store, "Couleur_Croix_Fin", 255));
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurCroixFin), 255);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurCroixPoint), 0);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurTrait), 0);
}

TEST_F(SettingsStoreTest, HandEditedDuplicatesKeepTheFirstValue)
{
    WriteFile(ini, "[TORVELIN]\nLangue=1\nLANGUE=2\n[Torvelin]\nlangue=3\n");
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 1);
}

TEST_F(SettingsStoreTest, NamesThatCannotBeKeysAreRefused)
{
    SettingsStore store(ini);
    for (const char* key : {"", "a=b", "a/b", "[x", "a\nb"})
        EXPECT_FALSE(WriteSetting(store, key, "1")) << key;
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(SettingsStoreTest, WriteThatCannotReachTheFileReportsFailure)
{
    WriteFile(dir.File("plain"), "not a folder");
    SettingsStore store(dir.File("plain/TorVelin.ini"));
    EXPECT_FALSE(WriteSetting(store, "Langue", "1"));
    // The run goes on with the new value, as the in-memory copies do; nothing
    // reached the disk.
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("plain")));
}

TEST(SettingsStoreLocation, PerUserFileIsUnderTheConfigFolder)
{
    TempDir dir;
#ifdef _WIN32
    const char* variable = "APPDATA";
    const std::string eol = "\r\n";
#else
    const char* variable = "XDG_CONFIG_HOME";
    const std::string eol = "\n";
#endif
    test::EnvGuard guard(variable);
    test::SetEnv(variable, dir.Path().string().c_str());
    SettingsStore store;
    const std::string expected = (dir.Path() / "TorVelin" / "TorVelin.ini").string();
    EXPECT_EQ(store.FilePath(), expected);
    EXPECT_EQ(UserSettingsFilePath(), expected) << "the command line reads the same file";
    ASSERT_TRUE(WriteSetting(store, "Langue", "1"));
    EXPECT_EQ(ReadFile(expected), "[TORVELIN]" + eol + "Langue=1" + eol);
}

// One change rewrites that key's line only: what a hand or another program
// put in the file stays byte for byte, a link keeps pointing at its file.
TEST_F(SettingsStoreTest, AChangeKeepsEveryOtherLineByteForByte)
{
    const std::string before = "; my settings\r\n[R\xE9glages]\r\nCl\xE9_perso=\xE9t\xE9\r\n[a/b]\r\nc=2\r\n"
                               "[TORVELIN]\r\nTips=1\r\nMine=\xEF\xBB\xBFvalue\r\nno equals sign here\r\n";
    const std::string target = dir.File("real.ini");
    WriteFile(target, before);
    std::error_code ec;
    std::filesystem::create_symlink(target, ini, ec);
    const bool linked = !ec;
    SettingsStore store(linked ? ini : target);
    ASSERT_TRUE(WriteSetting(store, "Tips", "0"));
    std::string after = before;
    after.replace(after.find("Tips=1"), 6, "Tips=0");
    EXPECT_EQ(ReadFile(target), after);
    if (linked) {
        EXPECT_TRUE(std::filesystem::is_symlink(ini));
    }
}


// A settings file of 2 MB is no settings file: it is not read (every reader
// gets its default), a change stays in memory, and the file is never
// rewritten; the listener hears of it once.
TEST_F(SettingsStoreTest, AFileOverOneMebibyteIsNeitherReadNorWritten)
{
    std::string big = "[TORVELIN]\nLangue=1\nTaille_Croix=9\n";
    big.resize(2 << 20, ';');
    WriteFile(ini, big);
    SettingsStore store(ini);
    std::vector<SettingsTrouble> heard;
    store.SetTroubleListener([&](SettingsTrouble t) { heard.push_back(t); });
    EXPECT_EQ(heard, std::vector<SettingsTrouble>{SettingsTrouble::TooLarge}) << "met at start, told when asked";
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 2);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingTailleCroix), 5);
    EXPECT_FALSE(WriteSetting(store, "Langue", "1"));
    EXPECT_FALSE(WriteSetting(store, "Tips", "0"));
    EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 1) << "kept for the run";
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(ReadFile(ini), big);
    EXPECT_EQ(SettingsTroubleText(2, SettingsTrouble::TooLarge, ini),
              "The settings file " + ini +
                  " is larger than 1 MiB: it is not read, the default settings apply and it is left as it is.");
}

// A 250 MB file in the settings file's place costs the start nothing: it is
// refused by its size, unread. (A sparse file: quick to make.)
TEST_F(SettingsStoreTest, AHugeFileDoesNotSlowTheStart)
{
    WriteFile(ini, "[TORVELIN]\nLangue=1\n");
    std::filesystem::resize_file(ini, std::uintmax_t{250} << 20);
    const auto start = std::chrono::steady_clock::now();
    SettingsStore store(ini);
    const std::int32_t language = ReadSettingNumber(store, SettingLangue);
    const std::int32_t size = ReadSettingTextAsNumber(store, SettingTailleCroix);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(language, 2);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(ReadSettingsFileNumber(ini, SettingLangue), 2) << "the command line's reader too";
    EXPECT_LT(took, std::chrono::milliseconds(100));
}

#ifdef __linux__
// The paint's four reads at every frame open no file: the values come from
// memory. A change from outside is still seen at the next read.
TEST_F(SettingsStoreTest, ReadsComeFromMemory)
{
    WriteFile(ini, "[TORVELIN]\nTaille_Croix=7\nCouleur_Trait=255\n");
    SettingsStore store(ini);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingTailleCroix), 7);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.Path().c_str(), IN_OPEN | IN_ACCESS), 0);
    const auto opens = [&] {
        int count = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = read(watch, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++count;
        return count;
    };
    for (int frame = 0; frame < 1000; ++frame) {
        ReadSettingTextAsNumber(store, SettingTailleCroix);
        ReadSettingTextAsNumber(store, SettingCouleurCroixFin);
        ReadSettingTextAsNumber(store, SettingCouleurCroixPoint);
        ReadSettingTextAsNumber(store, SettingCouleurTrait);
    }
    EXPECT_EQ(opens(), 0) << "1000 frames opened the settings file";
    ASSERT_TRUE(WriteSetting(store, "Couleur_Croix_Fin", "65280"));
    opens();
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurCroixFin), 65280);
    EXPECT_EQ(opens(), 0) << "its own write is known without reading the file back";

    WriteFile(ini, "[TORVELIN]\nTaille_Croix=12\n");
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingTailleCroix), 12);
    EXPECT_EQ(ReadSettingTextAsNumber(store, SettingCouleurTrait), 0);
    close(watch);
}
#endif

#ifndef _WIN32
// Another program holds the settings lock (flock ... sleep 900): a change
// returns within 300 ms, is kept in memory, is said once, and reaches the
// file once the holder lets go.
TEST_F(SettingsStoreTest, AHeldLockDelaysTheWriteNotTheWindow)
{
    WriteFile(ini, "[TORVELIN]\nNumTip=3\n");
    test::LockHolder holder(ini + ".lock");
    ASSERT_TRUE(holder.Held());
    SettingsStore store(ini);
    std::vector<SettingsTrouble> heard;
    store.SetTroubleListener([&](SettingsTrouble t) { heard.push_back(t); });
    // The first change waits up to about 200 ms; the next ones, with the lock
    // known to be held, try once (a scroll bar's drag writes at every step).
    for (const auto& [key, value, bound] : {std::tuple{"Tips", "0", 300}, std::tuple{"NumTip", "4", 100},
                                            std::tuple{"NumTip", "4", 100}}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(WriteSetting(store, key, value));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(bound)) << key;
    }
    EXPECT_FALSE(store.WritePending());
    EXPECT_EQ(ReadSettingNumber(store, SettingTips), 0);
    EXPECT_EQ(ReadSettingNumber(store, SettingNumTip), 4);
    EXPECT_EQ(heard, std::vector<SettingsTrouble>{SettingsTrouble::Busy}) << "said once";
    EXPECT_EQ(ReadFile(ini), "[TORVELIN]\nNumTip=3\n");

    ASSERT_TRUE(holder.Release());
    EXPECT_TRUE(store.WritePending());
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(ReadFile(ini), "[TORVELIN]\nNumTip=4\nTips=0\n");
}

// What is still kept back when the store goes (the program ends) is written then.
TEST_F(SettingsStoreTest, WhatWasKeptBackIsWrittenAtTheEnd)
{
    test::LockHolder holder(ini + ".lock", 400);
    ASSERT_TRUE(holder.Held());
    {
        SettingsStore store(ini);
        EXPECT_FALSE(WriteSetting(store, "Langue", "1"));
    }
    EXPECT_TRUE(holder.Release());
    EXPECT_EQ(ReadSettingsFileNumber(ini, SettingLangue), 1);
}
#endif

#ifdef __linux__
// At exit the store waits for the lock while its holder works, though the
// file does not change (a peer starved of the processor mid-write); it
// gives up once the holder has slept for the idle wait, or when the most
// is spent: what was kept back is then lost, the file as it was.
TEST_F(SettingsStoreTest, AtExitTheLockIsWaitedForWhileItsHolderWorks)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    constexpr milliseconds Idle{300};
    struct Row {
        const char* what;
        int busyMs;        // the holder works this long, then lets go (-1: never)
        bool sleeps;       // else the holder sleeps with the lock
        milliseconds most; // the exit wait's bound
        bool written;
        milliseconds least, longest; // the exit's time
    };
    const Row rows[] = {
        // The longest times only say the exit is not hung: generous, for a
        // machine busy with other tests.
        // The holder works 1.2 s from its own start, some of which passes
        // before the store's exit begins: past two idle waits is enough.
        {"a holder working past the idle wait", 1200, false, milliseconds(8000), true, 2 * Idle,
         milliseconds(9000)},
        {"a holder asleep", -1, true, milliseconds(8000), false, Idle, milliseconds(6000)},
        {"a holder that never stops working", -1, false, milliseconds(1200), false, milliseconds(1200),
         milliseconds(6000)},
    };
    for (const Row& row : rows) {
        WriteFile(ini, "[TORVELIN]\nLangue=2\n");
        test::LockHolder holder(ini + ".lock", row.busyMs,
                                row.sleeps ? test::LockHolder::While::Asleep : test::LockHolder::While::Working);
        ASSERT_TRUE(holder.Held()) << row.what;
        Clock::time_point start;
        {
            SettingsStore store(ini);
            store.SetExitWait(Idle, row.most);
            EXPECT_FALSE(WriteSetting(store, "Langue", "1")) << row.what;
            start = Clock::now();
        }
        const auto took = Clock::now() - start;
        EXPECT_GE(took, row.least) << row.what;
        EXPECT_LT(took, row.longest) << row.what;
        EXPECT_EQ(ReadSettingsFileNumber(ini, SettingLangue), row.written ? 1 : 2) << row.what;
        std::printf("[ figures  ] %s: the exit took %lld ms\n", row.what,
                    static_cast<long long>(std::chrono::duration_cast<milliseconds>(took).count()));
    }
}
#endif

#ifndef _WIN32
// A named pipe or a link to /dev/zero in the settings file's place: the
// program starts with its defaults at once, and nothing replaces them.
TEST_F(SettingsStoreTest, APipeOrADeviceIsNoSettingsFile)
{
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe);
        std::filesystem::remove(ini);
        if (pipe)
            ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", ini);
        SettingsStore store(ini);
        EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 2);
        EXPECT_FALSE(WriteSetting(store, "Langue", "1"));
        EXPECT_EQ(ReadSettingNumber(store, SettingLangue), 1) << "kept for the run";
        EXPECT_EQ(std::filesystem::is_fifo(ini), pipe);
    }
}

// Two programs changing different keys at once: each change is made on the
// file as the other left it, so none is lost. A change that found the lock
// busy for too long is written with the next one, or at the end.
TEST_F(SettingsStoreTest, TwoProgramsSavingAtOnceKeepBothChanges)
{
    WriteFile(ini, "; shared\n[TORVELIN]\n");
    constexpr int Rounds = 150;
    const pid_t child = fork();
    if (child == 0) {
        {
            SettingsStore store(ini);
            for (int i = 0; i < Rounds; ++i)
                WriteSettingNumber(store, "Child" + std::to_string(i), i);
        }
        _exit(0);
    }
    {
        SettingsStore store(ini);
        for (int i = 0; i < Rounds; ++i)
            WriteSettingNumber(store, "Parent" + std::to_string(i), i);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<IniEntry> entries = ParseIniText(ReadFile(ini));
    EXPECT_EQ(entries.size(), 2u * Rounds);
    for (int i = 0; i < Rounds; ++i) {
        EXPECT_EQ(FindIniValue(entries, "TORVELIN", "Child" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(FindIniValue(entries, "TORVELIN", "Parent" + std::to_string(i)), std::to_string(i));
    }
    EXPECT_EQ(ReadFile(ini).rfind("; shared\n", 0), 0u);
}
#endif

} // namespace
} // namespace tv

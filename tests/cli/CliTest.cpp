// Runs the built torvelin-cli and checks its output, its messages, its files and its exit status.
#include "../BmpBuilder.h"
#include "../TestSupport.h"
#include "CliRunner.h"

#include "core/RunFolder.h"
#include "session/Recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using test::CliResult;

// Each test runs in a folder of its own, which is also the child's HOME and
// configuration folder (%APPDATA% on Windows), so the real user's settings
// are never touched.
class CliTest : public ::testing::Test {
protected:
    TempDir dir;

    CliResult Run(const std::vector<std::string>& args, const std::string& locale = "C")
    {
        return test::RunCli(TORVELIN_CLI, dir.Path().string(), args, locale);
    }

    std::string File(const std::string& name) const { return dir.File(name); }

    // Whether the folder holds a file of exactly this name, case included:
    // on Windows, exists("out.dat") is true of "out.DAT" too.
    bool HasFile(const std::string& name) const
    {
        const std::filesystem::path path = dir.Path() / name;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec))
            if (entry.path().filename().string() == path.filename().string())
                return true;
        return false;
    }
};

TEST_F(CliTest, FreshStateIsTheFirstPaintedMainWindow)
{
    const CliResult r = Run({"--print"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "OffsetZero 10 300 0\nOffsetImage 0 0\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, ActionsRunInCommandLineOrder)
{
    const CliResult r = Run({"--append", "1,2", "--append", "5,6", "--print", "--move", "0,7,8", "--insert", "1,3,3",
                             "--print", "--delete", "2", "--undo", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The insertion is journalled, so Undo goes back to its snapshot.
    EXPECT_EQ(r.out, "OffsetZero 10 300 4\nOffsetImage 0 0\nECRAN 1 2\nECRAN 5 6\n"
                     "OffsetZero 10 300 4\nOffsetImage 0 0\nECRAN 7 8\nECRAN 5 6\nECRAN 3 3\n"
                     "OffsetZero 10 300 4\nOffsetImage 0 0\nECRAN 7 8\nECRAN 5 6\nECRAN 3 3\n");
    EXPECT_EQ(r.err, "");
}

// A run of --step actions is one change, as the Deformations dialog at OK:
// one --undo takes the whole run back, and the next run is a change of its own.
TEST_F(CliTest, ARunOfStepsIsOneJournalledChange)
{
    const CliResult r = Run({"--append", "0,0", "--append", "100,20", "--append", "200,0", "--step", "move:5,0",
                             "--step", "mirror", "--step", "move:0,1", "--append", "300,0", "--step", "move:1,0",
                             "--undo", "--print", "--undo", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "OffsetZero 10 300 295\nOffsetImage 0 0\nECRAN 5 1\nECRAN 105 -19\nECRAN 205 1\nECRAN 300 0\n"
                     "OffsetZero 10 300 200\nOffsetImage 0 0\nECRAN 5 1\nECRAN 105 -19\nECRAN 205 1\n");
}

TEST_F(CliTest, ViewActionsChangeWhatIsPrinted)
{
    const CliResult r = Run({"--client", "1000,200", "--print", "--origin", "-5,40", "--image-offset", "7,-8",
                             "--zoom", "0.5", "--zoom", "4", "--append", "-1,0", "--append", "3,-4", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "OffsetZero 10 300 0\nOffsetImage 0 0\n" // the client size does not move the origin
                     "OffsetZero -5 40 0\nOffsetImage 7 -8\nECRAN 3 -4\n"); // x < 0 is refused silently

    // The small zooms are named too, and the command line keeps what it is given.
    for (const char* zoom : {"0.25", "0.125", "0.0625"}) {
        const CliResult small = Run({"--zoom", zoom, "--origin", "10,300", "--append", "5,6", "--print"});
        EXPECT_EQ(small.status, 0) << zoom << small.err;
        EXPECT_EQ(small.out, "OffsetZero 10 300 0\nOffsetImage 0 0\nECRAN 5 6\n") << zoom;
    }
}

// One line naming the fault, then the pointer to --help, as GNU programs print.
void ExpectUsageErrorLines(const std::string& err)
{
    const std::string tail = "\nTry 'torvelin-cli --help' for more information.\n";
    ASSERT_GT(err.size(), tail.size()) << err;
    EXPECT_EQ(err.rfind("torvelin-cli: ", 0), 0u) << err;
    EXPECT_EQ(err.substr(err.size() - tail.size()), tail) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

TEST_F(CliTest, UsageErrorsRunNothing)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--append", "1,2", "--print", "--bogus"},
        {"--print", "--zoom", "3"},
        {"--print", "--zoom", "1.5"},
        {"--print", "--zoom", "0x4"}, // only plain decimals name a zoom
        {"--print", "--zoom", "+4"},
        {"--print", "--zoom", " 4"},
        {"--print", "--zoom", "4e0"},
        {"--print", "--zoom", "0.3"},
        {"--print", "--open-dat", "--print"}, // the file is missing, not "--print"
        {"--print", "--append", "1"},
        {"--print", "--append", "1,2,3"},
        {"--print", "--append", "x,2"},
        {"--print", "--append", "99999999999,2"},
        {"--print", "--append"},
        {"--print", "--move", "0,1"},
        {"--print", "--client", "-1,600"},
        {"--print", "--client", "40000,600"},
        {"--print", "--language", "fr"},
        {"--print", "--step", "enlarge:huge"},
        {"--print", "--step", "rotate"},
        {"--print", "--step", "move:1"},
        {"--print", "--step", "chord-on-axis:1"},
        {"--print", "--trace", "19"}, // 20 ... 3000 points
        {"--print", "--trace", "3001"},
        {"--print", "--trace"},
        {"--print", "--spacing", "even"}, // only after a --trace
        {"--print", "--trace", "160", "--print", "--spacing", "even"},
        {"--print", "--trace", "160", "--spacing", "cos"},
        {"--print", "--pick", "10,20"}, // only after a --trace
        {"--print", "--trace", "160", "--pick", "10"},
        {"--print", "--print=yes"},
        {"--print", "--export-dat", ""},
        // A name with no file part would write a hidden ".DAT" in the folder.
        {"--append", "1,1", "--export-dat", "out/"},
        {"--append", "1,1", "--export-dat", "."},
        {"--append", "1,1", "--save-tvl", "out/.."},
        {"--append", "1,1", "--export-wng", "out/."},
        {},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ExpectUsageErrorLines(r.err);
    }
    EXPECT_FALSE(std::filesystem::exists(File("config/TorVelin/TorVelin.ini")));
    EXPECT_FALSE(HasFile(".DAT"));
    EXPECT_FALSE(HasFile("out/.DAT"));
}

// --save-tvl writes what the window's Save project writes, for an empty
// outline too: the view's lines, no point.
TEST_F(CliTest, AnEmptyOutlineIsSavedAsTheEmptyProject)
{
    const CliResult r = Run({"--save-tvl", "empty"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadFile(File("empty.TVL")), "OffsetZero 10 300 0\r\nOffsetImage 0 0\r\n");
}

// A settings file over 1 MiB is not read: a note says so, the defaults
// apply (English), the exit status stays 0 and the file is left as it is.
TEST_F(CliTest, ASettingsFileTooLargeToReadIsANote)
{
    std::filesystem::create_directories(File("config/TorVelin"));
    const std::string ini = File("config/TorVelin/TorVelin.ini");
    std::string big = "[TORVELIN]\r\nLangue=1\r\n";
    big.resize(std::size_t{2} << 20, ';');
    WriteFile(ini, big);
    const CliResult r = Run({"--open-dat", "missing.dat"});
    EXPECT_EQ(r.status, 1) << "the missing file counts, the note does not";
#ifdef _WIN32
    const std::string shown = r.err.substr(0, r.err.find(" is larger"));
    EXPECT_EQ(shown.rfind("torvelin-cli: The settings file ", 0), 0u) << r.err;
    EXPECT_EQ(shown.substr(shown.size() - 12), "TorVelin.ini") << r.err;
#else
    const std::string shown = "torvelin-cli: The settings file " + ini;
#endif
    EXPECT_EQ(r.err, shown + " is larger than 1 MiB: it is not read, the default settings apply and it is left as "
                             "it is.\ntorvelin-cli: missing.DAT: cannot open\n");
    EXPECT_EQ(Run({"--print"}).status, 0);
    EXPECT_EQ(ReadFile(ini), big);
}

TEST_F(CliTest, ATraceWithoutAPictureSaysSoAndStopsTheRun)
{
    const CliResult r = Run({"--append", "1,1", "--append", "9,2", "--trace", "160", "--export-dat", "x", "--print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TorVelin: No picture to trace: open a picture first.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(File("x.DAT")));
}

TEST_F(CliTest, IndexOutsideTheDrawingIsAUsageErrorWhenItsActionRuns)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--append", "1,2", "--print", "--move", "1,0,0", "--print"},
        {"--append", "1,2", "--print", "--delete", "-1", "--print"},
        {"--append", "1,2", "--print", "--insert", "5,0,0", "--print"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 2);
        // The actions before it have run; none after it.
        EXPECT_EQ(r.out, "OffsetZero 10 300 0\nOffsetImage 0 0\nECRAN 1 2\n");
        ExpectUsageErrorLines(r.err);
        EXPECT_NE(r.err.find("point index"), std::string::npos) << r.err;
    }
    const CliResult empty = Run({"--delete", "0"});
    EXPECT_EQ(empty.status, 2);
}

TEST_F(CliTest, MissingInputIsReportedAndTheRunGoesOn)
{
    std::filesystem::create_directories(File("folder.DAT"));
    struct Case {
        std::vector<std::string> open;
        std::string lookedFor; // as the reader forces the name
    };
    std::vector<Case> cases = {
        {{"--open-dat", "nothing.dat"}, "nothing.DAT"},
        {{"--open-tvl", "nothing.tvl"}, "nothing.TVL"},
        {{"--open-wng", "nothing.wng"}, "nothing.WNG"},
        {{"--open-koo", "nothing.koo"}, "nothing.KOO"},
        {{"--open-kelmora", "nothing.dat"}, "nothing.DAT"},
        {{"--open-dxf", "nothing.dxf"}, "nothing.DXF"},
        {{"--open-image", "nothing.bmp"}, "nothing.bmp"},
        {{"--open-dat", "folder.dat"}, "folder.DAT"}, // a folder cannot be read
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo(File("pipe.DAT").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", File("zero.DAT"));
    cases.push_back({{"--open-dat", "pipe.dat"}, "pipe.DAT"}); // nor a named pipe, which would wait for a writer
    cases.push_back({{"--open-dat", "zero.dat"}, "zero.DAT"}); // nor a device, which may never end
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.open));
        std::vector<std::string> args = c.open;
        args.insert(args.end(), {"--append", "1,2", "--print"});
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "OffsetZero 10 300 0\nOffsetImage 0 0\nECRAN 1 2\n"); // the later actions ran
        const std::string line = "torvelin-cli: " + c.lookedFor + ": cannot open\n";
        EXPECT_EQ(r.err.rfind(line, 0), 0u) << r.err;
    }

    // A name that matches without regard to case is found, as the reader finds it.
    WriteFile(File("rib.dat"), "1.0 0.0\n0.0 0.0\n1.0 0.0\n");
    const CliResult found = Run({"--open-dat", "RIB.dat", "--export-dat", "out.dat"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.err, "");
    EXPECT_TRUE(HasFile("out.DAT"));
}

TEST_F(CliTest, MessagesGoToStandardErrorInTheInterfaceLanguage)
{
    const std::string target = File("missing/out.dat");
    const std::vector<std::string> draw = {"--append", "10,0", "--append", "0,5"};

    std::vector<std::string> english = draw;
    english.insert(english.end(), {"--export-dat", target});
    CliResult r = Run(english);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TorVelin: Creation failed : " + File("missing/out.DAT") + "\n");
#ifndef _WIN32
    // A French locale does not change it: scripts read these lines.
    r = Run(english, "fr_FR.UTF-8");
    EXPECT_EQ(r.err, "TorVelin: Creation failed : " + File("missing/out.DAT") + "\n");
#endif

    std::vector<std::string> french = {"--language", "1"};
    french.insert(french.end(), english.begin(), english.end());
    r = Run(french);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TorVelin: Impossible de créer : " + File("missing/out.DAT") + "\n");

    // The language comes from the Langue setting, read as a hand-edited value.
    std::filesystem::create_directories(File("config/TorVelin"));
    WriteFile(File("config/TorVelin/TorVelin.ini"), "[torvelin]\nLANGUE=1x\n");
    r = Run(english);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TorVelin: Impossible de créer : " + File("missing/out.DAT") + "\n");

    // The point-limit message is French whatever the language.
    std::string full;
    for (int i = 0; i < 3000; ++i)
        full += "0.5 0.0\n";
    WriteFile(File("full.DAT"), full);
    r = Run({"--language", "2", "--open-dat", "full.dat", "--append", "1,1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Erreur: Pas plus de 3000 points\n");
}

TEST_F(CliTest, WritersFollowTheirOwnNameRules)
{
    const CliResult r = Run({"--append", "20,0", "--append", "0,5", "--append", "0,-5", "--export-dat", "out.dat",
                             "--save-tvl", "proj.tvl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(HasFile("out.dat"));
    EXPECT_TRUE(HasFile("out.DAT"));
    EXPECT_TRUE(HasFile("proj.TVL"));
    EXPECT_EQ(ReadFile(File("out.DAT")), "1.00000 0.00000\r\n0.00000 0.25000\r\n0.00000 -0.25000\r\n"
                                         "1.00000 0.00000\r\n");
    EXPECT_EQ(ReadFile(File("proj.TVL")), "OffsetZero 10 300 20\r\nOffsetImage 0 0\r\nECRAN 20 0\r\n"
                                          "ECRAN 0 5\r\nECRAN 0 -5\r\n");
    // Read back by the project reader.
    const CliResult back = Run({"--open-tvl", "proj.tvl", "--print"});
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, "OffsetZero 10 300 20\nOffsetImage 0 0\nECRAN 20 0\nECRAN 0 5\nECRAN 0 -5\n");
}

// A writer replaces only the last extension of the name and appends one to a
// name without: no output lands on its input or on another output.
TEST_F(CliTest, WrittenNamesNeverCollide)
{
    WriteFile(File("wing.DAT"), ReadFile(std::string(TORVELIN_TEST_DATA) + "/airfoils/clarky.dat"));
    const std::string input = ReadFile(File("wing.DAT"));
    const CliResult r = Run({"--open-dat", "wing.DAT", "--step", "mirror", "--export-dat", "wing.mirrored.dat",
                             "--save-tvl", "rib1", "--append", "1,1", "--save-tvl", "rib2", "--export-wng",
                             "n2412"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(File("wing.DAT")), input) << "the input is never replaced";
    EXPECT_TRUE(HasFile("wing.mirrored.DAT"));
    EXPECT_TRUE(HasFile("rib1.TVL"));
    EXPECT_TRUE(HasFile("rib2.TVL"));
    EXPECT_TRUE(HasFile("n2412.WNG"));
    EXPECT_FALSE(HasFile("rTVL"));
    EXPECT_FALSE(HasFile("n2WNG"));
    EXPECT_NE(ReadFile(File("rib1.TVL")), ReadFile(File("rib2.TVL")));
}

// An import that finds no point writes no coordinate file, and a good one
// of that name stays as it was.
TEST_F(CliTest, ImportOfNoPointLeavesTheCoordinateFileAlone)
{
    const struct {
        std::string input, option, output;
    } cases[] = {
        {"garbage.WNG", "--open-wng", "garbage.DAT"},
        {"garbage.KOO", "--open-koo", "garbageC.DAT"},
        {"kelmora.DAT", "--open-kelmora", "kelmoraC.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        WriteFile(File(c.input), "no profile here\r\n12 x\r\n");
        WriteFile(File(c.output), "1.00000 0.00000\r\n");
        const CliResult r = Run({c.option, c.input, "--print"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFile(File(c.output)), "1.00000 0.00000\r\n");
        std::filesystem::remove(File(c.output));
        EXPECT_EQ(Run({c.option, c.input}).status, 0);
        EXPECT_FALSE(HasFile(c.output));
    }
}

#ifndef _WIN32
// Under a file-size limit an export fails with the writer's message, the old
// file kept and no temporary file left, instead of the process being killed
// by SIGXFSZ half-way through.
TEST_F(CliTest, AFileSizeLimitIsAWriteFailureNotAKill)
{
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += std::to_string(1.0 - i / 3000.0) + " " + std::to_string((i % 50) / 1000.0) + "\r\n";
    WriteFile(File("big.dat"), big);
    WriteFile(File("good.DAT"), "good\r\n");
    const std::string cmd = "cd " + test::Quote(dir.Path().string()) + " && ulimit -f 8 && " +
                            test::Quote(TORVELIN_CLI) + " --open-dat big.dat --export-dat good.dat 2>err.txt";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    // The open is journalled: its snapshot meets the limit first.
    const std::string err = ReadFile(File("err.txt"));
    EXPECT_TRUE(err.starts_with("TorVelin: Write failed : ")) << err;
    EXPECT_NE(err.find("/TEMP0000.TVL\n"), std::string::npos) << err;
    EXPECT_TRUE(err.ends_with("\nTorVelin: Write failed : good.DAT\n")) << err;
    EXPECT_EQ(ReadFile(File("good.DAT")), "good\r\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".tv", 0), std::string::npos) << entry.path();
}
#endif

#ifndef _WIN32
// With no usable state folder and a temporary folder that is missing, the
// snapshots go to the cache folder, said once as a note: the edits and the
// export succeed and the run exits 0.
TEST_F(CliTest, NoUsableStateOrTemporaryFolderFallsBackOnce)
{
    WriteFile(File("state"), "a file where the state folder should be");
    test::EnvGuard tmp("TMPDIR");
    test::SetEnv("TMPDIR", File("missing").c_str());
    test::EnvGuard cache("XDG_CACHE_HOME");
    test::SetEnv("XDG_CACHE_HOME", File("cache").c_str());
    test::EnvGuard runtime("XDG_RUNTIME_DIR");
    test::SetEnv("XDG_RUNTIME_DIR", nullptr);
    const CliResult r = Run({"--append", "20,0", "--append", "0,5", "--append", "0,-5", "--undo", "--export-dat",
                             "out.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(HasFile("out.DAT"));
    EXPECT_EQ(r.err.rfind("torvelin-cli: The state folder cannot be used: the undo steps go to " + File("cache") +
                              "/TorVelin/torvelin-",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(File("cache") + "/TorVelin")) << "the run removed its folder";
}
#endif

TEST_F(CliTest, DatReaderScalesByTheClientWidth)
{
    WriteFile(File("wing.DAT"), "1.0 0.0\n0.5 0.1\n");
    CliResult r = Run({"--open-dat", "wing.dat", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "OffsetZero 10 300 396\nOffsetImage 0 0\nECRAN 791 0\nECRAN 395 79\n"); // 800 - 10 + 1
    r = Run({"--client", "401,600", "--open-dat", "wing.dat", "--print"});
    EXPECT_EQ(r.out, "OffsetZero 10 300 196\nOffsetImage 0 0\nECRAN 392 0\nECRAN 196 39\n");
}

TEST_F(CliTest, ExportIsTheSameUnderAFrenchLocale)
{
    // The child takes its numeric locale as torvelin-cli does; a probe started
    // the same way shows whether it really is French. On Linux it is the
    // LC_ALL given. On Windows it is the user's locale, which every child
    // inherits: .ci/windows runs this executable under a French one, so
    // there the plain run below is French too and the bytes it wrote are
    // what shows a French printf.
    const std::string french = "fr_FR.UTF-8";
    const CliResult probe = test::RunCli(TORVELIN_LOCALE_PROBE, dir.Path().string(), {}, french);
    ASSERT_EQ(probe.status, 0);
    if (probe.out.substr(probe.out.find('\n') + 1) != ",\n")
        GTEST_SKIP() << "a child is not given a French numeric locale (./test generates fr_FR.UTF-8; "
                        "under Wine, LC_ALL=fr_FR.UTF-8 sets the user's): "
                     << probe.out;
#ifdef _WIN32
    EXPECT_EQ(probe.out, "French_France.1252\n,\n");
#else
    EXPECT_EQ(probe.out, french + "\n,\n");
#endif
    const std::string profile = std::string(TORVELIN_TEST_DATA) + "/airfoils/clarky.dat";
    const CliResult c = Run({"--open-dat", profile, "--export-dat", "c.dat", "--print"});
    const CliResult f = Run({"--open-dat", profile, "--export-dat", "f.dat", "--print"}, french);
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(f.status, 0) << f.err;
    const std::string dat = ReadFile(File("c.DAT"));
    ASSERT_NE(dat.find("0.98989 0.00253\r\n"), std::string::npos); // a French printf writes "0,98989"
    EXPECT_EQ(ReadFile(File("f.DAT")), dat);
    EXPECT_EQ(f.out, c.out);
}

TEST_F(CliTest, DeformationStepsReadAnglesAsTheDialogDoes)
{
    const std::vector<std::string> outline = {"--append", "0,0", "--append", "100,0", "--append", "100,10"};
    struct Case {
        std::string step;
        std::string points;
    };
    const Case cases[] = {
        {"rotate:abc", "ECRAN -50 -5\nECRAN 50 -5\nECRAN 50 5\n"}, // not a number: 0 degrees
        {"rotate:+90", "ECRAN -50 -5\nECRAN 50 -5\nECRAN 50 5\n"},
        {"rotate:", "ECRAN -50 -5\nECRAN 50 -5\nECRAN 50 5\n"},
        {"rotate:90 ", "ECRAN -50 -5\nECRAN 50 -5\nECRAN 50 5\n"},
        {"rotate:90", "ECRAN 5 -50\nECRAN 5 50\nECRAN -5 50\n"},
        {"rotate:  90", "ECRAN 5 -50\nECRAN 5 50\nECRAN -5 50\n"}, // leading blanks are skipped
        {"rotate:-90", "ECRAN -5 50\nECRAN -5 -50\nECRAN 5 -50\n"},
        {"project-y:0", "ECRAN 0 0\nECRAN 100 0\nECRAN 100 0\n"},
        {"project-x:-90", "ECRAN 0 0\nECRAN -100 0\nECRAN -100 10\n"},
        {"enlarge-y:page", "ECRAN 0 0\nECRAN 100 0\nECRAN 100 15\n"},
        {"shrink:line", "ECRAN 0 0\nECRAN 91 0\nECRAN 91 9\n"},
        {"move:-3,4", "ECRAN -3 4\nECRAN 97 4\nECRAN 97 14\n"},
        {"mirror", "ECRAN 0 0\nECRAN 100 0\nECRAN 100 -10\n"},
        {"reverse", "ECRAN 100 10\nECRAN 100 0\nECRAN 0 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<std::string> args = outline;
        args.insert(args.end(), {"--step", c.step, "--print"});
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::size_t first = r.out.find("ECRAN");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(r.out.substr(first), c.points);
    }
}

TEST_F(CliTest, ImportsWriteTheirCoordinateFileBeside)
{
    WriteFile(File("wing.KOO"), "WinFoil\n100 0\n50 5\n0 0\n50 -5\n100 0\n");
    CliResult r = Run({"--open-koo", "wing.koo", "--export-wng", "wing.wng"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(HasFile("wingC.DAT"));
    ASSERT_TRUE(HasFile("wing.WNG"));

    r = Run({"--open-wng", "wing.WNG", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ECRAN"), std::string::npos);
    EXPECT_TRUE(HasFile("wing.DAT"));
}

TEST_F(CliTest, ScanIsTracedWithoutAPaint)
{
    test::BmpLayout layout;
    layout.width = 40;
    layout.height = 20;
    layout.pixel = [](int x, int y) { return y == 10 && x >= 5 && x <= 30 ? 0 : 1; }; // entry 0 is black
    WriteFile(File("wing.bmp"), test::MakeBmp(layout));
    const CliResult r = Run({"--open-image", "wing.bmp", "--recognise", "--print", "--prune", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The image's corner is shown at (origin x, height / 2); nothing is pruned until --prune.
    std::string traced = "OffsetZero 10 300 25\nOffsetImage 10 10\n";
    for (int x = 40; x >= 15; --x)
        traced += "ECRAN " + std::to_string(x) + " 0\n";
    EXPECT_EQ(r.out, traced + "OffsetZero 10 300 25\nOffsetImage 10 10\nECRAN 40 0\nECRAN 15 0\n");

    // At zoom 0.5 every second image column is displayed, and only those are traced.
    for (const char* zoom : {"0.5", "0.50"}) {
        const CliResult half = Run({"--zoom", zoom, "--open-image", "wing.bmp", "--recognise", "--print"});
        EXPECT_EQ(half.status, 0) << half.err;
        std::string points;
        for (int x = 40; x >= 16; x -= 2)
            points += "ECRAN " + std::to_string(x) + " 0\n";
        const std::size_t first = half.out.find("ECRAN");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(half.out.substr(first), points);
    }

    layout.bitCount = 8;
    layout.palette.resize(256);
    WriteFile(File("grey.bmp"), test::MakeBmp(layout));
    const CliResult grey = Run({"--open-image", "grey.bmp"});
    EXPECT_EQ(grey.status, 1);
    EXPECT_EQ(grey.err, "TorVelin: err # 8\n");
}

TEST_F(CliTest, FolderOfDxfRibsConvertsToDat)
{
    const std::string rib = "0\nSECTION\n2\nENTITIES\n"
                            "0\nLINE\n10\n0.0\n20\n0.0\n11\n10.0\n21\n0.0\n"
                            "0\nLINE\n10\n10.0\n20\n0.0\n11\n5.0\n21\n2.0\n"
                            "0\nENDSEC\n0\nEOF\n";
    std::filesystem::create_directories(File("ribs"));
    WriteFile(File("ribs/r1.dxf"), rib);
    WriteFile(File("ribs/r2.dxf"), rib);
    // As a script's loop over ribs/*.dxf would: one run per rib, relative names.
    for (const std::string stem : {"ribs/r1", "ribs/r2"}) {
        const CliResult r = Run({"--open-dxf", stem + ".dxf", "--export-dat", stem + ".dat"});
        ASSERT_EQ(r.status, 0) << stem << ": " << r.err;
        EXPECT_EQ(r.err, "");
    }
    // Scaled to span 800 - 2 - 10 = 788 pixels and centred: (0, -78), (788, -78),
    // (394, 79); written from the trailing edge round, closed by its copy.
    for (const char* name : {"ribs/r1.DAT", "ribs/r2.DAT"}) {
        EXPECT_TRUE(HasFile(name)) << name;
        EXPECT_EQ(ReadFile(File(name)), "1.00000 -0.09898\r\n0.50000 0.10025\r\n0.00000 -0.09898\r\n"
                                        "1.00000 -0.09898\r\n");
    }
}

#ifndef _WIN32
TEST_F(CliTest, LostPrintIsNotASuccess)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    using test::Quote;
    const std::string home = Quote(dir.Path().string());
    const std::string cmd = "cd " + home + " && env HOME=" + home + " XDG_CONFIG_HOME=" + home + " " +
                            Quote(TORVELIN_CLI) + " --append 1,2 --print >/dev/full 2>/dev/null";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}
#endif

TEST_F(CliTest, HelpAndVersion)
{
    CliResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: torvelin-cli"), std::string::npos);
    EXPECT_NE(r.out.find("--export-dat"), std::string::npos);
    r = Run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("torvelin-cli ", 0), 0u);
}

#ifndef _WIN32
// A script killed by SIGTERM (or anything else) leaves its undo steps kept
// apart: no window offers them, and the next run of the command line clears them.
TEST_F(CliTest, AKilledRunIsNeverOfferedAndTheNextRunClearsItsFolder)
{
    test::StateHome home;
    // Two points, then more printing than a pipe holds: the run blocks with
    // its snapshots written, since nobody reads its output.
    std::vector<std::string> args{TORVELIN_CLI, "--append", "10,0", "--append", "20,5"};
    for (int i = 0; i < 3000; ++i)
        args.push_back("--print");
    const auto start = [&args](int out) {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out, 1);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = start(fds[1]);
    close(fds[1]);
    const auto keptApart = [&home] {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(home.Folder(), ec))
            if (e.path().filename().string().rfind("cli-", 0) == 0)
                found.push_back(e.path());
        return found;
    };
    bool written = false;
    for (int i = 0; i < 500 && !written; ++i) {
        const std::vector<std::filesystem::path> folders = keptApart();
        written = folders.size() == 1 && std::filesystem::exists(folders[0] / "TEMP0001.TVL");
        if (!written)
            usleep(10'000);
    }
    ASSERT_TRUE(written);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(keptApart().size(), 1u) << "left by the killed run";
    EXPECT_TRUE(FindAbandonedRunFolders().empty());
    EXPECT_TRUE(FindRecoveryOffers().empty());

    args.resize(3); // --append 10,0
    const int null = open("/dev/null", O_WRONLY);
    const pid_t next = start(null);
    waitpid(next, &status, 0);
    close(null);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(keptApart().empty()) << "cleared by the next run, which removed its own at exit";
}
#endif

} // namespace
} // namespace tv

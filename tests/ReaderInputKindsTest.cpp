// Every reader opens regular files only: a named pipe or a device counts as a
// file that cannot be opened, so nothing waits for a writer or reads forever.
#include "core/Document.h"
#include "files/CoordinateFile.h"
#include "files/DxfImport.h"
#include "files/FileNames.h"
#include "files/ForeignProfile.h"
#include "files/ImageDib.h"
#include "files/ProjectFile.h"
#include "files/WngFile.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::UiFixture;

#ifndef _WIN32
struct ReaderCase {
    const char* what;
    const char* extension; // the one the reader forces
    // Runs the reader on name; true when it left everything as it was and
    // showed nothing.
    std::function<bool(const std::string& name)> run;
};

bool DrawingUntouched(const Drawing& d)
{
    return d.count == 1 && d[0] == DrawingPoint{7, 7};
}

std::vector<ReaderCase> Readers()
{
    auto withDrawing = [](auto read) {
        return [read](const std::string& path) {
            UiFixture f;
            Document doc;
            doc.drawing[doc.drawing.count++] = {7, 7};
            std::string name = path;
            read(doc, f.messenger, name);
            return DrawingUntouched(doc.drawing) && f.ui.messages.empty();
        };
    };
    return {
        {"coordinate file", "DAT", withDrawing([](Document& doc, const Messenger& m, std::string& name) {
             ImportDatFile(doc.drawing, doc.view, m, name, 800);
         })},
        {"project file", "TVL",
         withDrawing([](Document& doc, const Messenger& m, std::string& name) { LoadProjectFile(doc, m, name); })},
        {"WNG file", "WNG", withDrawing([](Document& doc, const Messenger& m, std::string& name) {
             ImportWngFile(doc.drawing, doc.view, m, name, 800);
         })},
        {"DXF file", "DXF", withDrawing([](Document& doc, const Messenger& m, std::string& name) {
             ImportDxfFile(doc.drawing, doc.view, m, name, 800);
         })},
        {"KOO file", "KOO", withDrawing([](Document& doc, const Messenger& m, std::string& name) {
             ImportForeignProfile(doc.drawing, doc.view, m, name, 800, "KOO");
         })},
        {"bitmap", "BMP",
         [](const std::string& name) {
             std::optional<ImageDib> image;
             LoadImageDib(image, name);
             return !image.has_value();
         }},
    };
}

// The reader runs in a child with an alarm, so that a reader that would wait
// or read forever fails the test instead of hanging the suite.
int InChildWithAlarm(const std::function<bool()>& body)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        alarm(30);
        // Nothing may escape into the test framework's copy in the child.
        try {
            _exit(body() ? 0 : 1);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    if (WIFSIGNALED(status))
        return 100 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

TEST(ReaderInputKinds, PipesAndDevicesCountAsFilesThatCannotBeOpened)
{
    TempDir dir;
    for (const ReaderCase& reader : Readers()) {
        const std::string pipe = dir.File(std::string("pipe.") + reader.extension);
        const std::string zero = dir.File(std::string("zero.") + reader.extension);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", zero);
        for (const std::string& name : {pipe, zero, dir.Path().string() + "/"}) {
            SCOPED_TRACE(std::string(reader.what) + " on " + name);
            EXPECT_EQ(InChildWithAlarm([&] { return reader.run(name); }), 0)
                << "1: something changed or was shown; 114: the reader never returned";
        }
    }
}

// No input of these formats comes near 256 MiB: a larger file (here sparse,
// so it costs no disk) is refused before it is read, as one that cannot be.
TEST(ReaderInputKinds, AFileOverTheSizeLimitIsNotRead)
{
    TempDir dir;
    for (const ReaderCase& reader : Readers()) {
        SCOPED_TRACE(reader.what);
        const std::string big = dir.File(std::string("big.") + reader.extension);
        test::WriteFile(big, "0.5 0.25\r\n");
        fs::resize_file(big, InputSizeLimit + 1);
        EXPECT_EQ(InChildWithAlarm([&] { return reader.run(big); }), 0);
        fs::remove(big);
    }
    const std::string atLimit = dir.File("limit.DAT");
    test::WriteFile(atLimit, "");
    fs::resize_file(atLimit, 1 << 20);
    EXPECT_TRUE(ReadWholeFile(atLimit).has_value()) << "an ordinary large file is read";
}

#if defined(__SANITIZE_ADDRESS__)
#define TORVELIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVELIN_ASAN 1
#endif
#endif

// Memory running out while a reader reads or decodes is a file that cannot
// be read, never an abort: made real in a child whose address space is cut
// to a little more than it uses (a 200 MiB file cannot be held, a 100 MiB
// bitmap can be read but not copied into its block).
TEST(ReaderInputKinds, MemoryRunningOutIsAFailedRead)
{
#ifdef TORVELIN_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves the address space it needs up front";
#else
    TempDir dir;
    for (const ReaderCase& reader : Readers()) {
        const bool bitmap = std::string(reader.extension) == "BMP";
        SCOPED_TRACE(reader.what);
        const std::string big = dir.File(std::string("big.") + reader.extension);
        test::WriteFile(big, bitmap ? std::string("BM") + std::string(12, '\0') + "\x28" : "0.5 0.25\r\n");
        fs::resize_file(big, (bitmap ? 100u : 200u) << 20);
        EXPECT_EQ(InChildWithAlarm([&] {
                      long pages = 0;
                      if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                          if (std::fscanf(statm, "%ld", &pages) != 1)
                              pages = 0;
                          std::fclose(statm);
                      }
                      const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
                      const rlimit limit{used + (150u << 20), used + (150u << 20)};
                      return pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0 && reader.run(big);
                  }),
                  0)
            << "1: something changed or was shown; 3: the allocation failure escaped the reader";
        fs::remove(big);
    }
#endif
}

TEST(ReaderInputKinds, ReadWholeFileTakesRegularFilesAndLinksToThem)
{
    TempDir dir;
    test::WriteFile(dir.File("real.DAT"), "0.5 0.25\r\n");
    fs::create_symlink(dir.File("real.DAT"), dir.Path() / "link.DAT");
    ASSERT_EQ(mkfifo(dir.File("p.DAT").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(dir.File("link.DAT")), "0.5 0.25\r\n");
    EXPECT_EQ(ReadWholeFile(dir.File("p.DAT")), std::nullopt);
    EXPECT_EQ(ReadWholeFile("/dev/null"), std::nullopt);
}

#else
// Windows has no named pipe in the file system, but its devices answer to
// names in every folder: NUL reads as empty forever after, CON waits for a key.
TEST(ReaderInputKinds, DevicesCountAsFilesThatCannotBeOpened)
{
    TempDir dir;
    test::WriteFile(dir.File("real.DAT"), "0.5 0.25\r\n");
    EXPECT_EQ(ReadWholeFile(dir.File("real.DAT")), "0.5 0.25\r\n");
    EXPECT_FALSE(CanOpenForReading("NUL"));
    EXPECT_EQ(ReadWholeFile("NUL"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir.Path().string()), std::nullopt);
}
#endif

} // namespace
} // namespace tv

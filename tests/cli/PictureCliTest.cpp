// Runs torvelin-cli --open-picture as a child: the choices, the threshold note, the refusals, the missing module.
#include "../BmpBuilder.h"
#include "../TestSupport.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tv {
namespace {

using test::ReadFile;
using test::WriteFile;

using test::CliResult;
using test::Quote;

class PictureCli : public ::testing::Test {
protected:
    test::TempDir dir;

    CliResult Run(const std::vector<std::string>& args, const std::string& program = TORVELIN_CLI)
    {
        return test::RunCli(program, dir.Path().string(), args);
    }

    std::string File(const std::string& name) const { return dir.File(name); }

    static int Points(const std::string& printed)
    {
        int n = 0;
        for (std::size_t at = printed.find("ECRAN"); at != std::string::npos; at = printed.find("ECRAN", at + 1))
            ++n;
        return n;
    }
};

// An 8-bit grey scan: a 3-pixel ellipse outline (grey 40) on paper (220), a
// speck of 4 pixels inside it and a pale line (grey 150) below it.
std::string GreyScan()
{
    test::BmpLayout layout;
    layout.width = 400;
    layout.height = 200;
    layout.bitCount = 8;
    layout.palette.clear();
    for (std::uint32_t g = 0; g < 256; ++g)
        layout.palette.push_back(g * 0x010101u);
    layout.pixel = [](int x, int y) {
        const double r = std::hypot((x - 200) / 150.0, (y - 90) / 50.0);
        if (std::abs(r - 1.0) * 50.0 < 1.5)
            return 40;
        if (x >= 190 && x < 192 && y >= 88 && y < 90)
            return 40;
        if (y == 170 && x >= 100 && x < 300)
            return 150;
        return 220;
    };
    return test::MakeBmp(layout);
}

TEST_F(PictureCli, TracesAGreyScanWithTheDialogsDefaults)
{
    WriteFile(File("scan.bmp"), GreyScan());
    // The bitmap open refuses it, as it must; the picture open takes it.
    EXPECT_EQ(Run({"--open-image", "scan.bmp"}).err, "TorVelin: err # 8\n");
    const CliResult r = Run({"--open-picture", "scan.bmp", "--recognise", "--export-dat", "scan", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.err.rfind("torvelin-cli: scan.bmp: threshold ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(" (automatic)\n"), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    // The thinned ellipse: one point per pixel of a one-pixel outline.
    EXPECT_GT(Points(r.out), 600);
    EXPECT_LT(Points(r.out), 900);
    EXPECT_EQ(r.out.substr(0, 40).find("OffsetImage 10 100"), r.out.find("OffsetImage"));
    EXPECT_FALSE(ReadFile(File("scan.DAT")).empty());
}

TEST_F(PictureCli, TheChoicesFollowTheirPicture)
{
    WriteFile(File("scan.bmp"), GreyScan());
    const auto traced = [&](const std::vector<std::string>& choices) {
        std::vector<std::string> args = {"--open-picture", "scan.bmp"};
        args.insert(args.end(), choices.begin(), choices.end());
        args.insert(args.end(), {"--recognise", "--print"});
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    };
    const CliResult defaults = traced({});
    const int outline = Points(defaults.out);
    EXPECT_GT(outline, 600);
    EXPECT_LT(outline, 700);
    // The thick line unthinned: every pixel of the band is a point.
    EXPECT_GT(Points(traced({"--no-thin"}).out), 4 * outline);
    // At 200 the pale line 30 pixels below is ink: a separate island, which
    // only --keep-all lets the chain reach, and which a despeckle of 300
    // pixels removes again.
    const CliResult line = traced({"--threshold", "200", "--keep-all"});
    EXPECT_EQ(line.err, "") << "a threshold given is not noted";
    EXPECT_EQ(Points(line.out), outline + 200);
    EXPECT_EQ(Points(traced({"--threshold=200"}).out), outline);
    EXPECT_EQ(Points(traced({"--threshold", "200", "--keep-all", "--despeckle", "300"}).out), outline);
    EXPECT_EQ(Points(traced({"--threshold", "200", "--keep-all", "--despeckle", "200"}).out), outline + 200);
    // Past the outline's own grey (40) nothing is ink.
    EXPECT_EQ(Points(traced({"--threshold", "39"}).out), 0);
}

TEST_F(PictureCli, ChoicesWithoutTheirPictureAreUsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--threshold", "100"}, "--threshold must follow --open-picture F"},
        {{"--print", "--no-thin"}, "--no-thin must follow --open-picture F"},
        {{"--open-picture", "a.png", "--print", "--keep-all"}, "--keep-all must follow --open-picture F"},
        {{"--open-picture", "a.png", "--threshold", "256"}, "malformed argument of --threshold: 256"},
        {{"--open-picture", "a.png", "--threshold", "-1"}, "malformed argument of --threshold: -1"},
        {{"--open-picture", "a.png", "--threshold", "Auto"}, "malformed argument of --threshold: Auto"},
        {{"--open-picture", "a.png", "--despeckle", "-3"}, "malformed argument of --despeckle: -3"},
        {{"--open-picture", "a.png", "--despeckle"}, "--despeckle needs N"},
    };
    for (const Case& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(std::string("torvelin-cli: ") + c.error + "\n", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

std::string Chunk(const std::string& type, const std::string& data)
{
    std::string c;
    for (const std::uint32_t v : {static_cast<std::uint32_t>(data.size())})
        for (int k = 3; k >= 0; --k)
            c += static_cast<char>((v >> (8 * k)) & 0xFF);
    c += type + data;
    const std::uint32_t crc = test::Crc32(type + data);
    for (int k = 3; k >= 0; --k)
        c += static_cast<char>((crc >> (8 * k)) & 0xFF);
    return c;
}

// A grey PNG whose header announces width x height, with a token of pixel data.
std::string PngAnnouncing(std::uint32_t width, std::uint32_t height)
{
    std::string ihdr;
    for (const std::uint32_t v : {width, height})
        for (int k = 3; k >= 0; --k)
            ihdr += static_cast<char>((v >> (8 * k)) & 0xFF);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string("\x78\x9c\x63\x00\x00", 5)) + Chunk("IEND", "");
}

TEST_F(PictureCli, ABadPictureIsReportedAndChangesNothing)
{
    WriteFile(File("wing.TVL"), "OffsetZero 10 300 1\r\nOffsetImage 3 4\r\nECRAN 5 6\r\n");
    const std::string before = Run({"--open-tvl", "wing.TVL", "--print"}).out;
    ASSERT_NE(before.find("ECRAN 5 6"), std::string::npos);
    WriteFile(File("bad.png"), "\x89PNG\r\n\x1a\n truncated");
    WriteFile(File("note.png"), "just text");
    WriteFile(File("huge.png"), PngAnnouncing(100000, 100000));
    WriteFile(File("empty.png"), PngAnnouncing(0, 0));
    WriteFile(File("wrong.jpg"), "\xFF\x00\xFF\xE0 not the start of a JPEG");
    const CliResult r = Run({"--open-tvl", "wing.TVL", "--open-picture", "bad.png", "--open-picture", "note.png",
                             "--open-picture", "huge.png", "--open-picture", "empty.png", "--open-picture", "wrong.jpg",
                             "--language", "1", "--open-picture", "missing.jpg", "--print"});
    EXPECT_EQ(r.status, 1);
    // libpng writes its own "libpng error: ..." line on the way; the
    // program's lines are these, in this order.
    std::string ours;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("libpng ", 0) != 0)
            ours += line + "\n";
    EXPECT_EQ(ours, "TorVelin: Unreadable or truncated picture : bad.png\n"
                     "TorVelin: Unknown picture format : note.png\n"
                     "TorVelin: Picture too large (100000 x 100000 pixels; at most 65535 pixels a side and 200 "
                     "million pixels) : huge.png\n"
                     "TorVelin: Unreadable or truncated picture : empty.png\n"
                     "TorVelin: Unknown picture format : wrong.jpg\n"
                     "torvelin-cli: missing.jpg: cannot open\n"
                     "TorVelin: Impossible d'ouvrir l'image : missing.jpg\n");
    EXPECT_EQ(r.out, before);
}

TEST_F(PictureCli, WithoutTheModuleTheCommandSaysSoInOneLine)
{
    // A copy of the program with no module beside it (and none installed).
    const std::string lonely = File("torvelin-cli");
    std::filesystem::copy_file(TORVELIN_CLI, lonely);
    WriteFile(File("scan.bmp"), GreyScan());
    const CliResult r = Run({"--open-picture", "scan.bmp", "--print"}, lonely);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("torvelin-cli: --open-picture needs the picture module: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(r.out, "OffsetZero 10 300 0\nOffsetImage 0 0\n");
    // Everything else runs without it.
    EXPECT_EQ(Run({"--open-image", "scan.bmp"}, lonely).err, "TorVelin: err # 8\n");
}

} // namespace
} // namespace tv

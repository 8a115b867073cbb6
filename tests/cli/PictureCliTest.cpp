// Runs torvelin-cli --open-picture as a child: the choices, the threshold note, the refusals, the missing module.
#include "../BmpBuilder.h"
#include "../TestSupport.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

#ifdef TORVELIN_PICTURE_JPEG
#include "tests/GridPaper.h"
#include "tests/JpegFile.h"

#include <algorithm>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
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
    EXPECT_NE(r.err.find("torvelin-cli: scan.bmp: no page found\n"), std::string::npos) << "a scan, not a photo";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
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
    // A threshold given is not noted; the chain that ran on into the line
    // ends far from its start, and says so.
    EXPECT_EQ(line.err.rfind("torvelin-cli: scan.bmp: no page found\ntorvelin-cli: Outline not closed (gap ", 0), 0u)
        << line.err;
    EXPECT_EQ(std::count(line.err.begin(), line.err.end(), '\n'), 2);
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

// An 8-bit grey PNG of width x height whose pixel data is the zlib stream idat.
std::string GreyPng(std::uint32_t width, std::uint32_t height, const std::string& idat)
{
    std::string ihdr;
    for (const std::uint32_t v : {width, height})
        for (int k = 3; k >= 0; --k)
            ihdr += static_cast<char>((v >> (8 * k)) & 0xFF);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

// A grey PNG whose header announces width x height, with a token of pixel data.
std::string PngAnnouncing(std::uint32_t width, std::uint32_t height)
{
    return GreyPng(width, height, std::string("\x78\x9c\x63\x00\x00", 5));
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
    // The program's lines only, one a message (no "libpng error: ..." of the
    // reader's own), in this order.
    EXPECT_EQ(r.err, "TorVelin: Unreadable or truncated picture : bad.png\n"
                     "TorVelin: Unknown picture format : note.png\n"
                     "TorVelin: Picture too large (100000 x 100000 pixels; at most 65535 pixels a side and 200 "
                     "million pixels) : huge.png\n"
                     "TorVelin: Unreadable or truncated picture : empty.png\n"
                     "TorVelin: Unknown picture format : wrong.jpg\n"
                     "torvelin-cli: missing.jpg: cannot open\n"
                     "TorVelin: Impossible d'ouvrir l'image : missing.jpg\n");
    EXPECT_EQ(r.out, before);
}

std::string Bytes(const char* hex)
{
    std::string out;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return out;
}

// A GIF of 35 bytes that announces 65535 x 3050 pixels of its background,
// black: one code of picture data, the rest left to the reader.
std::string AllInkGif()
{
    return "GIF89a" + Bytes("ffffea0b" "800000") + Bytes("000000ffffff") + "," +
           Bytes("00000000" "ffffea0b" "00") + Bytes("02" "024401" "00") + ";";
}

// An 8 x 8 grey JPEG of 159 bytes whose header says 65000 x 3000.
std::string TinyJpegAnnouncingAHugeOne()
{
    std::string jpeg = Bytes(
        "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d28"
        "3a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffc0000b080008000801011100"
        "ffc40014000100000000000000000000000000000001ffc40014100100000000000000000000000000000000ffda0008010100"
        "003f001fffd9");
    const std::size_t sof = jpeg.find("\xFF\xC0");
    jpeg.replace(sof + 5, 4, Bytes("0bb8" "fde8")); // height 3000, width 65000
    return jpeg;
}

#if defined(__SANITIZE_ADDRESS__)
#define TORVELIN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORVELIN_UNDER_ASAN 1
#endif
#endif

// Runs bounded to limitKiB of address space (setrlimit RLIMIT_AS through
// the shell's ulimit -v; not under AddressSanitizer, which reserves far
// more) and to 60 seconds.
CliResult RunLimited(const std::string& folder, const std::vector<std::string>& args, long limitKiB)
{
#ifdef TORVELIN_UNDER_ASAN
    (void)limitKiB;
    return test::RunCli(TORVELIN_CLI, folder, args, "C", "timeout 60 ");
#else
    return test::RunCli(TORVELIN_CLI, folder, args, "C", "ulimit -v " + std::to_string(limitKiB) + " && timeout 60 ");
#endif
}

// A deflate stream of count zero bytes: one literal, then copies of 258 at
// distance 1 (fixed Huffman codes, as zlib would not bother to make).
std::string ZlibOfZeros(std::uint64_t count)
{
    std::string out = "\x78\x01";
    std::uint32_t acc = 0;
    int bits = 0;
    const auto put = [&](std::uint32_t value, int n) { // LSB first
        acc |= value << bits;
        bits += n;
        while (bits >= 8) {
            out += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    const auto code = [&](std::uint32_t value, int n) { // Huffman codes MSB first
        for (int k = n - 1; k >= 0; --k)
            put((value >> k) & 1u, 1);
    };
    put(1, 1); // final block
    put(1, 2); // fixed codes
    std::uint64_t left = count;
    code(0x30, 8); // literal 0
    --left;
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    if (bits > 0)
        put(0, 8 - bits);
    const std::uint32_t adler = (static_cast<std::uint32_t>(count % 65521) << 16) | 1u;
    for (int k = 3; k >= 0; --k)
        out += static_cast<char>((adler >> (8 * k)) & 0xFF);
    return out;
}

// A black 8-bit grey PNG of side x side pixels, 1.3 MB for 14142.
std::string BlackPng(std::uint32_t side)
{
    return GreyPng(side, side, ZlibOfZeros(std::uint64_t{side} * (side + 1)));
}

class HostilePicture : public PictureCli {
protected:
    std::string before;

    void SetUp() override
    {
        WriteFile(File("wing.TVL"), "OffsetZero 10 300 1\r\nOffsetImage 3 4\r\nECRAN 5 6\r\n");
        before = Run({"--open-tvl", "wing.TVL", "--print"}).out;
        ASSERT_NE(before.find("ECRAN 5 6"), std::string::npos);
    }
};

TEST_F(HostilePicture, IsRefusedWithOneLineAndTheOutlineStays)
{
    WriteFile(File("ink.gif"), AllInkGif());
    ASSERT_EQ(AllInkGif().size(), 35u);
    WriteFile(File("huge.jpg"), TinyJpegAnnouncingAHugeOne());
    WriteFile(File("black.png"), BlackPng(4200));
    ASSERT_EQ(::mkfifo(File("pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(File("folder.png"));
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        // 3 bytes of picture data for 200 million pixels: refused before a
        // reader allocates them.
        {"ink.gif", "TorVelin: Unreadable or truncated picture : ink.gif\n"},
        // A whole black page of 4200 x 4200: more ink than any outline to thin.
        {"black.png", "TorVelin: Too much ink to thin the lines (more than 16 million black pixels) : black.png\n"},
        {"huge.jpg", "TorVelin: Unreadable or truncated picture : huge.jpg\n"},
        // A named pipe would wait for a writer: it is no file to read.
        {"pipe.png", "torvelin-cli: pipe.png: cannot open\nTorVelin: Cannot open the picture : pipe.png\n"},
        {"folder.png", "torvelin-cli: folder.png: cannot open\nTorVelin: Cannot open the picture : folder.png\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunLimited(dir.Path().string(), {"--open-tvl", "wing.TVL", "--open-picture", c.file, "--print"},
                                       4L << 20);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, before) << c.file;
    }
}


// 14142 x 14142 is within the limits (200 million pixels) and takes more
// than 400 MB through the cut (the grey it decodes into, then the cut's
// byte a pixel): memory runs short on the way, the command says so and the
// outline stays.
TEST_F(HostilePicture, MemoryRunningShortIsAMessage)
{
    WriteFile(File("big.png"), BlackPng(14142));
#ifdef TORVELIN_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#else
    const CliResult r =
        RunLimited(dir.Path().string(), {"--open-tvl", "wing.TVL", "--open-picture", "big.png", "--print"}, 300L << 10);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TorVelin: Not enough memory for the picture (14142 x 14142 pixels) : big.png\n");
    EXPECT_EQ(r.out, before);
#endif
}

// On POSIX a name is bytes: one in Latin-1 (profil\xe9.bmp) opens.
TEST_F(PictureCli, ANameInLatin1Opens)
{
    const std::string name = "profil\xe9.bmp";
    WriteFile(File(name), GreyScan());
    const CliResult r = Run({"--open-picture", name, "--recognise", "--print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind("torvelin-cli: " + name + ": threshold ", 0), 0u) << r.err;
    EXPECT_GT(Points(r.out), 600);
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

#ifdef TORVELIN_PICTURE_PNG
// A PNG opens through the module on libpng alone, without the one on Qt, as
// it opens beside all of them; the other formats still need Qt's.
TEST_F(PictureCli, APngOpensWithoutTheQtModule)
{
    std::filesystem::create_directory(File("direct"));
    const std::string lonely = File("direct/torvelin-cli");
    std::filesystem::copy_file(TORVELIN_CLI, lonely);
    std::filesystem::copy_file(TORVELIN_PICTURE_PNG,
                               File("direct/" + std::filesystem::path(TORVELIN_PICTURE_PNG).filename().string()));
    WriteFile(File("black.png"), BlackPng(64));
    const CliResult both = Run({"--open-picture", "black.png", "--print"});
    const CliResult direct = Run({"--open-picture", "black.png", "--print"}, lonely);
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(direct.status, both.status);
    EXPECT_EQ(direct.err, both.err);
    EXPECT_EQ(direct.out, both.out);
    WriteFile(File("scan.bmp"), GreyScan());
    const CliResult bmp = Run({"--open-picture", "scan.bmp", "--print"}, lonely);
    EXPECT_EQ(bmp.status, 1);
    EXPECT_EQ(bmp.err.rfind("torvelin-cli: --open-picture needs the picture module: ", 0), 0u) << bmp.err;
}
#endif

#ifdef TORVELIN_PICTURE_JPEG
// A profile drawn on light blue grid paper, as a colour JPEG.
std::string BlueGridJpeg()
{
    test::Placement place;
    place.chord = 1500;
    place.left = 100;
    place.middle = 200;
    const test::TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    test::GridPaper grid;
    grid.colour = {120, 170, 235};
    const test::RgbPicture p = test::GridPaperPicture(1700, 400, truth, grid, test::Drawn{3.0, {0, 0, 0}}, {});
    return test::WriteJpeg(
        {p.width, p.height, 3, JCS_RGB}, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 85, TRUE); },
        [&p](int y, JSAMPLE* row) {
            const std::size_t bytes = 3 * static_cast<std::size_t>(p.width);
            std::copy_n(p.rgb.data() + bytes * static_cast<std::size_t>(y), bytes, row);
        });
}

// The command line reads a JPEG through its own module; the window through
// Qt's decoder, which a copy of the program with that module alone uses:
// grid paper gives both the same trace.
TEST_F(PictureCli, AGridPaperJpegTracesAsWithQtsDecoder)
{
    std::filesystem::create_directory(File("qt"));
    const std::string qtOnly = File("qt/torvelin-cli");
    std::filesystem::copy_file(TORVELIN_CLI, qtOnly);
    std::filesystem::copy_file(TORVELIN_PICTURE_QT,
                               File("qt/" + std::filesystem::path(TORVELIN_PICTURE_QT).filename().string()));
    WriteFile(File("grid.jpg"), BlueGridJpeg());
    const CliResult direct = Run({"--open-picture", "grid.jpg", "--trace", "160", "--print"});
    const CliResult qt = Run({"--open-picture", "grid.jpg", "--trace", "160", "--print"}, qtOnly);
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(Points(direct.out), 160) << direct.err;
    EXPECT_EQ(direct.status, qt.status);
    EXPECT_EQ(direct.err, qt.err);
    EXPECT_EQ(direct.out, qt.out);
}
#endif

} // namespace
} // namespace tv

// The decoder on libjpeg and libpng against the one on Qt's readers: the same grey, to the byte, on every kind of JPEG
// and PNG, and the same refusals.
#include "decoder/PictureDecoderDirect.h"
#include "picture/DecodedPicture.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureToBitmap.h"
#include "tests/JpegFile.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// A small deterministic noise.
struct Noise {
    // The seed. The same seed gives the same bytes on every run, so a failing picture can be made
    // again.
    std::uint32_t state;
    std::uint8_t Byte()
    {
        // The unsigned arithmetic wraps at 32 bits, as this kind of generator needs. The top byte
        // is handed out because the low bits repeat after a short period.
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    }
};

// What one call to a decoder answered, together with what its allocator saw. It holds a copy of
// the pixels, so it outlives the memory the decoder wrote to.
struct Decoded {
    std::int32_t status = -1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> grey;
    int allocations = 0;
    // Whether the decoder returned a pixel pointer. The pointer itself is not kept, since its
    // memory ends with Decode.
    bool pixelsSet = false;
};

// The state behind Allocate, reached through the decoder's context pointer. Setting refuse plays a
// caller that has run out of memory.
struct Memory {
    std::vector<std::uint8_t> grey;
    int allocations = 0;
    bool refuse = false;
};

// The callback through which a decoder obtains its pixel memory. Refused requests are counted too,
// so a count of 0 proves that the decoder never asked. A second request would reuse the same
// vector and could invalidate the pointer given for the first.
std::uint8_t* Allocate(void* context, std::int64_t bytes)
{
    auto* memory = static_cast<Memory*>(context);
    ++memory->allocations;
    if (memory->refuse)
        return nullptr;
    memory->grey.assign(static_cast<std::size_t>(bytes), 0);
    return memory->grey.data();
}

// Runs either decoder with the same limits and allocator, so that two results differ only through
// the decoder. The file's bytes are passed with their length, as they contain NULs.
Decoded Decode(TvDecodeGreyPictureFn decode, const std::string& bytes, std::int64_t maxPixels = MaxPicturePixels,
               bool refuseMemory = false)
{
    Memory memory;
    memory.refuse = refuseMemory;
    TvGreyPicture raw{};
    decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int64_t>(bytes.size()),
           MaxPictureSide, maxPixels, Allocate, &memory, &raw);
    Decoded d;
    d.status = raw.status;
    d.width = raw.width;
    d.height = raw.height;
    d.allocations = memory.allocations;
    d.pixelsSet = raw.pixels != nullptr;
    // The grey is copied on success alone; after a refusal it stays empty, even if memory had been
    // handed out.
    if (raw.status == TvPictureOk) {
        EXPECT_EQ(raw.pixels, memory.grey.data()) << "the pixels are the caller's memory";
        d.grey = memory.grey;
    }
    return d;
}

// Both decoders give the same answer; the direct one read the file itself.
// Qt's answer, for more checks.
Decoded ExpectSameAsQt(const std::string& bytes, const std::string& name)
{
    // Adds the case's name to every failure below, which matters as dozens of files pass through
    // the same checks.
    SCOPED_TRACE(name);
    const Decoded qt = Decode(tv_decode_grey_picture, bytes);
    const Decoded direct = Decode(tv_decode_grey_picture_direct, bytes);
    EXPECT_NE(direct.status, TvPictureUnsupported);
    EXPECT_EQ(direct.status, qt.status);
    EXPECT_EQ(direct.width, qt.width);
    EXPECT_EQ(direct.height, qt.height);
    EXPECT_EQ(direct.pixelsSet, direct.status == TvPictureOk);
    // Two equal refusals count as agreement and leave no pixels to compare. A caller that needs a
    // decoded picture has to check the returned status itself.
    if (qt.status != TvPictureOk || direct.status != qt.status)
        return qt;
    EXPECT_EQ(direct.grey.size(), qt.grey.size());
    if (direct.grey.size() != qt.grey.size())
        return qt;
    std::size_t differ = 0, first = 0;
    // The counter is raised only where the bytes differ, and first is set when it was still 0, so
    // it keeps the position of the first difference.
    for (std::size_t i = 0; i < qt.grey.size(); ++i)
        if (direct.grey[i] != qt.grey[i] && differ++ == 0)
            first = i;
    // GoogleTest evaluates the message only when the check fails, so grey[first] is not read when
    // nothing differs.
    EXPECT_EQ(differ, 0u) << "first at " << first << ": " << int(direct.grey[first]) << " against Qt's "
                          << int(qt.grey[first]);
    return qt;
}

// A page of light blue grid paper (a line every 12 px each way, the sheet a
// little turned) with a dark ink ring drawn on it: 0 paper, 1 grid, 2 ink.
int GridPage(int x, int y)
{
    // The ring is centred in a 400 x 300 page and has a radius of 100. Ink covers 2.5 px to either
    // side of it and wins over the grid, being tested first.
    const int dx = x - 200, dy = y - 150;
    if (std::abs(std::hypot(dx, dy) - 100.0) < 2.5)
        return 2;
    // The tilt is 3 px in 100: a line that is upright in u moves 3 px sideways over 100 rows.
    const double u = x + 0.03 * y, v = y - 0.03 * x;
    // std::fmod keeps the sign of its argument, and v falls to about -12 at the right edge. Adding
    // 1200, a hundred whole periods, makes it positive without moving the lines: -5 becomes 1195,
    // remainder 7, off the line; 13 becomes 1213, remainder 1, on it.
    const auto onLine = [](double t) { return std::fmod(t + 1200.0, 12.0) < 2.0; };
    return onLine(u) || onLine(v) ? 1 : 0;
}

// Indexed by GridPage's result, then by red, green and blue. There is no fourth channel, so a
// caller must supply alpha itself.
constexpr std::uint8_t GridPageColours[3][3] = {{250, 250, 247}, {120, 170, 235}, {25, 25, 30}};

// ---- PNG files of every kind, written with libpng ----

struct PngCase {
    const char* name;
    int type; // PNG_COLOR_TYPE_*
    int depth;
    bool interlaced;
    int transparent;  // tRNS: the grey or red of a transparent colour (-1 none); palettes: entries with alpha
    int paletteSize;  // palettes
    // An odd width leaves packed rows ending inside a byte: 37 pixels of 1 bit take 5 bytes, with
    // 3 bits unused.
    int width = 37;
    int height = 23;
    bool grid = false; // GridPage's pixels rather than noise
};

// libpng's write callback. The io pointer is the string that MakePng registered, and each piece is
// appended to it, so the file is built in memory.
void WriteBytes(png_structp png, png_bytep data, std::size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passed although it does nothing: without one, libpng would use its own flush, which takes the io
// pointer for a FILE*, and here it is a string.
void Flush(png_structp) {}

// Samples per pixel as the file stores them. A palette picture has one, the index, however many
// colours its palette gives; the default case is RGB with alpha.
int Channels(int type)
{
    switch (type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Noise in every sample (a palette's indices run past its size, as some
// writers leave them), and every 16-bit grey value once in a 256 x 256 grey.
std::string MakePng(const PngCase& c, std::uint32_t seed = 1)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The caller gets an empty string and the test is marked as failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << c.name;
        return {};
    }
    png_set_write_fn(png, &out, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(c.width), static_cast<png_uint_32>(c.height), c.depth, c.type,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    Noise noise{seed};
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // A grid picture stores GridPage's 0, 1 or 2 as its index, so the palette has to be these
    // three colours in this order, whatever paletteSize says.
    if (c.type == PNG_COLOR_TYPE_PALETTE && c.grid) {
        for (const auto& colour : GridPageColours)
            palette.push_back({colour[0], colour[1], colour[2]});
        png_set_PLTE(png, info, palette.data(), 3);
    } else if (c.type == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < c.paletteSize; ++i)
            palette.push_back({noise.Byte(), noise.Byte(), noise.Byte()});
        png_set_PLTE(png, info, palette.data(), c.paletteSize);
        // For a palette, transparent is a count: 7 gives seven alpha values, the first fully
        // transparent and the others noise. The remaining entries are opaque, as PNG defines for a
        // short tRNS. With -1 the loop does not run and no chunk is written.
        for (int i = 0; i < c.transparent; ++i)
            alphas.push_back(static_cast<png_byte>(i == 0 ? 0 : noise.Byte()));
        if (!alphas.empty())
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (c.transparent >= 0) {
        // libpng takes gray or red according to the colour type, so both are set. Green and blue
        // stay 0: for RGB, a value of 40 means the colour (40, 0, 0).
        png_color_16 colour{};
        colour.gray = static_cast<png_uint_16>(c.transparent);
        colour.red = static_cast<png_uint_16>(c.transparent);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    const int samples = Channels(c.type) * c.width;
    // Rounded up to whole bytes, as PNG stores its rows: 37 samples of 4 bits are 148 bits, so 19
    // bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(samples) * c.depth + 7) / 8;
    std::vector<png_byte> image(rowBytes * c.height);
    for (int y = 0; y < c.height; ++y) {
        png_byte* row = image.data() + y * rowBytes;
        // The row number is the high byte and the column the low one, PNG storing 16-bit samples
        // high byte first. Row 18, column 52 holds 0x1234, and the 65,536 pixels take every value
        // once.
        if (c.depth == 16 && c.type == PNG_COLOR_TYPE_GRAY && c.width == 256) {
            for (int x = 0; x < 256; ++x) {
                row[2 * x] = static_cast<png_byte>(y);
                row[2 * x + 1] = static_cast<png_byte>(x);
            }
            continue;
        }
        if (c.grid) {
            const int channels = Channels(c.type);
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < channels; ++k) {
                    const int kind = GridPage(x, y);
                    // A palette picture gets the index itself, the others a colour sample, and a
                    // fourth channel is opaque alpha.
                    const int v = c.type == PNG_COLOR_TYPE_PALETTE ? kind : k < 3 ? GridPageColours[kind][k] : 255;
                    if (c.depth == 16) {
                        // The same byte in both halves widens 8 bits to 16 exactly, as 255 must
                        // become 65535: 250 becomes 0xFAFA.
                        row[2 * (x * channels + k)] = static_cast<png_byte>(v);
                        row[2 * (x * channels + k) + 1] = static_cast<png_byte>(v);
                    } else {
                        row[x * channels + k] = static_cast<png_byte>(v);
                    }
                }
            continue;
        }
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = noise.Byte();
        // Some pixels exactly the transparent colour.
        if (c.transparent >= 0 && c.type != PNG_COLOR_TYPE_PALETTE && c.depth == 8 && y % 3 == 0)
            for (int x = 0; x < samples; x += 5)
                row[x] = static_cast<png_byte>(c.transparent);
        // Noise would hardly ever hit one 16-bit value, so every fifth pixel of every third row is
        // set to it, high byte first.
        if (c.transparent >= 0 && c.type == PNG_COLOR_TYPE_GRAY && c.depth == 16 && y % 3 == 0)
            for (int x = 0; x < c.width; x += 5) {
                row[2 * x] = static_cast<png_byte>(c.transparent >> 8);
                row[2 * x + 1] = static_cast<png_byte>(c.transparent);
            }
    }
    // png_write_image takes one pointer per row and makes the passes of an interlaced picture
    // itself, so the rows are always given complete and in order.
    std::vector<png_bytep> rows(c.height);
    for (int y = 0; y < c.height; ++y)
        rows[y] = image.data() + y * rowBytes;
    png_set_check_for_invalid_index(png, 0); // indices past the palette on purpose
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(DirectDecoder, EveryKindOfPngGivesQtsGrey)
{
    // The 256 x 256 size of one 16-bit grey case is what selects MakePng's every-value branch; at
    // another width its rows would be noise.
    const PngCase cases[] = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, -1, 0},
        {"grey 1 bit, black transparent", PNG_COLOR_TYPE_GRAY, 1, false, 0, 0},
        {"grey 1 bit, white transparent", PNG_COLOR_TYPE_GRAY, 1, true, 1, 0},
        {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, false, -1, 0},
        {"grey 4 bits, one transparent", PNG_COLOR_TYPE_GRAY, 4, false, 9, 0},
        {"grey 8 bits", PNG_COLOR_TYPE_GRAY, 8, false, -1, 0},
        {"grey 8 bits, interlaced", PNG_COLOR_TYPE_GRAY, 8, true, -1, 0},
        {"grey 8 bits, one transparent", PNG_COLOR_TYPE_GRAY, 8, false, 77, 0},
        {"grey 16 bits, every value", PNG_COLOR_TYPE_GRAY, 16, false, -1, 0, 256, 256},
        {"grey 16 bits, interlaced", PNG_COLOR_TYPE_GRAY, 16, true, -1, 0},
        {"grey 16 bits, one transparent", PNG_COLOR_TYPE_GRAY, 16, false, 0x1234, 0},
        {"grey and alpha 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, -1, 0},
        {"grey and alpha 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, -1, 0, 200, 150},
        {"RGB 8 bits", PNG_COLOR_TYPE_RGB, 8, false, -1, 0},
        {"RGB 8 bits, interlaced", PNG_COLOR_TYPE_RGB, 8, true, -1, 0},
        {"RGB 8 bits, one transparent", PNG_COLOR_TYPE_RGB, 8, false, 40, 0},
        {"RGB 16 bits", PNG_COLOR_TYPE_RGB, 16, false, -1, 0, 200, 150},
        {"RGBA 8 bits", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, -1, 0, 200, 150},
        {"RGBA 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, -1, 0, 200, 150},
        {"RGBA 16 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, -1, 0},
        {"palette 1 bit", PNG_COLOR_TYPE_PALETTE, 1, false, -1, 2},
        {"palette 2 bits, short, interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, -1, 3},
        {"palette 4 bits, some alpha", PNG_COLOR_TYPE_PALETTE, 4, false, 5, 16},
        {"palette 8 bits, short, some alpha", PNG_COLOR_TYPE_PALETTE, 8, false, 7, 100},
        {"palette 8 bits, one pixel", PNG_COLOR_TYPE_PALETTE, 8, false, 1, 256, 1, 1},
    };
    for (const PngCase& c : cases)
        ExpectSameAsQt(MakePng(c), c.name);
}

// ---- JPEG files of every kind, written with libjpeg ----

struct JpegCase {
    const char* name;
    J_COLOR_SPACE stored; // the file's colour space
    // The other colour components of a YCbCr file keep a factor of 1, so 2 and 1 here give 4:2:2,
    // and 2 and 2 give 4:2:0.
    int hSampling = 1;    // of the first component
    int vSampling = 1;
    bool progressive = false;
    // The number of coded units between two restart markers; 0 writes none.
    int restart = 0;
    // Neither side is a multiple of 8, so the last blocks of each row and column are only partly
    // picture.
    int width = 61;
    int height = 45;
    int quality = 85;
    bool grid = false; // GridPage's pixels rather than gradients and noise
};

std::string MakeJpeg(const JpegCase& c)
{
    const bool grey = c.stored == JCS_GRAYSCALE;
    const bool inks = c.stored == JCS_CMYK || c.stored == JCS_YCCK;
    // Counts the samples handed to libjpeg, which converts them to the stored space: RGB to YCbCr,
    // CMYK to YCCK.
    const int components = grey ? 1 : inks ? 4 : 3;
    Noise noise{7};
    return test::WriteJpeg(
        {c.width, c.height, components, grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB},
        [&](jpeg_compress_struct& info) {
            // Has to come before the sampling factors and the progression: it sets up the
            // components anew, which would undo the factors, and the progressive scans are laid
            // out for the components it defines.
            jpeg_set_colorspace(&info, c.stored);
            jpeg_set_quality(&info, c.quality, TRUE);
            info.comp_info[0].h_samp_factor = c.hSampling;
            info.comp_info[0].v_samp_factor = c.vSampling;
            info.restart_interval = static_cast<unsigned>(c.restart);
            if (c.progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, JSAMPLE* row) {
            // Each channel has slopes of its own, and the mask wraps the sum at 256, which adds
            // sharp edges to the smooth gradients. GridPageColours has three channels, so a grid
            // picture must not have four components.
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < components; ++k)
                    row[static_cast<std::size_t>(x) * components + k] =
                        c.grid ? GridPageColours[GridPage(x, y)][k]
                               : static_cast<JSAMPLE>((x * (3 + k) + y * (5 - k) + noise.Byte() / 4) & 0xFF);
        });
}

// An APP1 segment placed after SOI.
std::string WithApp1(const std::string& jpeg, const std::string& payload)
{
    // The length is stored high byte first and counts its own two bytes but not the marker: a
    // payload of 34 bytes gives 0x0024. As the segment goes right behind SOI, the one added last
    // comes first in the file.
    std::string app1 = "\xFF\xE1";
    app1 += static_cast<char>(((payload.size() + 2) >> 8) & 0xFF);
    app1 += static_cast<char>((payload.size() + 2) & 0xFF);
    return jpeg.substr(0, 2) + app1 + payload + jpeg.substr(2);
}

// Exif with one IFD whose orientation tag holds value, in either byte order.
std::string ExifOrientation(int value, bool little)
{
    // Orientation 6 becomes 06 00 in little-endian order and 00 06 in big-endian; u32 puts two
    // such halves together in the matching order.
    const auto u16 = [little](int v) {
        std::string s(2, '\0');
        s[little ? 0 : 1] = static_cast<char>(v & 0xFF);
        s[little ? 1 : 0] = static_cast<char>((v >> 8) & 0xFF);
        return s;
    };
    const auto u32 = [&](std::uint32_t v) {
        return little ? u16(static_cast<int>(v & 0xFFFF)) + u16(static_cast<int>(v >> 16))
                      : u16(static_cast<int>(v >> 16)) + u16(static_cast<int>(v & 0xFFFF));
    };
    // The TIFF header: byte order, the number 42 and the offset of the IFD, 8, which is directly
    // behind these eight bytes. The last number says that two entries follow.
    std::string tiff = (little ? std::string("II") : std::string("MM")) + u16(42) + u32(8) + u16(2);
    tiff += u16(0x010F) + u16(2) + u32(4) + u32(0);                    // a make, skipped
    // A 16-bit value sits at the start of the entry's four-byte field in both byte orders, so the
    // filler follows it even in big-endian files.
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(value) + u16(0) + u32(0); // orientation, then no next IFD
    // The length is given because the literal contains NULs; without it the string would end after
    // "Exif". Offsets in the TIFF part count from behind these six bytes.
    return std::string("Exif\0\0", 6) + tiff;
}

TEST(DirectDecoder, EveryKindOfJpegGivesQtsGrey)
{
    // The 33 x 17 case has 3 x 2 coded units of 16 x 16 pixels. With a marker after every second
    // one, a restart falls in the middle of a row.
    const JpegCase cases[] = {
        {"grey", JCS_GRAYSCALE},
        {"grey, progressive", JCS_GRAYSCALE, 1, 1, true},
        {"grey, restart markers, 8 x 8", JCS_GRAYSCALE, 1, 1, false, 1, 8, 8},
        {"colour 4:4:4", JCS_YCbCr},
        {"colour 4:2:2", JCS_YCbCr, 2, 1},
        {"colour 4:2:0", JCS_YCbCr, 2, 2},
        {"colour 4:2:0, progressive", JCS_YCbCr, 2, 2, true},
        {"colour 4:2:0, restart markers, odd size", JCS_YCbCr, 2, 2, false, 2, 33, 17},
        {"colour 4:2:0, low quality", JCS_YCbCr, 2, 2, false, 0, 61, 45, 20},
        {"RGB stored", JCS_RGB},
        {"CMYK", JCS_CMYK},
        {"YCCK", JCS_YCCK},
        {"one pixel", JCS_YCbCr, 2, 2, false, 0, 1, 1},
    };
    for (const JpegCase& c : cases)
        ExpectSameAsQt(MakeJpeg(c), c.name);
}

// A light grid under dark ink is made paper by both decoders alike, however
// the file holds its colour.
TEST(DirectDecoder, GridPaperGivesQtsGrey)
{
    const PngCase pngs[] = {
        {"grid, PNG RGB 8 bits", PNG_COLOR_TYPE_RGB, 8, false, -1, 0, 400, 300, true},
        {"grid, PNG RGBA 16 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, -1, 0, 400, 300, true},
        {"grid, PNG palette", PNG_COLOR_TYPE_PALETTE, 8, false, -1, 3, 400, 300, true},
    };
    const JpegCase jpegs[] = {
        {"grid, JPEG 4:2:0", JCS_YCbCr, 2, 2, false, 0, 400, 300, 85, true},
        {"grid, JPEG 4:4:4", JCS_YCbCr, 1, 1, false, 0, 400, 300, 95, true},
    };
    std::vector<std::pair<std::string, std::string>> files;
    // The PNGs go in first, so files.back() is a JPEG. The turned cases below rely on that, as
    // WithApp1 works on JPEG data.
    for (const PngCase& c : pngs)
        files.emplace_back(c.name, MakePng(c));
    for (const JpegCase& c : jpegs)
        files.emplace_back(c.name, MakeJpeg(c));
    for (const auto& [name, bytes] : files) {
        const Decoded qt = ExpectSameAsQt(bytes, name);
        ASSERT_EQ(qt.status, TvPictureOk) << name;
        // The grid became paper: its lines, away from the ring, near white
        // (their plain luma is 162).
        int lines = 0, white = 0;
        for (int y = 0; y < qt.height; ++y)
            for (int x = 4; x + 4 < qt.width; ++x)
                if (GridPage(x, y) == 1 && std::abs(std::hypot(x - 200, y - 150) - 100.0) > 8.0) {
                    // Counted over grid pixels more than 8 px from the ring's centre line, so that
                    // the ink and its blurred edge do not weigh on the result. Four fifths of them
                    // must reach 220.
                    ++lines;
                    white += qt.grey[static_cast<std::size_t>(y) * qt.width + x] >= 220;
                }
        EXPECT_GT(white, lines * 8 / 10) << name;
    }
    // Turned by its EXIF orientation: the grid is looked for on the upright picture.
    for (const int orientation : {3, 6, 8})
        ExpectSameAsQt(WithApp1(files.back().second, ExifOrientation(orientation, true)),
                       "grid, JPEG turned " + std::to_string(orientation));
}

TEST(DirectDecoder, EveryExifOrientationTurnsAsQtTurns)
{
    // Width and height differ in both pictures, so orientations 5 to 8, which swap the sides,
    // already show in the size.
    const std::string grey = MakeJpeg({"grey", JCS_GRAYSCALE, 1, 1, false, 0, 31, 17});
    const std::string colour = MakeJpeg({"colour", JCS_YCbCr, 2, 2, false, 0, 29, 18});
    // Exif defines 1 to 8; 0 and 9 check that both decoders treat a value outside that range
    // alike.
    for (int orientation = 0; orientation <= 9; ++orientation)
        for (const bool little : {true, false}) {
            const std::string exif = ExifOrientation(orientation, little);
            const std::string name = "orientation " + std::to_string(orientation) + (little ? " II" : " MM");
            ExpectSameAsQt(WithApp1(grey, exif), "grey, " + name);
            ExpectSameAsQt(WithApp1(colour, exif), "colour, " + name);
        }
    // Qt reads the APP1 segments as one: Exif after an XMP segment is not read.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 34);
    // The outer WithApp1 call places its segment first, so here XMP precedes Exif, and the next
    // line has them the other way round.
    ExpectSameAsQt(WithApp1(WithApp1(grey, ExifOrientation(6, true)), xmp), "XMP before Exif");
    ExpectSameAsQt(WithApp1(WithApp1(grey, xmp), ExifOrientation(6, true)), "Exif before XMP");
    // The eight bytes behind the Exif mark are a little-endian TIFF header whose IFD offset is
    // 0x7FFFFFFF, far beyond the end of the segment.
    ExpectSameAsQt(WithApp1(grey, std::string("Exif\0\0II*\0\xFF\xFF\xFF\x7F", 14)), "IFD offset past the end");
}

// A file cut short, or with its data spoilt, is refused as the Qt decoder
// refuses it, and nothing is handed back.
TEST(DirectDecoder, DamagedFilesAreRefusedAsQtRefusesThem)
{
    const std::string jpeg = MakeJpeg({"colour", JCS_YCbCr, 2, 2, false, 0, 300, 200});
    const std::string progressive = MakeJpeg({"progressive", JCS_GRAYSCALE, 1, 1, true, 0, 300, 200});
    const std::string png = MakePng({"RGB", PNG_COLOR_TYPE_RGB, 8, false, -1, 0, 300, 200});
    std::string spoilt = jpeg;
    for (std::size_t i = spoilt.size() / 2; i < spoilt.size() / 2 + 40; ++i)
        spoilt[i] = static_cast<char>(0xFF - i % 7);
    // A text chunk after the pixels that announces 300 MB and holds none.
    const std::size_t end = png.size() - 12;
    // The end chunk is 12 bytes: length, type and CRC, with no data. In its place comes a length
    // of 0x12C00000, which is 300 times 2 to the 20th, then the type and three letters, 11 bytes
    // in all.
    const std::string hugeText = png.substr(0, end) + std::string("\x12\xC0\x00\x00tEXtKey", 11);
    std::string badCrc = png;
    badCrc[40] = static_cast<char>(badCrc[40] ^ 0x55); // inside the first IDAT
    // Qt's readers take a JPEG without its end marker and a PNG without
    // its last CRC as whole; a bad CRC in a pixel chunk is an error.
    const struct {
        const char* name;
        std::string bytes;
        // Whether the direct decoder has to deliver the picture.
        bool whole;
    } cases[] = {
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), false},
        {"JPEG cut in its headers", jpeg.substr(0, 100), false},
        {"JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2), true},
        {"JPEG with spoilt data", spoilt, false},
        {"progressive JPEG cut short", progressive.substr(0, progressive.size() * 3 / 4), false},
        {"PNG cut in half", png.substr(0, png.size() / 2), false},
        {"PNG without its end chunk", png.substr(0, png.size() - 12), false},
        {"PNG without its last CRC", png.substr(0, png.size() - 4), true},
        {"PNG with a bad CRC", badCrc, false},
        {"PNG signature alone", png.substr(0, 8), false},
        {"PNG with a text chunk past its end", hugeText, false},
    };
    for (const auto& c : cases) {
        ExpectSameAsQt(c.bytes, c.name);
        // ExpectSameAsQt is content when both decoders are wrong in the same way, so the expected
        // verdict is checked on its own.
        EXPECT_EQ(Decode(tv_decode_grey_picture_direct, c.bytes).status == TvPictureOk, c.whole) << c.name;
    }
}

TEST(DirectDecoder, RefusesBeforeDecodingAndLeavesOtherFilesToQt)
{
    // A huge size announced: refused before any memory is asked.
    std::string huge = MakeJpeg({"grey", JCS_GRAYSCALE, 1, 1, false, 0, 64, 64});
    // The marker that opens a baseline frame header. The test stops if it is missing, as the
    // offsets below would then point nowhere.
    const std::size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Height starts 5 bytes behind the marker and width 7, high byte first. Only the high bytes
    // change, so 64, 0x0040, becomes 0xFF40, 65 344.
    huge[sof + 5] = huge[sof + 7] = static_cast<char>(0xFF); // 65 344 x 65 344
    const Decoded tooLarge = Decode(tv_decode_grey_picture_direct, huge);
    EXPECT_EQ(tooLarge.status, TvPictureTooLarge);
    EXPECT_EQ(tooLarge.allocations, 0);
    EXPECT_EQ(Decode(tv_decode_grey_picture, huge).status, TvPictureTooLarge);

    // Within the pixel limit, but a progressive colour picture's
    // coefficients alone take more than four bytes a pixel.
    const std::string progressive = MakeJpeg({"444", JCS_YCbCr, 1, 1, true, 0, 400, 300});
    // Three full-size components at two bytes a coefficient need 6 bytes a pixel, 720,000 in all.
    // A limit of 120,000 pixels allows 480,000 bytes and refuses the file; twice that limit allows
    // 960,000 and accepts it.
    EXPECT_EQ(Decode(tv_decode_grey_picture_direct, progressive, 400 * 300).status, TvPictureTooLarge);
    EXPECT_EQ(Decode(tv_decode_grey_picture_direct, progressive, 400 * 300 * 2).status, TvPictureOk);

    // The file itself is good, so the refusal can only come from the allocator returning null.
    const Decoded noMemory = Decode(tv_decode_grey_picture_direct, MakeJpeg({"grey", JCS_GRAYSCALE}),
                                    MaxPicturePixels, true);
    EXPECT_EQ(noMemory.status, TvPictureNoMemory);
    EXPECT_FALSE(noMemory.pixelsSet);

    // What this decoder leaves to Qt's: other formats, and a 16-bit RGB
    // PNG with a transparent colour.
    EXPECT_EQ(Decode(tv_decode_grey_picture_direct, "BM not a JPEG").status, TvPictureUnsupported);
    // Checked through Decode, since ExpectSameAsQt treats this status as a failure. The direct
    // decoder says that it does not handle the file, which is different from calling the file
    // damaged.
    EXPECT_EQ(Decode(tv_decode_grey_picture_direct,
                     MakePng({"RGB 16 transparent", PNG_COLOR_TYPE_RGB, 16, false, 300, 0}))
                  .status,
              TvPictureUnsupported);
}

} // namespace
} // namespace tv

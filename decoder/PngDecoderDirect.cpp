// PNG on libpng: the grey Qt's PNG reader gives, to the byte, kind by kind.
#include "decoder/DirectDecoding.h"

#include "picture/GreyOfColour.h"
#include "picture/PictureBytes.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>

namespace tv::direct {
namespace {

struct PngInput {
    const uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;
    bool atTheEnd = false; // reading the chunks after the pixels
};

void PngRead(png_structp png, png_bytep data, std::size_t length)
{
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    const std::size_t left = in->size - in->at;
    // As Qt's reader: a file that lacks only its last CRC is whole.
    if (in->atTheEnd && left < 4 && length == 4) {
        const uint8_t endCrc[4] = {0xae, 0x42, 0x60, 0x82};
        std::memcpy(data, endCrc, 4);
        in->at = in->size;
        return;
    }
    if (left < length)
        png_error(png, "Read Error");
    std::memcpy(data, in->bytes + in->at, length);
    in->at += length;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

struct Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end = nullptr;

    Png()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
        if (png) {
            info = png_create_info_struct(png);
            end = png_create_info_struct(png);
        }
    }
    ~Png() { png_destroy_read_struct(&png, &info, &end); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
};

// Where the first chunk whose data runs past the file's end is: libpng
// allocates a chunk's announced length before it reads (a tEXt of a few
// bytes announcing 1.4 GB asks for 1.4 GB), then fails on the missing
// bytes, so such a file is refused before libpng reads that far. The
// chunks up to IEND count, as libpng reads them.
enum class ChunkPastTheEnd { None, BeforeThePixels, AfterThePixels };

ChunkPastTheEnd FirstChunkPastTheEnd(const uint8_t* bytes, int64_t size)
{
    bool pixels = false;
    for (int64_t at = 8; at + 8 <= size;) {
        const int64_t length = int64_t{bytes[at]} << 24 | int64_t{bytes[at + 1]} << 16 | int64_t{bytes[at + 2]} << 8 |
                               bytes[at + 3];
        const uint8_t* type = bytes + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            pixels = true;
        if (length > 0x7FFFFFFF)
            return ChunkPastTheEnd::None; // libpng refuses the length itself
        if (at + 8 + length > size)
            return pixels ? ChunkPastTheEnd::AfterThePixels : ChunkPastTheEnd::BeforeThePixels;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    return ChunkPastTheEnd::None;
}

bool ReadPngHeader(Png& png, PngInput& in)
{
    if (setjmp(png_jmpbuf(png.png)))
        return false;
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    // As Qt's reader: files whose deflate window is declared too small read.
    png_set_option(png.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
    png_set_read_fn(png.png, &in, PngRead);
    png_read_info(png.png, png.info);
    return true;
}

// How a kind of PNG is read: the image Qt's reader makes of it, and from
// there the grey.
enum class PngKind {
    Grey8,     // Qt's Grayscale8: the bytes are the grey
    Indexed,   // Qt's Mono or Indexed8: one byte a pixel through a colour table
    Grey16,    // Qt's Grayscale16
    Colour16,  // Qt's RGBX64 or RGBA64: RGBA, 16 bits a channel
    Colour8,   // Qt's RGB32 or ARGB32
    LeaveToQt, // read otherwise by Qt's reader
};

struct PngPlan {
    PngKind kind = PngKind::LeaveToQt;
    int bits = 0;                    // a pixel of Qt's image
    std::array<uint32_t, 256> table{}; // Indexed: the colour of each byte
};

// What Qt's reader makes of the file's colour type, depth and transparency.
PngPlan PlanOf(const Png& png)
{
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png.png, png.info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    const bool transparency = png_get_valid(png.png, png.info, PNG_INFO_tRNS) != 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
    if (transparency)
        png_get_tRNS(png.png, png.info, &alphas, &alphaCount, &transparent);
    PngPlan plan;
    if (type == PNG_COLOR_TYPE_GRAY) {
        if (depth == 1) {
            plan.kind = PngKind::Indexed;
            plan.bits = 1;
            plan.table[0] = 0xFF000000u;
            plan.table[1] = 0xFFFFFFFFu;
            if (transparent && transparent->gray == 0)
                plan.table[0] = 0;
            else if (transparent && transparent->gray == 1)
                plan.table[1] = 0x00FFFFFFu;
        } else if (depth == 16) {
            plan.kind = transparency ? PngKind::Colour16 : PngKind::Grey16;
            plan.bits = transparency ? 64 : 16;
        } else if (depth == 8 && !transparency) {
            plan.kind = PngKind::Grey8;
            plan.bits = 8;
        } else {
            plan.kind = PngKind::Indexed;
            plan.bits = 8;
            const int colours = depth < 8 ? 1 << depth : 256;
            for (int i = 0; i < colours; ++i) {
                const uint32_t c = static_cast<uint32_t>(i * 255 / (colours - 1));
                plan.table[static_cast<std::size_t>(i)] = 0xFF000000u | c << 16 | c << 8 | c;
            }
            if (transparent && transparent->gray < colours)
                plan.table[transparent->gray] = 0;
        }
        return plan;
    }
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png.png, png.info, &palette, &count) || count > 256 || (depth == 1 && count < 2))
            return plan;
        plan.kind = PngKind::Indexed;
        plan.bits = depth == 1 ? 1 : 8;
        const int entries = depth == 1 ? 2 : count;
        for (int i = 0; i < entries; ++i) {
            const uint32_t alpha = alphas && i < alphaCount ? alphas[i] : 0xFF;
            plan.table[static_cast<std::size_t>(i)] =
                alpha << 24 | uint32_t{palette[i].red} << 16 | uint32_t{palette[i].green} << 8 | palette[i].blue;
        }
        // Qt's reader reads a byte past the palette as its first colour.
        for (int i = entries; i < 256; ++i)
            plan.table[static_cast<std::size_t>(i)] = plan.table[0];
        return plan;
    }
    if (depth == 16) {
        if (type == PNG_COLOR_TYPE_RGB && transparency)
            return plan;
        plan.kind = PngKind::Colour16;
        plan.bits = 64;
        return plan;
    }
    plan.kind = PngKind::Colour8;
    plan.bits = 32;
    return plan;
}

// Qt's 16 to 8 bits (QRgba64::toArgb32): x / 257, rounded.
inline uint32_t EightBits(const uint8_t* bigEndian)
{
    const uint32_t x = (uint32_t{bigEndian[0]} << 8 | bigEndian[1]) + 128;
    return (x - (x >> 8)) >> 8;
}

// One row as libpng gave it, to 0xAARRGGBB.
void RowToArgb(PngKind kind, const uint8_t* row, int32_t width, uint32_t* argb)
{
    if (kind == PngKind::Grey16) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = EightBits(row + 2 * x);
            argb[x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
    } else { // Colour16
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + 8 * x;
            argb[x] = EightBits(p + 6) << 24 | EightBits(p) << 16 | EightBits(p + 2) << 8 | EightBits(p + 4);
        }
    }
}

// Sets libpng's transformations for the kind, as Qt's reader does (16-bit
// samples are kept big-endian and read as such). The bytes of a row; 0
// when libpng gave up.
std::size_t TransformPng(Png& png, PngKind kind)
{
    if (setjmp(png_jmpbuf(png.png)))
        return 0;
    png_set_interlace_handling(png.png);
    const int depth = png_get_bit_depth(png.png, png.info);
    const int type = png_get_color_type(png.png, png.info);
    const bool transparency = png_get_valid(png.png, png.info, PNG_INFO_tRNS) != 0;
    switch (kind) {
    case PngKind::Grey8:
        break;
    case PngKind::Indexed:
        if (depth < 8)
            png_set_packing(png.png);
        break;
    case PngKind::Grey16:
        break;
    case PngKind::Colour16:
        if (type == PNG_COLOR_TYPE_GRAY)
            png_set_expand(png.png); // the transparent grey as alpha
        if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency)
            png_set_filler(png.png, 0xffff, PNG_FILLER_AFTER);
        if (!(type & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(png.png);
        break;
    case PngKind::Colour8:
        png_set_expand(png.png);
        if (type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png.png);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency)
            png_set_filler(png.png, 0xff, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png.png);
#else
        if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency)
            png_set_filler(png.png, 0xff, PNG_FILLER_AFTER);
        png_set_bgr(png.png); // 0xAARRGGBB in a little-endian word
#endif
        break;
    case PngKind::LeaveToQt:
        break;
    }
    png_read_update_info(png.png, png.info);
    return png_get_rowbytes(png.png, png.info);
}

struct PngBuffers {
    std::vector<png_bytep> rows;   // interlaced: every row of the image
    std::vector<uint32_t> image;   // the rows libpng fills, where not the grey itself
    std::unique_ptr<uint32_t[]> argb; // Colour8, Colour16: the picture as Qt's image, 0xAARRGGBB; Grey16: one row
};

// The plain luma of rows that hold no colour (every channel alike).
void PlainRowToGrey(const uint32_t* argb, int32_t w, uint8_t* grey)
{
    const tv::ColourRows rows{nullptr, reinterpret_cast<const uint8_t*>(argb), nullptr};
    tv::ColourRowToGrey(tv::GreyOfColour{}, tv::Argb32Layout, 0, rows, w, grey);
}

// Colour8's and Colour16's picture, as Qt's image, once decoded.
uint32_t* ArgbOf(const PngPlan& plan, bool interlaced, PngBuffers& buffers)
{
    return plan.kind == PngKind::Colour16 && interlaced ? buffers.image.data() : buffers.argb.get();
}

// Decodes every row: into grey (width x height bytes), or for colour into
// the picture as Qt's image (see ArgbOf). False when libpng gave up.
bool DecodePngRows(Png& png, PngInput& in, const PngPlan& plan, int32_t w, int32_t h, std::size_t rowBytes,
                   bool interlaced, PngBuffers& buffers, uint8_t* grey)
{
    if (setjmp(png_jmpbuf(png.png)))
        return false;
    const auto W = static_cast<std::size_t>(w);
    const bool intoGrey = plan.kind == PngKind::Grey8 || plan.kind == PngKind::Indexed;
    // Colour8's rows are Qt's image itself; Colour16's, interlaced, are
    // brought to it in place (row y's colour ends before row y + 1's samples
    // begin, and a pixel's ahead of its own).
    uint32_t* argb = ArgbOf(plan, interlaced, buffers);
    const auto rowAt = [&](int32_t y) -> png_bytep {
        if (intoGrey)
            return grey + static_cast<std::size_t>(y) * W;
        if (plan.kind == PngKind::Colour8)
            return reinterpret_cast<png_bytep>(argb + static_cast<std::size_t>(y) * W);
        return reinterpret_cast<png_bytep>(buffers.image.data()) + (interlaced ? static_cast<std::size_t>(y) * rowBytes : 0);
    };
    const auto toArgb = [&](int32_t y) {
        if (plan.kind == PngKind::Grey16) {
            RowToArgb(plan.kind, rowAt(y), w, buffers.argb.get());
            PlainRowToGrey(buffers.argb.get(), w, grey + static_cast<std::size_t>(y) * W);
        } else if (plan.kind == PngKind::Colour16) {
            RowToArgb(plan.kind, rowAt(y), w, argb + static_cast<std::size_t>(y) * W);
        }
    };
    if (interlaced) {
        for (int32_t y = 0; y < h; ++y)
            buffers.rows[static_cast<std::size_t>(y)] = rowAt(y);
        png_read_image(png.png, buffers.rows.data());
        for (int32_t y = 0; y < h; ++y)
            toArgb(y);
    } else {
        for (int32_t y = 0; y < h; ++y) {
            png_read_row(png.png, rowAt(y), nullptr);
            toArgb(y);
        }
    }
    in.atTheEnd = true;
    png_read_end(png.png, png.end);
    return true;
}


// A palette's indices (in grey) to grey: through the table's plain luma
// when it holds no colour, else through the colour picture as Qt's image.
bool IndicesToGrey(const PngPlan& plan, int32_t w, int32_t h, uint8_t* grey)
{
    const auto W = static_cast<std::size_t>(w);
    const std::size_t n = W * static_cast<std::size_t>(h);
    const bool colour = std::any_of(plan.table.begin(), plan.table.end(), [](uint32_t c) {
        return ((c >> 16) & 0xFF) != ((c >> 8) & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF);
    });
    if (colour) {
        const std::unique_ptr<uint32_t[]> argb = Unfilled<uint32_t>(n);
        if (!argb)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            argb[i] = plan.table[grey[i]];
        return tv::ColourPictureToGrey(w, h, tv::Argb32Layout, [&](int32_t y) {
            return reinterpret_cast<const uint8_t*>(argb.get() + static_cast<std::size_t>(y) * W);
        }, grey);
    }
    // Without colour the rule is the plain luma, pixel by pixel.
    std::array<uint8_t, 256> lut{};
    PlainRowToGrey(plan.table.data(), 256, lut.data());
    for (std::size_t i = 0; i < n; ++i)
        grey[i] = lut[grey[i]];
    return true;
}

} // namespace

void DecodePng(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels, TvAllocatePixelsFn allocate,
               void* context, TvGreyPicture* out)
{
    Png png;
    if (!png.png || !png.info || !png.end) {
        Fail(out, TvPictureNoMemory);
        return;
    }
    PngInput in{bytes, static_cast<std::size_t>(size)};
    const ChunkPastTheEnd cut = FirstChunkPastTheEnd(bytes, size);
    if (cut == ChunkPastTheEnd::BeforeThePixels || !ReadPngHeader(png, in)) {
        Fail(out, TvPictureDamaged);
        return;
    }
    const int64_t w = png_get_image_width(png.png, png.info);
    const int64_t h = png_get_image_height(png.png, png.info);
    const PngPlan plan = PlanOf(png);
    if (plan.kind == PngKind::LeaveToQt) {
        Fail(out, TvPictureUnsupported, w, h);
        return;
    }
    if (w == 0 || h == 0) {
        Fail(out, TvPictureEmpty, w, h);
        return;
    }
    if (tv::PictureOverLimits(w, h, maxSide, maxPixels) || tv::DecodedImageBytes(w, h, plan.bits) > maxPixels * 4) {
        Fail(out, TvPictureTooLarge, w, h);
        return;
    }
    if (tv::TooShortForItsSize(tv::PictureFormat::Png, bytes, size, w, h) || cut == ChunkPastTheEnd::AfterThePixels) {
        Fail(out, TvPictureDamaged, w, h);
        return;
    }
    const bool interlaced = png_get_interlace_type(png.png, png.info) != PNG_INTERLACE_NONE;
    std::size_t rowBytes = TransformPng(png, plan.kind);
    PngBuffers buffers;
    const bool intoGrey = plan.kind == PngKind::Grey8 || plan.kind == PngKind::Indexed;
    if (rowBytes == 0 || (intoGrey && rowBytes != static_cast<std::size_t>(w))) {
        Fail(out, TvPictureDamaged, w, h);
        return;
    }
    if (plan.kind == PngKind::Colour8 && rowBytes != 4 * static_cast<std::size_t>(w)) {
        Fail(out, TvPictureDamaged, w, h);
        return;
    }
    // Colour8 is read into Qt's image itself; Colour16 through one row, or
    // interlaced through its whole samples, brought to Qt's image in place.
    const std::size_t words = (rowBytes + 3) / 4 * (interlaced ? static_cast<std::size_t>(h) : 1);
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const bool rowsAside = plan.kind == PngKind::Grey16 || plan.kind == PngKind::Colour16;
    const std::size_t argbWords = plan.kind == PngKind::Grey16                 ? static_cast<std::size_t>(w)
                                  : plan.kind == PngKind::Colour8              ? pixels
                                  : plan.kind == PngKind::Colour16 && !interlaced ? pixels
                                                                               : 0;
    if ((interlaced && !Reserve(buffers.rows, static_cast<std::size_t>(h))) ||
        (rowsAside && !Reserve(buffers.image, words)) ||
        (argbWords > 0 && !(buffers.argb = Unfilled<uint32_t>(argbWords)))) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    if (interlaced && !intoGrey)
        rowBytes = (rowBytes + 3) / 4 * 4; // rows a whole number of words apart
    uint8_t* grey = allocate ? allocate(context, w * h) : nullptr;
    if (!grey) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    if (!DecodePngRows(png, in, plan, static_cast<int32_t>(w), static_cast<int32_t>(h), rowBytes, interlaced, buffers,
                       grey)) {
        Fail(out, TvPictureDamaged, w, h);
        return;
    }
    const bool colour = plan.kind == PngKind::Colour8 || plan.kind == PngKind::Colour16;
    if (colour && !tv::ColourPictureToGrey(static_cast<int32_t>(w), static_cast<int32_t>(h), tv::Argb32Layout,
                                           [&, argb = ArgbOf(plan, interlaced, buffers)](int32_t y) {
                                               return reinterpret_cast<const uint8_t*>(argb + y * w);
                                           },
                                           grey)) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    if (plan.kind == PngKind::Indexed && !IndicesToGrey(plan, static_cast<int32_t>(w), static_cast<int32_t>(h), grey)) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    Succeed(out, static_cast<int32_t>(w), static_cast<int32_t>(h), grey);
}

} // namespace tv::direct

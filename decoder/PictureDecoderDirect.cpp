// The picture decoder on libjpeg and libpng: the grey Qt's JPEG and PNG readers give, to the byte, without Qt.
//
// Each kind of file is read with the library settings Qt's readers use and
// its pixels brought to the format Qt's image would hold (Grayscale8 copied,
// anything else as 0xAARRGGBB through the engine's colour rule), so that
// both decoders give the same grey. Kinds Qt's readers treat in a way not
// worth copying (a 16-bit RGB PNG with a transparent colour, which Qt's
// reader misreads; a one-bit palette of one colour; four-channel JPEGs that
// are not CMYK) are left to Qt as TvPictureUnsupported.
#include "decoder/PictureDecoderDirect.h"

#include "picture/ColourToGrey.h"
#include "picture/PictureBytes.h"

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Rows decoded at a time on the colour paths: the full-size colour picture
// is never held.
constexpr int BandRows = 16;

void Fail(TvGreyPicture* out, TvPictureStatus status, int64_t width = 0, int64_t height = 0)
{
    out->status = status;
    out->width = static_cast<int32_t>(width);
    out->height = static_cast<int32_t>(height);
    out->pixels = nullptr;
}

void Succeed(TvGreyPicture* out, int32_t width, int32_t height, uint8_t* pixels)
{
    out->status = TvPictureOk;
    out->width = width;
    out->height = height;
    out->pixels = pixels;
}

// A vector of count elements, or false when memory ran short.
template <class T>
bool Reserve(std::vector<T>& buffer, std::size_t count)
{
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// ---- The EXIF orientation, read as Qt's JPEG reader reads it -------------

// A byte stream that reads zeros past its end, as QDataStream does.
struct ExifStream {
    const uint8_t* data;
    int64_t size;
    int64_t at = 0;
    bool little = false;

    bool AtEnd() const { return at >= size; }
    uint32_t Read(int bytes)
    {
        if (at + bytes > size) {
            at = size;
            return 0;
        }
        uint32_t v = 0;
        for (int k = 0; k < bytes; ++k)
            v |= uint32_t{data[at + k]} << (8 * (little ? k : bytes - 1 - k));
        at += bytes;
        return v;
    }
    // What QDataStream::skipRawData answers on a memory buffer: the bytes
    // skipped, -1 for a negative count.
    int64_t Skip(int64_t count)
    {
        if (count < 0)
            return -1;
        const int64_t n = std::min(count, size - at);
        at += n;
        return n;
    }
};

// The orientation 1 to 8 the Exif APP1 data gives, 0 when it gives none or
// does not parse. The first orientation tag of any IFD in the chain counts.
int ExifOrientation(const std::vector<uint8_t>& exif)
{
    if (exif.size() < 6 || std::memcmp(exif.data(), "Exif\0\0", 6) != 0)
        return 0;
    ExifStream stream{exif.data(), static_cast<int64_t>(exif.size()), 6};
    const int64_t headerStart = stream.at;
    const uint32_t order = stream.Read(2);
    if (order == 0x4949)
        stream.little = true;
    else if (order != 0x4d4d)
        return 0;
    if (stream.Read(2) != 0x2a)
        return 0;
    uint32_t offset = stream.Read(4);
    while (!stream.AtEnd()) {
        const int64_t toSkip = int64_t{offset} - (stream.at - headerStart);
        // Qt's count is an int: one that does not fit fails, and -1 is
        // taken as skipped.
        if (toSkip > INT32_MAX || (stream.Skip(toSkip) != toSkip && toSkip != -1))
            return 0;
        for (uint32_t entries = stream.Read(2); entries > 0; --entries) {
            const uint32_t tag = stream.Read(2);
            const uint32_t type = stream.Read(2);
            const uint32_t components = stream.Read(4);
            const uint32_t value = stream.Read(2);
            stream.Read(2);
            if (tag == 0x0112)
                return components == 1 && type == 3 && value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
        }
        offset = stream.Read(4);
        if (offset == 0)
            break;
    }
    return 0;
}

// Where each pixel of the upright picture comes from, for an EXIF
// orientation: the index in the stored picture of the top left one, and
// the steps along a row and down a column.
struct Turn {
    int32_t width;
    int32_t height;
    int64_t start;
    int64_t stepX;
    int64_t stepY;
};

Turn TurnOf(int orientation, int32_t w, int32_t h)
{
    const int64_t W = w, H = h;
    switch (orientation) {
    case 2: // mirrored
        return {w, h, W - 1, -1, W};
    case 3: // upside down
        return {w, h, (H - 1) * W + W - 1, -1, -W};
    case 4: // flipped
        return {w, h, (H - 1) * W, 1, -W};
    case 5: // transposed
        return {h, w, 0, W, 1};
    case 6: // turned a quarter clockwise
        return {h, w, (H - 1) * W, -W, 1};
    case 7: // transversed
        return {h, w, (H - 1) * W + W - 1, -W, -1};
    case 8: // turned a quarter anticlockwise
        return {h, w, W - 1, W, -1};
    default:
        return {w, h, 0, 1, W};
    }
}

void TurnInto(const uint8_t* stored, const Turn& turn, uint8_t* upright)
{
    for (int32_t y = 0; y < turn.height; ++y) {
        const uint8_t* from = stored + turn.start + y * turn.stepY;
        uint8_t* to = upright + static_cast<std::size_t>(y) * turn.width;
        for (int32_t x = 0; x < turn.width; ++x)
            to[x] = from[x * turn.stepX];
    }
}

// ---- JPEG ------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool broken = false;
};

[[noreturn]] void JpegExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning that says the data lost step with the decoding makes the
// picture damaged (libjpeg goes on and fills in grey). Every warning is
// judged; Qt's reader prints only the first, which the Qt decoder judges.
void JpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // a trace line
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX];
    errors->pub.format_message(info, text);
    if (tv::ReaderMessageSaysDamaged(text))
        errors->broken = true;
    ++errors->pub.num_warnings;
}

void JpegQuiet(j_common_ptr) {}

// The whole file is in memory; past its end the decoder reads an end of
// image marker, as from Qt's reader, which gives no warning there.
const JOCTET JpegEnd[2] = {0xFF, JPEG_EOI};

void JpegStart(j_decompress_ptr) {}

boolean JpegFill(j_decompress_ptr info)
{
    info->src->next_input_byte = JpegEnd;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void JpegSkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        JpegFill(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void JpegStop(j_decompress_ptr) {}

struct Jpeg {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    jpeg_source_mgr source{};
    bool created = false;

    int64_t memoryLimit;

    Jpeg(const uint8_t* bytes, int64_t size, int64_t limit) : memoryLimit(limit)
    {
        info.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = JpegExit;
        errors.pub.emit_message = JpegMessage;
        errors.pub.output_message = JpegQuiet;
        source.next_input_byte = bytes;
        source.bytes_in_buffer = static_cast<std::size_t>(size);
        source.init_source = JpegStart;
        source.fill_input_buffer = JpegFill;
        source.skip_input_data = JpegSkip;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = JpegStop;
    }
    ~Jpeg()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    Jpeg(const Jpeg&) = delete;
    Jpeg& operator=(const Jpeg&) = delete;
};

// Reads the headers (and keeps the APP1 segments, where EXIF lives).
// False when libjpeg gave up.
bool ReadJpegHeader(Jpeg& jpeg)
{
    if (setjmp(jpeg.errors.jump))
        return false;
    jpeg.created = true;
    jpeg_create_decompress(&jpeg.info);
    // A progressive picture's coefficients count against the limit too:
    // past it libjpeg asks for a backing store, which it has not.
    jpeg.info.mem->max_memory_to_use = static_cast<long>(std::min<int64_t>(jpeg.memoryLimit, LONG_MAX));
    jpeg.info.src = &jpeg.source;
    jpeg_save_markers(&jpeg.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&jpeg.info, TRUE);
    jpeg_calc_output_dimensions(&jpeg.info);
    return true;
}

enum class JpegKind { Grey, Colour, Cmyk };

// Decodes every row into grey (width x height bytes), a band at a time
// through band (width x BandRows pixels) for colour. False when libjpeg
// gave up or warned that the data broke.
bool DecodeJpegRows(Jpeg& jpeg, JpegKind kind, uint8_t* grey, uint32_t* band)
{
    if (setjmp(jpeg.errors.jump))
        return false;
    if (kind == JpegKind::Colour) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        jpeg.info.out_color_space = JCS_EXT_ARGB;
#else
        jpeg.info.out_color_space = JCS_EXT_BGRA; // 0xAARRGGBB in a little-endian word
#endif
    }
    jpeg_start_decompress(&jpeg.info);
    const JDIMENSION w = jpeg.info.output_width;
    const JDIMENSION h = jpeg.info.output_height;
    JSAMPROW rows[BandRows];
    while (jpeg.info.output_scanline < h) {
        const JDIMENSION y0 = jpeg.info.output_scanline;
        const JDIMENSION n = std::min<JDIMENSION>(BandRows, h - y0);
        for (JDIMENSION k = 0; k < n; ++k)
            rows[k] = kind == JpegKind::Grey ? grey + static_cast<std::size_t>(y0 + k) * w
                                             : reinterpret_cast<JSAMPROW>(band + static_cast<std::size_t>(k) * w);
        JDIMENSION got = 0;
        while (got < n)
            got += jpeg_read_scanlines(&jpeg.info, rows + got, n - got);
        if (kind == JpegKind::Grey)
            continue;
        if (kind == JpegKind::Cmyk) {
            // Qt's reader scales each ink by the black's byte, in place.
            for (std::size_t i = 0; i < static_cast<std::size_t>(n) * w; ++i) {
                const uint8_t* cmyk = reinterpret_cast<const uint8_t*>(band + i);
                const uint32_t k = cmyk[3];
                band[i] = 0xFF000000u | (k * cmyk[0] / 255) << 16 | (k * cmyk[1] / 255) << 8 | k * cmyk[2] / 255;
            }
        }
        tv::ColourRowsToGrey(band, w, static_cast<int>(w), static_cast<int>(n), grey + static_cast<std::size_t>(y0) * w,
                             w);
    }
    jpeg_finish_decompress(&jpeg.info);
    return !jpeg.errors.broken;
}

TvPictureStatus StatusOfJpegFailure(const Jpeg& jpeg)
{
    if (jpeg.errors.pub.msg_code == JERR_NO_BACKING_STORE)
        return TvPictureTooLarge;
    if (jpeg.errors.pub.msg_code == JERR_OUT_OF_MEMORY)
        return TvPictureNoMemory;
    return TvPictureDamaged;
}

void DecodeJpeg(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels, TvAllocatePixelsFn allocate,
                void* context, TvGreyPicture* out)
{
    const int64_t limitBytes = maxPixels * 4;
    Jpeg jpeg(bytes, size, limitBytes);
    if (!ReadJpegHeader(jpeg)) {
        Fail(out, StatusOfJpegFailure(jpeg));
        return;
    }
    const int64_t w = jpeg.info.output_width;
    const int64_t h = jpeg.info.output_height;
    const int components = jpeg.info.output_components;
    // The image Qt's reader fills: grey, or 32-bit colour for three or four
    // channels; none for other counts, which it does not read.
    const int bits = components == 1 ? 8 : components == 3 || components == 4 ? 32 : 0;
    if (w == 0 || h == 0) {
        Fail(out, TvPictureEmpty, w, h);
        return;
    }
    if (tv::PictureOverLimits(w, h, maxSide, maxPixels) || (bits && tv::DecodedImageBytes(w, h, bits) > limitBytes)) {
        Fail(out, TvPictureTooLarge, w, h);
        return;
    }
    if (tv::TooShortForItsSize(tv::PictureFormat::Jpeg, bytes, size, w, h)) {
        Fail(out, TvPictureDamaged, w, h);
        return;
    }
    JpegKind kind;
    if (components == 1 && jpeg.info.out_color_space == JCS_GRAYSCALE)
        kind = JpegKind::Grey;
    else if (components == 3 && jpeg.info.out_color_space == JCS_RGB)
        kind = JpegKind::Colour;
    else if (components == 4 && jpeg.info.out_color_space == JCS_CMYK)
        kind = JpegKind::Cmyk;
    else if (bits) {
        Fail(out, TvPictureUnsupported, w, h);
        return;
    } else {
        Fail(out, TvPictureDamaged, w, h);
        return;
    }

    std::vector<uint8_t> exif;
    for (jpeg_saved_marker_ptr marker = jpeg.info.marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1)
            exif.insert(exif.end(), marker->data, marker->data + marker->data_length);
    const int orientation = ExifOrientation(exif);
    const Turn turn = TurnOf(orientation, static_cast<int32_t>(w), static_cast<int32_t>(h));
    const bool upright = orientation <= 1;

    // Upright, the rows go straight into the caller's memory; turned, they
    // are decoded aside and turned into it.
    std::vector<uint8_t> stored;
    std::vector<uint32_t> band;
    uint8_t* grey = nullptr;
    if (upright) {
        grey = allocate ? allocate(context, w * h) : nullptr;
        if (!grey) {
            Fail(out, TvPictureNoMemory, w, h);
            return;
        }
    } else if (!Reserve(stored, static_cast<std::size_t>(w * h))) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    if (kind != JpegKind::Grey && !Reserve(band, static_cast<std::size_t>(w) * BandRows)) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    if (!DecodeJpegRows(jpeg, kind, upright ? grey : stored.data(), band.data())) {
        Fail(out, StatusOfJpegFailure(jpeg), w, h);
        return;
    }
    if (!upright) {
        grey = allocate ? allocate(context, w * h) : nullptr;
        if (!grey) {
            Fail(out, TvPictureNoMemory, turn.width, turn.height);
            return;
        }
        TurnInto(stored.data(), turn, grey);
    }
    Succeed(out, turn.width, turn.height, grey);
}

// ---- PNG -------------------------------------------------------------------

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
    std::vector<uint32_t> argb;    // one row of colour
};

// Decodes every row into grey (width x height bytes). False when libpng
// gave up.
bool DecodePngRows(Png& png, PngInput& in, const PngPlan& plan, int32_t w, int32_t h, std::size_t rowBytes,
                   bool interlaced, PngBuffers& buffers, uint8_t* grey)
{
    if (setjmp(png_jmpbuf(png.png)))
        return false;
    const bool intoGrey = plan.kind == PngKind::Grey8 || plan.kind == PngKind::Indexed;
    const auto rowAt = [&](int32_t y) -> png_bytep {
        if (intoGrey)
            return grey + static_cast<std::size_t>(y) * w;
        return reinterpret_cast<png_bytep>(buffers.image.data()) + (interlaced ? static_cast<std::size_t>(y) * rowBytes : 0);
    };
    const auto toGrey = [&](int32_t y) {
        uint8_t* out = grey + static_cast<std::size_t>(y) * w;
        const png_bytep row = rowAt(y);
        if (plan.kind == PngKind::Colour8) {
            tv::ColourRowsToGrey(reinterpret_cast<const uint32_t*>(row), static_cast<std::size_t>(w), w, 1, out,
                                 static_cast<std::size_t>(w));
        } else if (plan.kind == PngKind::Grey16 || plan.kind == PngKind::Colour16) {
            RowToArgb(plan.kind, row, w, buffers.argb.data());
            tv::ColourRowsToGrey(buffers.argb.data(), static_cast<std::size_t>(w), w, 1, out,
                                 static_cast<std::size_t>(w));
        }
    };
    if (interlaced) {
        for (int32_t y = 0; y < h; ++y)
            buffers.rows[static_cast<std::size_t>(y)] = rowAt(y);
        png_read_image(png.png, buffers.rows.data());
        for (int32_t y = 0; y < h; ++y)
            toGrey(y);
    } else {
        for (int32_t y = 0; y < h; ++y) {
            png_read_row(png.png, rowAt(y), nullptr);
            toGrey(y);
        }
    }
    in.atTheEnd = true;
    png_read_end(png.png, png.end);
    return true;
}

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
    const std::size_t words = (rowBytes + 3) / 4 * (interlaced ? static_cast<std::size_t>(h) : 1);
    if ((interlaced && !Reserve(buffers.rows, static_cast<std::size_t>(h))) ||
        (!intoGrey && !Reserve(buffers.image, words)) ||
        (!intoGrey && !Reserve(buffers.argb, static_cast<std::size_t>(w)))) {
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
    if (plan.kind == PngKind::Indexed) {
        std::array<uint8_t, 256> lut{};
        tv::ColourRowsToGrey(plan.table.data(), 256, 256, 1, lut.data(), 256);
        for (std::size_t i = 0, n = static_cast<std::size_t>(w * h); i < n; ++i)
            grey[i] = lut[grey[i]];
    }
    Succeed(out, static_cast<int32_t>(w), static_cast<int32_t>(h), grey);
}

} // namespace

extern "C" void tv_decode_grey_picture_direct(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                                              TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out)
{
    Fail(out, TvPictureUnsupported);
    if (!bytes || size <= 0)
        return;
    switch (tv::PictureFormatOfFirstBytes(bytes, size)) {
    case tv::PictureFormat::Jpeg:
        DecodeJpeg(bytes, size, maxSide, maxPixels, allocate, context, out);
        break;
    case tv::PictureFormat::Png:
        DecodePng(bytes, size, maxSide, maxPixels, allocate, context, out);
        break;
    default:
        break;
    }
}

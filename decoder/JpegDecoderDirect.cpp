// JPEG on libjpeg: the grey Qt's JPEG reader gives, to the byte, turned upright by the EXIF orientation as Qt turns it.
#include "decoder/DirectDecoding.h"

#include "picture/GreyOfColour.h"
#include "picture/PictureBytes.h"

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>

namespace tv::direct {
namespace {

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

// Row y of the upright picture.
template <class Pixel>
void TurnRow(const Pixel* stored, const Turn& turn, int32_t y, Pixel* to)
{
    const Pixel* from = stored + turn.start + y * turn.stepY;
    for (int32_t x = 0; x < turn.width; ++x)
        to[x] = from[x * turn.stepX];
}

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

// Decodes every row: a grey picture into grey (width x height bytes), a
// colour one into argb (width x height pixels 0xAARRGGBB, as Qt's reader
// holds it). False when libjpeg gave up or warned that the data broke.
bool DecodeJpegRows(Jpeg& jpeg, JpegKind kind, uint8_t* grey, uint32_t* argb)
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
                                             : reinterpret_cast<JSAMPROW>(argb + static_cast<std::size_t>(y0 + k) * w);
        JDIMENSION got = 0;
        while (got < n)
            got += jpeg_read_scanlines(&jpeg.info, rows + got, n - got);
        if (kind == JpegKind::Cmyk) {
            // Qt's reader scales each ink by the black's byte, in place.
            uint32_t* band = argb + static_cast<std::size_t>(y0) * w;
            for (std::size_t i = 0; i < static_cast<std::size_t>(n) * w; ++i) {
                const uint8_t* cmyk = reinterpret_cast<const uint8_t*>(band + i);
                const uint32_t k = cmyk[3];
                band[i] = 0xFF000000u | (k * cmyk[0] / 255) << 16 | (k * cmyk[1] / 255) << 8 | k * cmyk[2] / 255;
            }
        }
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

} // namespace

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

    // Upright, a grey picture's rows go straight into the caller's memory;
    // turned, they are decoded aside and turned into it. A colour picture is
    // held whole, as Qt's reader holds it, for the grid's look at it, and
    // made grey upright a row at a time.
    std::unique_ptr<uint8_t[]> stored;
    std::unique_ptr<uint32_t[]> argb;
    uint8_t* grey = nullptr;
    const bool colour = kind != JpegKind::Grey;
    if (colour) {
        if (!(argb = Unfilled<uint32_t>(static_cast<std::size_t>(w * h)))) {
            Fail(out, TvPictureNoMemory, w, h);
            return;
        }
    } else if (upright) {
        grey = allocate ? allocate(context, w * h) : nullptr;
        if (!grey) {
            Fail(out, TvPictureNoMemory, w, h);
            return;
        }
    } else if (!(stored = Unfilled<uint8_t>(static_cast<std::size_t>(w * h)))) {
        Fail(out, TvPictureNoMemory, w, h);
        return;
    }
    if (!DecodeJpegRows(jpeg, kind, upright ? grey : stored.get(), argb.get())) {
        Fail(out, StatusOfJpegFailure(jpeg), w, h);
        return;
    }
    if (colour || !upright) {
        grey = allocate ? allocate(context, w * h) : nullptr;
        if (!grey) {
            Fail(out, TvPictureNoMemory, turn.width, turn.height);
            return;
        }
    }
    tv::ColourLayout opaque = tv::Argb32Layout;
    opaque.alpha = -1; // every pixel's alpha byte is 0xFF, as in Qt's image
    bool made = true;
    if (colour && upright) {
        made = tv::ColourPictureToGrey(turn.width, turn.height, opaque, [&](int32_t y) {
            return reinterpret_cast<const uint8_t*>(argb.get() + static_cast<std::size_t>(y) * turn.width);
        }, grey);
    } else if (colour) {
        tv::ColourRowRing ring(static_cast<std::size_t>(turn.width) * 4, [&](int32_t y, uint8_t* row) {
            TurnRow(argb.get(), turn, y, reinterpret_cast<uint32_t*>(row));
            return true;
        });
        made = tv::ColourPictureToGrey(turn.width, turn.height, opaque, [&](int32_t y) { return ring.Row(y); },
                                       grey);
    } else if (!upright) {
        for (int32_t y = 0; y < turn.height; ++y)
            TurnRow(stored.get(), turn, y, grey + static_cast<std::size_t>(y) * turn.width);
    }
    if (!made) {
        Fail(out, TvPictureNoMemory, turn.width, turn.height);
        return;
    }
    Succeed(out, turn.width, turn.height, grey);
}

} // namespace tv::direct

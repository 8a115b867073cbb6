// A picture file's signature, and the least data its announced size needs.
#include "picture/PictureBytes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tv {
namespace {

// The pixels of a GIF's first frame (its image descriptor's width times
// height, not the logical screen's), or 0 when the blocks before it do not
// parse.
std::int64_t GifFirstFramePixels(const std::uint8_t* bytes, std::int64_t size)
{
    if (size < 13)
        return 0;
    std::int64_t at = 13;
    if (bytes[10] & 0x80)
        at += 3 * (std::int64_t{2} << (bytes[10] & 7)); // the global colour table
    while (at < size) {
        if (bytes[at] == 0x2C) { // image descriptor
            if (at + 9 > size)
                return 0;
            const std::int64_t fw = bytes[at + 5] | (bytes[at + 6] << 8);
            const std::int64_t fh = bytes[at + 7] | (bytes[at + 8] << 8);
            return fw * fh;
        }
        if (bytes[at] != 0x21 || at + 2 > size)
            return 0;
        at += 2; // extension introducer and label, then its sub-blocks
        while (at < size && bytes[at] != 0)
            at += 1 + bytes[at];
        ++at;
    }
    return 0;
}

} // namespace

PictureFormat PictureFormatOfFirstBytes(const std::uint8_t* bytes, std::int64_t size)
{
    const auto starts = [&](const char* magic, std::int64_t at = 0) {
        const auto n = static_cast<std::int64_t>(std::strlen(magic));
        return size >= at + n && std::memcmp(bytes + at, magic, static_cast<std::size_t>(n)) == 0;
    };
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (starts("\x89PNG\r\n\x1a\n"))
        return PictureFormat::Png;
    if (starts("GIF87a") || starts("GIF89a"))
        return PictureFormat::Gif;
    if (starts("RIFF") && starts("WEBP", 8))
        return PictureFormat::Webp;
    if (size >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                      (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42)))
        return PictureFormat::Tiff;
    if (starts("BM"))
        return PictureFormat::Bmp;
    if (size >= 3 && bytes[0] == 'P' && (bytes[2] == '\n' || bytes[2] == ' ' || bytes[2] == '\r' || bytes[2] == '\t')) {
        switch (bytes[1]) {
        case '1':
        case '4':
            return PictureFormat::Pbm;
        case '2':
        case '5':
            return PictureFormat::Pgm;
        case '3':
        case '6':
            return PictureFormat::Ppm;
        default:
            break;
        }
    }
    return PictureFormat::Unknown;
}

bool PictureOverLimits(std::int64_t width, std::int64_t height, std::int32_t maxSide, std::int64_t maxPixels)
{
    return width > maxSide || height > maxSide || width * height > maxPixels;
}

std::int64_t DecodedImageBytes(std::int64_t width, std::int64_t height, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4 * height;
}

// A Huffman-coded JPEG (SOF0 to SOF2) spends at least one bit on each 8 x 8
// block of its first component; deflate packs at most about 1032 bytes into
// one, and a PNG row holds at least a filter byte and a bit a pixel; a GIF's
// first frame takes at least three bits of LZW code for every 4096 of its
// pixels (the longest string a code stands for). Arithmetic-coded JPEGs are
// not judged.
bool TooShortForItsSize(PictureFormat format, const std::uint8_t* bytes, std::int64_t size, std::int64_t w,
                        std::int64_t h)
{
    if (format == PictureFormat::Png)
        return size * 1100 < h * (1 + (w + 7) / 8);
    if (format == PictureFormat::Gif)
        return GifFirstFramePixels(bytes, size) > size * 8 / 3 * 4096;
    if (format != PictureFormat::Jpeg)
        return false;
    // The marker segments from the start, to the frame header.
    for (std::int64_t at = 2; at + 4 <= size;) {
        if (bytes[at] != 0xFF)
            return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xC2) {
            const std::int64_t blocks = ((w + 7) / 8) * ((h + 7) / 8);
            return size * 8 < blocks;
        }
        if (marker == 0xDA || (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC))
            return false; // past the headers, or another coding
        at += 2 + ((std::int64_t{bytes[at + 2]} << 8) | bytes[at + 3]);
    }
    return false;
}

bool ReaderMessageSaysDamaged(std::string_view line)
{
    const auto contains = [line](std::string_view word) {
        return std::search(line.begin(), line.end(), word.begin(), word.end(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               }) != line.end();
    };
    return contains("corrupt") || contains("premature end") || contains("libpng error") || contains("truncated");
}

} // namespace tv

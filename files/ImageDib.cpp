// Loading the black-and-white .BMP, its header accessors and the open sequence.
#include "files/ImageDib.h"

#include "core/Drawing.h"
#include "files/FileNames.h"

#include <algorithm>

namespace tv {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t SmallestInfoHeader = 16;
constexpr std::uint32_t InfoHeaderWithColoursUsed = 36;

enum class HeaderKind { Core, Info };

// Little-endian field of size bytes at offset. Bytes the block does not hold
// read as 0: the header is never compared with the file's length, so a
// truncated or lying file must not make any accessor read past the block.
std::uint32_t ReadField(const std::vector<std::uint8_t>& block, std::uint64_t offset, int size)
{
    std::uint32_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        const std::uint64_t at = offset + static_cast<std::uint64_t>(k);
        value = (value << 8) | (at < block.size() ? block[static_cast<std::size_t>(at)] : 0u);
    }
    return value;
}

bool HeaderSizeValid(std::uint32_t size)
{
    return size == CoreHeaderSize || size >= SmallestInfoHeader;
}

HeaderKind KindOf(const ImageDib& image)
{
    return ImageDibHeaderSize(image) == CoreHeaderSize ? HeaderKind::Core : HeaderKind::Info;
}

std::uint64_t EntrySize(const ImageDib& image)
{
    return KindOf(image) == HeaderKind::Core ? 3 : 4;
}

// A top-down bitmap (an info header's negative height: its first row is the
// top one) turned into the bottom-up bitmap of the same picture, so that the
// painting, the pixel test, the recognition and the tracer, which all read
// the rows from the bottom, show it the right way up and take its height as
// it is (read unturned, a height of -500 is 65036 rows). Rows the file does
// not hold read as index 0, as in a bottom-up file; false when it holds less
// than half of them (turning them would take more than twice the file) or
// the height is beyond 65535.
bool TurnedBottomUp(ImageDib& image)
{
    std::vector<std::uint8_t>& block = image.block;
    const std::int64_t height = -static_cast<std::int64_t>(static_cast<std::int32_t>(ReadField(block, 8, 4)));
    if (height > 65535)
        return false;
    const std::uint64_t bits = ImageDibBitsOffset(image);
    const std::uint64_t stride = ImageDibStride(image);
    const std::uint64_t rows = stride * static_cast<std::uint64_t>(height);
    std::vector<std::uint8_t> turned;
    if (bits < block.size()) {
        if (bits + rows > 2 * static_cast<std::uint64_t>(block.size()))
            return false;
        turned.assign(static_cast<std::size_t>(bits + rows), 0);
        std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(bits), turned.begin());
        for (std::uint64_t r = 0; r < static_cast<std::uint64_t>(height); ++r) {
            const std::uint64_t from = bits + r * stride; // row r from the top
            if (from >= block.size())
                break;
            const std::uint64_t count = std::min<std::uint64_t>(stride, block.size() - from);
            std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(count),
                        turned.begin() + static_cast<std::ptrdiff_t>(bits + (height - 1 - r) * stride));
        }
    } else {
        turned = block; // no row in the file: nothing to turn
    }
    for (int k = 0; k < 4; ++k)
        turned[8 + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(height) >> (8 * k));
    block.swap(turned);
    return true;
}

} // namespace

std::optional<ImageDib> DecodeImageDib(std::string_view fileBytes)
{
    // The file header (signature, offset of the bits) is dropped unread: the
    // rows are found from the bitmap header and the colour table alone.
    if (fileBytes.size() < FileHeaderSize + 4) // no room for the header size
        return std::nullopt;
    ImageDib image;
    // One copy of the bytes as they are (an iterator of char into bytes would
    // be converted one at a time).
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(fileBytes.data());
    image.block.assign(bytes + FileHeaderSize, bytes + fileBytes.size());
    if (!HeaderSizeValid(ImageDibHeaderSize(image)))
        return std::nullopt;
    if (KindOf(image) == HeaderKind::Info && image.block.size() >= 12 &&
        static_cast<std::int32_t>(ReadField(image.block, 8, 4)) < 0 && !TurnedBottomUp(image))
        return std::nullopt;
    return image;
}

bool LoadImageDib(std::optional<ImageDib>& image, const std::string& name)
{
    image.reset();
    const std::optional<std::string> bytes = ReadWholeFile(name);
    if (!bytes)
        return false;
    return ParseOrRestore(
        [&] {
            image = DecodeImageDib(*bytes);
            return true;
        },
        [&] { image.reset(); });
}

void FreeImageDib(std::optional<ImageDib>& image)
{
    image.reset();
}

std::uint32_t ImageDibHeaderSize(const ImageDib& image)
{
    return ReadField(image.block, 0, 4);
}

bool ImageDibIsCoreHeader(const ImageDib& image)
{
    return KindOf(image) == HeaderKind::Core;
}

std::uint16_t ImageDibWidth(const ImageDib& image)
{
    // The low 16 bits of an info header's 32-bit width sit at the same place.
    return static_cast<std::uint16_t>(ReadField(image.block, 4, 2));
}

std::uint16_t ImageDibHeight(const ImageDib& image)
{
    // A top-down info header (negative height) was turned bottom-up at load.
    const std::uint64_t at = KindOf(image) == HeaderKind::Core ? 6 : 8;
    return static_cast<std::uint16_t>(ReadField(image.block, at, 2));
}

std::uint16_t ImageDibBitCount(const ImageDib& image)
{
    const std::uint64_t at = KindOf(image) == HeaderKind::Core ? 10 : 14;
    return static_cast<std::uint16_t>(ReadField(image.block, at, 2));
}

std::uint64_t ImageDibColourEntries(const ImageDib& image)
{
    if (KindOf(image) == HeaderKind::Info && ImageDibHeaderSize(image) >= InfoHeaderWithColoursUsed) {
        if (const std::uint32_t used = ReadField(image.block, 32, 4); used != 0)
            return used;
    }
    const std::uint16_t bits = ImageDibBitCount(image);
    if (bits == 24)
        return 0;
    // Far larger than any block; the cap only keeps the shift defined.
    return bits >= 32 ? (std::uint64_t{1} << 32) : (std::uint64_t{1} << bits);
}

std::uint64_t ImageDibBitsOffset(const ImageDib& image)
{
    return ImageDibHeaderSize(image) + ImageDibColourEntries(image) * EntrySize(image);
}

std::uint64_t ImageDibStride(const ImageDib& image)
{
    const std::uint64_t bitsPerRow = std::uint64_t{ImageDibWidth(image)} * ImageDibBitCount(image);
    return (bitsPerRow + 31) / 32 * 4;
}

std::uint32_t ImageDibColour(const ImageDib& image, std::uint64_t index)
{
    // A missing entry (a short colours-used count, a truncated table) shows
    // as white, the colour of the window behind the picture.
    if (index >= ImageDibColourEntries(image))
        return 0x00FFFFFFu;
    const std::uint64_t at = ImageDibHeaderSize(image) + index * EntrySize(image);
    if (at + 3 > image.block.size())
        return 0x00FFFFFFu;
    const auto* entry = image.block.data() + at; // blue, green, red[, reserved]
    return (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
}

int ImageDibPixel(const std::optional<ImageDib>& image, std::int32_t x, std::int32_t y)
{
    if (!image || ImageDibBitCount(*image) != 1)
        return 0;
    const std::int32_t width = ImageDibWidth(*image);
    const std::int32_t height = ImageDibHeight(*image);
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::uint64_t row = static_cast<std::uint64_t>(height - 1 - y); // rows are stored bottom-up
    const std::uint64_t at = ImageDibBitsOffset(*image) + row * ImageDibStride(*image) + static_cast<std::uint64_t>(x / 8);
    // A row the block does not hold reads as pixel 0.
    if (at >= image->block.size())
        return 0;
    return (image->block[static_cast<std::size_t>(at)] >> (7 - x % 8)) & 1;
}

} // namespace tv

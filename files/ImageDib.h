// The loaded black-and-white picture: the packed DIB of a .BMP file in one owned block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The bytes of the file after its 14-byte file header: bitmap header, colour
// table, pixel rows (bottom row first; a top-down file's rows are turned so
// at load, its height made positive). Only a block whose header size is 12
// or at least 16 is ever held.
struct ImageDib {
    std::vector<std::uint8_t> block;
};

// The DIB of a whole .BMP file's bytes, or nullopt when it is too short to
// hold the file header and the header size, or that size is invalid, or it
// is a top-down bitmap higher than 65535 rows or holding less than half of
// its rows. No other field is checked: the accessors read bytes past the
// block as 0.
std::optional<ImageDib> DecodeImageDib(std::string_view fileBytes);
// Loads the file into image (nullopt when it cannot be opened or decoded).
// Returns whether the file was opened, decoded or not.
bool LoadImageDib(std::optional<ImageDib>& image, const std::string& name);
void FreeImageDib(std::optional<ImageDib>& image);

bool ImageDibIsCoreHeader(const ImageDib& image);
std::uint16_t ImageDibWidth(const ImageDib& image);
std::uint16_t ImageDibHeight(const ImageDib& image);
std::uint16_t ImageDibBitCount(const ImageDib& image);
std::uint32_t ImageDibHeaderSize(const ImageDib& image);
// Entries the header declares (2^bit count capped at 2^32, none for 24 bits,
// or the colours-used field); the block need not hold them all.
std::uint64_t ImageDibColourEntries(const ImageDib& image);
std::uint64_t ImageDibBitsOffset(const ImageDib& image);
std::uint64_t ImageDibStride(const ImageDib& image);

// Colour-table entry index as 0x00RRGGBB; White when the table has no such
// entry or the block does not hold it.
std::uint32_t ImageDibColour(const ImageDib& image, std::uint64_t index);

// Pixel value (colour index) at (x, y) from the top-left corner; 0 outside the
// picture, without an image, for bytes the block does not hold, and for any
// bit count other than 1 (bit count 0 holds no pixel bits at all).
int ImageDibPixel(const std::optional<ImageDib>& image, std::int32_t x, std::int32_t y);

} // namespace tv

// What a picture file's bytes say before any decoder runs: its format, and whether it can hold the picture it announces.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

enum class PictureFormat { Unknown, Jpeg, Png, Gif, Webp, Tiff, Bmp, Pbm, Pgm, Ppm };

// The format the file's first bytes name (its signature), Unknown when
// they name none of these.
PictureFormat PictureFormatOfFirstBytes(const std::uint8_t* bytes, std::int64_t size);

// Whether a picture of width x height is over the limits: a side above
// maxSide or more than maxPixels pixels.
bool PictureOverLimits(std::int64_t width, std::int64_t height, std::int32_t maxSide, std::int64_t maxPixels);

// The bytes a decoder's image of that size takes at bitsPerPixel, rows
// padded to 32 bits.
std::int64_t DecodedImageBytes(std::int64_t width, std::int64_t height, int bitsPerPixel);

// Whether the file is too short to hold the picture its header announces,
// whatever it shows: a reader would allocate the whole picture before it
// finds the data missing. Only JPEG (Huffman-coded), PNG and GIF are
// judged; false for the others.
bool TooShortForItsSize(PictureFormat format, const std::uint8_t* bytes, std::int64_t size, std::int64_t width,
                        std::int64_t height);

// Whether a line a reader library printed says the data ended or broke
// early (libjpeg's "Corrupt JPEG data ..." and "Premature end of JPEG
// file", "libpng error: ...", a truncated file): what the reader returns
// then is not the picture, whatever it shows.
bool ReaderMessageSaysDamaged(std::string_view line);

} // namespace tv

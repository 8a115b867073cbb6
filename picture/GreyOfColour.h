// How a colour picture becomes the grey the tracer reads: plain luma, or, on
// a page printed with a light coloured grid, a grey in which the grid is
// paper while the ink stays ink.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

// Where a pixel's channels lie in a row: their byte offsets within the
// pixel; alpha -1 when the pixels are opaque.
struct ColourLayout {
    int bytesPerPixel = 3;
    int red = 0;
    int green = 1;
    int blue = 2;
    int alpha = -1;
};

// The bytes of a 32-bit word 0xAARRGGBB (alpha not premultiplied), as Qt's
// QImage::Format_ARGB32 and the decoders' colour buffers hold a pixel.
inline constexpr ColourLayout Argb32Layout = std::endian::native == std::endian::little
                                                 ? ColourLayout{4, 2, 1, 0, 3}
                                                 : ColourLayout{4, 1, 2, 3, 0};

// The choice made once for a picture. Colour is measured as optical density
// against the paper's own colour (ln of the paper's level over the pixel's,
// per channel): a grid line, a line crossing it and the same line under a
// dimmer light then differ by sums of densities, and the grid's share of a
// pixel is how much of the grid's hue it holds.
struct GreyOfColour {
    bool takesOutGrid = false; // else every pixel is plain luma
    // With takesOutGrid: the grid's density per channel (red, green, blue),
    // its share of a pixel as offset + share[channel][level] summed (in
    // grids; under minShare the pixel is plain luma), taken out up to
    // mostShare grids.
    std::array<float, 3> grid{};
    float offset = 0.0f;
    std::array<std::array<float, 256>, 3> share{};
    float minShare = 0.0f;
    float mostShare = 0.0f;
    // Near the grid, a pixel no darker than this (ln of the paper's luma
    // over its own: the grid's darkening, mostShare times) is the grid's
    // faint remainder and becomes the paper round it.
    float faintDensity = 0.0f;
    // The channels' gains for each 64th of mostShare taken out: a level v
    // becomes (v + 1) gain - 1.
    std::array<std::array<float, 3>, 65> gain{};
    // The paper's luma in cells of paperCell px (row by row, cellsX a
    // row): a pixel is lifted no brighter than the paper round it, so that
    // a grid's colour smeared onto the paper beside it (a JPEG keeps colour
    // at half the resolution) lifts no paper.
    std::int32_t paperCell = 64;
    std::int32_t cellsX = 0;
    std::int32_t cellsY = 0;
    std::vector<float> paper;
};

// A row and those above and below it (nullptr past the picture's edges).
struct ColourRows {
    const std::uint8_t* above = nullptr;
    const std::uint8_t* row = nullptr;
    const std::uint8_t* below = nullptr;
};

// A row of pixels in layout, or nullptr when it cannot be had; the pointer
// is read only until the next call.
using ColourRowFn = std::function<const std::uint8_t*(std::int32_t y)>;

// Looks at a coarse sample of the picture's rows (some hundreds, each
// whole) and finds whether its pixels that are not paper fall into a dark
// ink and a distinct lighter class of one hue drawn in thin lines that
// cross each row at a regular pitch (a blue, cyan, green or red grid; not
// colour noise, a photo's colours or a plot's curves). A grey picture, or one with no such class,
// gets plain luma. Linear in the sampled pixels.
GreyOfColour PlanGreyOfColour(std::int32_t width, std::int32_t height, const ColourLayout& layout,
                              const ColourRowFn& row);

// Row y of width pixels in layout to grey by the plan; the rows beside it
// are read only when the plan takes out a grid (a pixel's share of the grid
// is the most of its own and its neighbours'). Plain luma is Rec. 601 in
// integers composited over white by the alpha, byte for byte what the
// picture decoders have always given.
void ColourRowToGrey(const GreyOfColour& plan, const ColourLayout& layout, std::int32_t y, const ColourRows& rows,
                     std::int32_t width, std::uint8_t* grey);

// A whole colour picture to grey (row y at grey + y * width): planned once,
// then each row converted with the rows beside it. rowAt(y) gives row y in
// layout; the last three rows it gave must stay readable (a picture held
// whole, or a ring of three rows converted as asked). False when a row
// could not be had (memory ran short).
bool ColourPictureToGrey(std::int32_t width, std::int32_t height, const ColourLayout& layout,
                         const ColourRowFn& rowAt, std::uint8_t* grey);

// The last three rows of a picture made as asked, for a row function whose
// picture is not held whole in layout: a row asked again while it is among
// them is not made again. Rows of rowBytes bytes; fill(y, row) writes row y,
// false when it cannot.
class ColourRowRing {
public:
    using FillFn = std::function<bool(std::int32_t y, std::uint8_t* row)>;
    ColourRowRing(std::size_t rowBytes, FillFn fill);
    // Row y, or nullptr when it could not be made.
    const std::uint8_t* Row(std::int32_t y);

private:
    std::size_t m_rowBytes;
    FillFn m_fill;
    std::vector<std::uint8_t> m_rows; // three rows, or none when memory ran short
    std::array<std::int32_t, 3> m_y{-1, -1, -1};
    std::size_t m_next = 0;
};

} // namespace tv

// Tests of the bitmap loader, its accessors, the stretch routine and the open sequence.
#include "files/ImageDib.h"

#include "BmpBuilder.h"
#include "TestSupport.h"
#include "text/Messages.h"
#include "state/AppState.h"
#include "paint/FramePlan.h"
#include "paint/ImageRendering.h"
#include "session/ImageCommands.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::BmpLayout;
using test::MakeBmp;

ImageDib Decode(const BmpLayout& layout)
{
    std::optional<ImageDib> image = DecodeImageDib(MakeBmp(layout));
    EXPECT_TRUE(image.has_value());
    return image.value_or(ImageDib{});
}

TEST(ImageDib, StandardBlackAndWhiteLayout)
{
    BmpLayout layout;
    layout.width = 100;
    layout.height = 50;
    layout.pixel = [](int x, int y) { return x == 0 && y == 0; };
    const std::optional<ImageDib> image = DecodeImageDib(MakeBmp(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageDibBitsOffset(*image), 48u);
    EXPECT_EQ(ImageDibStride(*image), 16u);
    EXPECT_EQ(image->block[48 + 49 * 16], 0x80); // pixel (0, 0) is the top row's first bit
    EXPECT_EQ(ImageDibPixel(image, 0, 0), 1);
    EXPECT_EQ(ImageDibPixel(image, 1, 0), 0);
    EXPECT_EQ(ImageDibPixel(image, 0, 49), 0);
}

TEST(ImageDib, EveryPixelOfOddSizesBothHeaders)
{
    struct Case {
        int width;
        int height;
        bool core;
        std::uint64_t stride;
        std::uint64_t bitsOffset;
    };
    const Case cases[] = {
        {1, 1, false, 4, 48},  {7, 3, true, 4, 18},    {9, 5, false, 4, 48},  {31, 2, true, 4, 18},
        {32, 4, false, 4, 48}, {33, 3, false, 8, 48}, {96, 2, true, 12, 18}, {100, 7, false, 16, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.core ? " core" : " info"));
        BmpLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.core = c.core;
        layout.pixel = test::Speckle;
        const std::optional<ImageDib> image = DecodeImageDib(MakeBmp(layout));
        ASSERT_TRUE(image);
        EXPECT_EQ(ImageDibIsCoreHeader(*image), c.core);
        EXPECT_EQ(ImageDibWidth(*image), c.width);
        EXPECT_EQ(ImageDibHeight(*image), c.height);
        EXPECT_EQ(ImageDibBitCount(*image), 1);
        EXPECT_EQ(ImageDibStride(*image), c.stride);
        EXPECT_EQ(ImageDibBitsOffset(*image), c.bitsOffset);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(ImageDibPixel(image, x, y), test::Speckle(x, y)) << x << "," << y;
        // Just outside the picture, including the padding bits of the last byte.
        layout.pixel = [](int, int) { return 1; };
        const std::optional<ImageDib> ink = DecodeImageDib(MakeBmp(layout));
        EXPECT_EQ(ImageDibPixel(ink, c.width, 0), 0);
        EXPECT_EQ(ImageDibPixel(ink, 0, c.height), 0);
        EXPECT_EQ(ImageDibPixel(ink, -1, 0), 0);
        EXPECT_EQ(ImageDibPixel(ink, 0, -1), 0);
        EXPECT_EQ(ImageDibPixel(ink, c.width - 1, c.height - 1), 1);
    }
    EXPECT_EQ(ImageDibPixel(std::nullopt, 0, 0), 0);
}

TEST(ImageDib, HeaderSizeDecidesWhatLoads)
{
    struct Case {
        std::uint32_t headerSize;
        bool core;
        bool loads;
    };
    const Case cases[] = {{1, false, false},  {11, false, false}, {12, true, true},   {13, false, false},
                          {15, false, false}, {16, false, true},  {40, false, true},  {124, false, true}};
    for (const Case& c : cases) {
        BmpLayout layout;
        layout.core = c.core;
        layout.headerSize = c.headerSize; // a short size cuts the header's fields off
        EXPECT_EQ(DecodeImageDib(MakeBmp(layout)).has_value(), c.loads) << c.headerSize;
    }
    EXPECT_FALSE(DecodeImageDib(std::string(64, '\0'))); // header size 0
    // Shorter than the file header, or no room for the header size.
    EXPECT_FALSE(DecodeImageDib(std::string(13, 'B')));
    EXPECT_FALSE(DecodeImageDib(std::string("BM") + std::string(12, '\0') + std::string("\x0c\0\0", 3)));
}

TEST(ImageDib, SignatureIsNotLookedAt)
{
    BmpLayout layout;
    layout.signature = "XY";
    layout.pixel = test::Speckle;
    const std::optional<ImageDib> image = DecodeImageDib(MakeBmp(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageDibPixel(image, 0, 0), test::Speckle(0, 0));
}

TEST(ImageDib, ColoursUsedFieldSetsTheTable)
{
    BmpLayout layout;
    layout.palette = {0x123456};
    layout.coloursUsed = 1;
    const ImageDib image = Decode(layout);
    EXPECT_EQ(ImageDibColourEntries(image), 1u);
    EXPECT_EQ(ImageDibBitsOffset(image), 44u);
    EXPECT_EQ(ImageDibColour(image, 0), 0x123456u);
    EXPECT_EQ(ImageDibColour(image, 1), White); // the table has no entry 1

    // Below 36 bytes the field is not part of the header.
    layout.headerSize = 32;
    layout.palette = {0, 0xFFFFFF};
    EXPECT_EQ(ImageDibColourEntries(Decode(layout)), 2u);
}

// A truncated file or a header that claims more than the block holds: missing
// rows read as pixel 0 and show white, missing colour entries show white.
TEST(ImageDib, TruncatedAndLyingFilesStayInsideTheBlock)
{
    BmpLayout layout;
    layout.width = 16;
    layout.height = 10;
    layout.pixel = [](int, int) { return 1; };
    layout.palette = {0xFFFFFF, 0x000000}; // 1 = black
    const std::string whole = MakeBmp(layout);
    // 14 + 48 header and table, then 4-byte rows from the bottom; keep the bottom three rows and a half.
    const std::optional<ImageDib> cut = DecodeImageDib(whole.substr(0, 14 + 48 + 3 * 4 + 1));
    ASSERT_TRUE(cut);
    EXPECT_EQ(ImageDibPixel(cut, 0, 9), 1);
    EXPECT_EQ(ImageDibPixel(cut, 0, 6), 1);  // the half row's first byte is there
    EXPECT_EQ(ImageDibPixel(cut, 8, 6), 0);  // its second is not
    EXPECT_EQ(ImageDibPixel(cut, 0, 0), 0);
    ClientPixels out;
    RenderImageToClient(*cut, {0, 0, 16, 10, 16, 10, 0}, 16, 10, out);
    EXPECT_EQ(out.rgb[9 * 16], Black);
    EXPECT_EQ(out.rgb[6 * 16 + 0], Black);
    EXPECT_EQ(out.rgb[6 * 16 + 8], White);
    EXPECT_EQ(out.rgb[0], White);

    // Cut inside the colour table: entry 1 is missing, so ink shows white.
    const std::optional<ImageDib> noTable = DecodeImageDib(whole.substr(0, 14 + 40 + 4 + 2));
    ASSERT_TRUE(noTable);
    EXPECT_EQ(ImageDibColour(*noTable, 0), White);
    EXPECT_EQ(ImageDibColour(*noTable, 1), White);

    // Cut inside the header: fields past the block read as 0.
    const std::optional<ImageDib> headerOnly = DecodeImageDib(whole.substr(0, 14 + 6));
    ASSERT_TRUE(headerOnly);
    EXPECT_EQ(ImageDibWidth(*headerOnly), 16);
    EXPECT_EQ(ImageDibHeight(*headerOnly), 0);
    EXPECT_EQ(ImageDibPixel(headerOnly, 0, 0), 0);

    // A lying header: 65535 x 65535 with four bytes of rows, the bottom row's first 32 pixels.
    BmpLayout liar;
    liar.width = 65535;
    liar.height = 1;
    liar.pixel = [](int, int) { return 1; };
    liar.palette = {0xFFFFFF, 0x000000};
    std::string file = MakeBmp(liar).substr(0, 14 + 48 + 4);
    file[14 + 8] = '\xFF'; // height 65535
    file[14 + 9] = '\xFF';
    const std::optional<ImageDib> lying = DecodeImageDib(file);
    ASSERT_TRUE(lying);
    EXPECT_EQ(ImageDibHeight(*lying), 65535);
    EXPECT_EQ(ImageDibPixel(lying, 31, 65534), 1);
    EXPECT_EQ(ImageDibPixel(lying, 32, 65534), 0);
    EXPECT_EQ(ImageDibPixel(lying, 0, 65533), 0);
    EXPECT_EQ(ImageDibPixel(lying, 65534, 0), 0);
    RenderImageToClient(*lying, {0, 0, 64, 64, 64, 64, 0}, 64, 64, out);
    EXPECT_EQ(std::count(out.rgb.begin(), out.rgb.end(), Black), 32);
    EXPECT_EQ(std::count(out.rgb.begin() + 63 * 64, out.rgb.begin() + 63 * 64 + 32, Black), 32);

    // Colours used of 2^32 - 1 puts the rows far beyond any block.
    BmpLayout manyColours;
    manyColours.coloursUsed = 0xFFFFFFFFu;
    manyColours.pixel = [](int, int) { return 1; };
    const ImageDib far = Decode(manyColours);
    EXPECT_EQ(ImageDibBitsOffset(far), 40u + 0xFFFFFFFFull * 4);
    EXPECT_EQ(ImageDibPixel(std::optional<ImageDib>(far), 0, 0), 0);
}

// A top-down file (negative height, first row the top one) as a bottom-up
// file of the picture upside down with its height negated.
std::string TopDownFile(int width, int height, const test::PixelPattern& pixel)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixel = [=](int x, int y) { return pixel(x, height - 1 - y); };
    std::string file = MakeBmp(layout);
    const std::uint32_t negative = static_cast<std::uint32_t>(-height);
    for (int k = 0; k < 4; ++k)
        file[14 + 8 + static_cast<std::size_t>(k)] = static_cast<char>((negative >> (8 * k)) & 0xFF);
    return file;
}

TEST(ImageDib, ATopDownBitmapIsReadTheRightWayUp)
{
    const auto pixel = [](int x, int y) { return (x * 3 + y * y) % 5 == 0 || y == 0 ? 1 : 0; };
    const std::string file = TopDownFile(37, 500, pixel);
    const std::optional<ImageDib> image = DecodeImageDib(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(ImageDibHeight(*image), 500); // not 65036
    EXPECT_EQ(ImageDibWidth(*image), 37);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(ImageDibPixel(image, x, y), pixel(x, y)) << x << "," << y;
    // The block is the bottom-up bitmap of the same picture.
    BmpLayout upright;
    upright.width = 37;
    upright.height = 500;
    upright.pixel = pixel;
    EXPECT_EQ(image->block, Decode(upright).block);

    // Cut short, the rows it lacks (the bottom ones) read as index 0, as in a
    // bottom-up file; holding under half of them, or higher than 65535
    // rows, it does not load.
    const std::size_t rowsAt = 14 + 48, stride = 8;
    const std::optional<ImageDib> cut = DecodeImageDib(file.substr(0, rowsAt + 300 * stride));
    ASSERT_TRUE(cut);
    EXPECT_EQ(ImageDibHeight(*cut), 500);
    EXPECT_EQ(ImageDibPixel(cut, 0, 0), 1);
    EXPECT_EQ(ImageDibPixel(cut, 5, 299), pixel(5, 299));
    EXPECT_EQ(ImageDibPixel(cut, 0, 300), 0);
    EXPECT_FALSE(DecodeImageDib(file.substr(0, rowsAt + 100 * stride)));
    EXPECT_FALSE(DecodeImageDib(TopDownFile(8, 70000, [](int, int) { return 0; }).substr(0, 200)));
}

// Reference for the stretch: window pixel to source pixel by the stated rule.
std::uint32_t ExpectedColour(const ImageDib& image, const ImageStretch& s, int wx, int wy)
{
    const std::int64_t i = wx - std::int64_t{s.left};
    const std::int64_t j = wy - std::int64_t{s.top};
    if (i < 0 || j < 0 || i >= s.destWidth || j >= s.destHeight)
        return White;
    const std::int64_t column = s.sourceLeft + i * s.sourceWidth / s.destWidth;
    const std::int64_t fromBottom = s.sourceBottomRow + s.sourceHeight - 1 - j * s.sourceHeight / s.destHeight;
    const std::int64_t h = ImageDibHeight(image);
    if (column >= ImageDibWidth(image) || fromBottom < 0 || fromBottom >= h)
        return White;
    const int v = ImageDibPixel(std::optional<ImageDib>(image), std::int32_t(column), std::int32_t(h - 1 - fromBottom));
    return ImageDibColour(image, static_cast<std::uint64_t>(v));
}

TEST(ImageRendering, StretchFollowsTheRuleInBothPaletteOrdersAndHeaders)
{
    const ImageStretch stretches[] = {
        {0, 0, 37, 23, 37, 23, 0},     // one to one
        {3, 2, 74, 46, 37, 23, 0},     // enlarged twice
        {-5, -7, 18, 11, 37, 23, 0},   // shrunk to half, clipped at the top-left
        {10, 4, 60, 40, 20, 10, 13},   // a source band that starts above the bottom row
        {-20, 5, 100, 30, 50, 15, 8},  // beyond the right edge of the picture and the buffer
        {30, 30, 7, 5, 37, 23, 0},     // mostly outside the buffer
        {0, 0, 0, 5, 37, 23, 0},       // no width: nothing drawn
        {-1, 0, 40, 23, 20, 23, 0, 9}, // from column 9, a corner scrolled off to the left
    };
    for (bool core : {false, true}) {
        for (bool blackFirst : {true, false}) {
            BmpLayout layout;
            layout.width = 37;
            layout.height = 23;
            layout.core = core;
            layout.pixel = test::Speckle;
            layout.palette = blackFirst ? std::vector<std::uint32_t>{0x000000, 0xFFFFFF}
                                      : std::vector<std::uint32_t>{0xFFFFFF, 0x000000};
            const ImageDib image = Decode(layout);
            EXPECT_EQ(ImageDibColour(image, 0), blackFirst ? Black : White);
            for (const ImageStretch& s : stretches) {
                ClientPixels out;
                RenderImageToClient(image, s, 40, 30, out);
                ASSERT_EQ(out.rgb.size(), 40u * 30u);
                for (int wy = 0; wy < 30; ++wy)
                    for (int wx = 0; wx < 40; ++wx)
                        ASSERT_EQ(out.rgb[std::size_t(wy * 40 + wx)], ExpectedColour(image, s, wx, wy))
                            << "core " << core << " blackFirst " << blackFirst << " left " << s.left << " at " << wx
                            << "," << wy;
            }
        }
    }
}

// Reference for the shrink that keeps ink: the window pixel's block of source
// pixels, up to the next window pixel's, shows ink when any pixel is ink.
std::uint32_t ExpectedInkColour(const ImageDib& image, const ImageStretch& s, int wx, int wy)
{
    const std::int64_t i = wx - std::int64_t{s.left};
    const std::int64_t j = wy - std::int64_t{s.top};
    if (i < 0 || j < 0 || i >= s.destWidth || j >= s.destHeight)
        return White;
    const int inkIndex = ImageDibColour(image, 0) == Black ? 0 : 1;
    const std::int64_t w = ImageDibWidth(image), h = ImageDibHeight(image);
    const std::int64_t c0 = s.sourceLeft + i * s.sourceWidth / s.destWidth;
    const std::int64_t c1 = std::min(s.sourceLeft + (i + 1) * s.sourceWidth / s.destWidth, w);
    const std::int64_t t0 = j * s.sourceHeight / s.destHeight, t1 = (j + 1) * s.sourceHeight / s.destHeight;
    if (c0 >= c1)
        return White;
    bool any = false;
    for (std::int64_t t = t0; t < t1 && !any; ++t) {
        const std::int64_t fromBottom = s.sourceBottomRow + s.sourceHeight - 1 - t;
        if (fromBottom < 0 || fromBottom >= h)
            continue;
        for (std::int64_t c = c0; c < c1 && !any; ++c)
            any = ImageDibPixel(std::optional<ImageDib>(image), std::int32_t(c), std::int32_t(h - 1 - fromBottom))
                  == inkIndex;
    }
    return ImageDibColour(image, static_cast<std::uint64_t>(any ? inkIndex : 1 - inkIndex));
}

TEST(ImageRendering, StrongShrinkKeepsEveryInkPixelsBlockBlack)
{
    // Odd sizes, so blocks end past the picture's right edge and its row padding.
    const ImageStretch stretches[] = {
        {0, 0, 25, 19, 100, 76, 1, 0, true},   // blocks of 4
        {2, 3, 12, 9, 96, 72, 5, 0, true},     // blocks of 8
        {0, 0, 7, 5, 112, 80, 0, 0, true},     // blocks of 16, the last one partly outside
        {-1, 0, 10, 5, 160, 80, 0, 16, true},  // from column 16
        {0, 0, 9, 5, 99, 80, 0, 3, true},      // blocks of 11 from column 3, some over three bytes
    };
    for (bool blackFirst : {true, false}) {
        BmpLayout layout;
        layout.width = 101;
        layout.height = 77;
        // Sparse 1-pixel ink: a diagonal, one row, one column and the last column.
        layout.pixel = [](int x, int y) { return x == y || y == 37 || x == 13 || x == 100 ? 1 : 0; };
        layout.palette = blackFirst ? std::vector<std::uint32_t>{0xFFFFFF, 0x000000}
                                    : std::vector<std::uint32_t>{0x000000, 0xFFFFFF};
        if (!blackFirst) {
            const test::PixelPattern ink = layout.pixel;
            layout.pixel = [ink](int x, int y) { return 1 - ink(x, y); };
        }
        const ImageDib image = Decode(layout);
        for (const ImageStretch& s : stretches) {
            ClientPixels out;
            RenderImageToClient(image, s, 30, 20, out);
            int black = 0;
            for (int wy = 0; wy < 20; ++wy)
                for (int wx = 0; wx < 30; ++wx) {
                    const std::uint32_t got = out.rgb[std::size_t(wy * 30 + wx)];
                    black += got == Black;
                    ASSERT_EQ(got, ExpectedInkColour(image, s, wx, wy))
                        << "blackFirst " << blackFirst << " stretch " << s.sourceWidth / s.destWidth << " at " << wx
                        << "," << wy;
                }
            EXPECT_GT(black, 0);
        }
    }
}

// A one-pixel line on an A4 600 dpi scan stays a visible line at 1/16, where
// dropping 15 rows of 16 would lose it.
TEST(ImageRendering, OnePixelLinesOfAnA4ScanShowAtASixteenth)
{
    BmpLayout layout;
    layout.width = 4960;
    layout.height = 7016;
    layout.palette = {0x000000, 0xFFFFFF};
    layout.pixel = [](int x, int y) { return y == 3001 || x == 2503 ? 0 : 1; };
    const ImageDib image = Decode(layout);
    ViewTransform view{10, 40, 0.0625f};
    const ImagePlacement placed = PlaceImage(4960, 7016, view, {10, 0}, {400, 500});
    ASSERT_TRUE(placed.stretch.keepInk);
    ClientPixels out;
    RenderImageToClient(image, placed.stretch, 400, 500, out);
    const auto at = [&](int x, int y) { return out.rgb[std::size_t(y * 400 + x)]; };
    // The source rectangle holds whole blocks: its first row from the top is
    // the picture's rows left over above them.
    const ImageStretch& s = placed.stretch;
    const int firstRow = 7016 - s.sourceBottomRow - s.sourceHeight;
    const int row = s.top + (3001 - firstRow) / 16, column = s.left + 2503 / 16;
    int rowInk = 0, columnInk = 0;
    for (int x = s.left; x < s.left + s.destWidth; ++x)
        rowInk += at(x, row) == Black;
    for (int y = s.top; y < s.top + s.destHeight; ++y)
        columnInk += at(column, y) == Black;
    EXPECT_EQ(rowInk, 310);
    EXPECT_EQ(columnInk, 438);
    EXPECT_EQ(std::count(out.rgb.begin(), out.rgb.end(), Black), 310 + 438 - 1);
}

TEST(ImageRendering, RegionMatchesTheSamePixelsOfTheClientRendering)
{
    BmpLayout layout;
    layout.width = 37;
    layout.height = 23;
    layout.pixel = test::Speckle;
    const ImageDib image = Decode(layout);
    const ImageStretch s{-5, 3, 74, 46, 37, 23, 0};
    ClientPixels client;
    RenderImageToClient(image, s, 60, 50, client);
    const struct {
        std::int32_t left, top, width, height;
    } regions[] = {{0, 0, 60, 50}, {7, 11, 20, 9}, {-4, -6, 10, 10}, {55, 45, 20, 20}, {3, 3, 0, 4}};
    for (const auto& r : regions) {
        ClientPixels part;
        RenderImageRegion(image, s, r.left, r.top, r.width, r.height, part);
        ASSERT_EQ(part.rgb.size(), std::size_t(r.width) * std::size_t(r.height));
        EXPECT_EQ(std::tie(part.left, part.top), std::tie(r.left, r.top));
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const int wx = r.left + x, wy = r.top + y;
                const std::uint32_t want = wx < 0 || wy < 0 || wx >= 60 || wy >= 50
                                               ? ExpectedColour(image, s, wx, wy)
                                               : client.rgb[std::size_t(wy * 60 + wx)];
                ASSERT_EQ(part.rgb[std::size_t(y * r.width + x)], want)
                    << r.left << "," << r.top << " at " << x << "," << y;
            }
    }
}

TEST(ImageRendering, ColoursComeFromTheTableAsRgb)
{
    BmpLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.palette = {0x102030, 0xA0B0C0};
    layout.pixel = [](int x, int) { return x; };
    ClientPixels out;
    RenderImageToClient(Decode(layout), {0, 0, 2, 1, 2, 1, 0}, 2, 1, out);
    EXPECT_EQ(out.rgb, (std::vector<std::uint32_t>{0x102030, 0xA0B0C0}));
}

// Bit count 0 passes the black-and-white check but holds no pixel bits: every
// pixel reads 0 and the picture shows white. Other depths show white too.
TEST(ImageRendering, BitCountOtherThanOneShowsWhite)
{
    for (std::uint16_t bits : {std::uint16_t{0}, std::uint16_t{8}}) {
        BmpLayout layout;
        layout.bitCount = bits;
        layout.palette = {0x000000};
        layout.pixel = [](int, int) { return 0; };
        const ImageDib image = Decode(layout);
        EXPECT_EQ(ImageDibPixel(std::optional<ImageDib>(image), 0, 0), 0);
        ClientPixels out;
        RenderImageToClient(image, {0, 0, 8, 8, 8, 8, 0}, 8, 8, out);
        EXPECT_EQ(std::count(out.rgb.begin(), out.rgb.end(), White), 64) << bits;
    }
}

struct OpenFixture : testing::Test {
    test::TempDir dir;
    test::UiFixture ui;
    AppState state;

    OpenFixture()
    {
        ui.language = 1;
        state.client = {640, 480};
        state.doc.view.originX = 10;
        state.doc.view.originY = 240;
        state.choices.hScrollPos = 7;
        state.choices.vScrollPos = 9;
    }
    std::string Write(const std::string& name, const BmpLayout& layout)
    {
        test::WriteFile(dir.File(name), MakeBmp(layout));
        return dir.File(name);
    }
    // Opens through the dialogs' file-name buffer, as the open command does.
    void Open(const std::string& path)
    {
        state.fileName = path;
        OpenImageFile(state, ui.messenger, state.fileName);
    }
    void GiveDrawingAPoint()
    {
        state.doc.drawing[0] = {5, 6};
        state.doc.drawing.count = 1;
    }
};

TEST_F(OpenFixture, ReadsTheLowerCaseProjectFileBesideTheBitmap)
{
    BmpLayout layout;
    layout.width = 100;
    layout.height = 700;
    const std::string bmp = Write("wing.bmp", layout);
    test::WriteFile(dir.File("wing.tvl"), "OffsetZero 30 200 100\r\nOffsetImage 4 5\r\nECRAN 0 0\r\nECRAN 100 20\r\n");
    Open(bmp);
    ASSERT_TRUE(state.image);
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(state.fileName, dir.File("wing.TVL")); // the project reader's name stays in the buffer
    ASSERT_EQ(state.doc.drawing.count, 2);
    EXPECT_EQ(state.doc.drawing[1], (DrawingPoint{100, 20}));
    EXPECT_EQ(state.doc.view.originX, 30);
    EXPECT_EQ(state.doc.imageOffset, (ImageOffset{4, 5}));
    EXPECT_EQ(state.scrollRanges.vertical, (ScrollBarRange{0, 700, 350}));
    EXPECT_EQ(state.scrollRanges.horizontal, (ScrollBarRange{0, 640, 320}));
    EXPECT_EQ(state.choices.hScrollPos, 7);
    EXPECT_EQ(state.choices.vScrollPos, 9);
}

TEST_F(OpenFixture, WithoutProjectFileTheDrawingEmptiesAndTheOffsetCentresThePicture)
{
    BmpLayout layout;
    layout.width = 801;
    layout.height = 301;
    layout.bitCount = 0; // passes the check
    const std::string bmp = Write("scan.BMP", layout);
    GiveDrawingAPoint();
    Open(bmp);
    ASSERT_TRUE(state.image);
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(state.fileName, dir.File("scan.TVL"));
    EXPECT_EQ(state.doc.drawing.count, 0);
    EXPECT_EQ(state.doc.imageOffset, (ImageOffset{10, 150}));
    EXPECT_EQ(state.scrollRanges.vertical, (ScrollBarRange{0, 480, 240}));
    EXPECT_EQ(state.scrollRanges.horizontal, (ScrollBarRange{0, 801, 400}));
}

TEST_F(OpenFixture, EightBitPictureIsRefusedAndThePreviousOneIsGone)
{
    Open(Write("good.bmp", BmpLayout{}));
    ASSERT_TRUE(state.image);
    BmpLayout grey;
    grey.width = 1000;
    grey.height = 20;
    grey.bitCount = 8;
    grey.palette.assign(256, 0);
    GiveDrawingAPoint();
    Open(Write("grey.bmp", grey));
    EXPECT_FALSE(state.image);
    EXPECT_EQ(state.fileName, dir.File("grey.bmp")); // stopped before the project file
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "Il faut utiliser une image en noir et blanc !");
    EXPECT_EQ(state.doc.drawing.count, 1);
    EXPECT_EQ(state.scrollRanges.horizontal, (ScrollBarRange{0, 1000, 500})); // set before the check
}

TEST_F(OpenFixture, UnreadableFilesSayCannotOpen)
{
    Open(Write("good.bmp", BmpLayout{}));
    GiveDrawingAPoint();
    test::WriteFile(dir.File("short.bmp"), "BM123");
    BmpLayout bad;
    bad.headerSize = 13;
    const std::string names[] = {dir.File("missing.bmp"), dir.File("short.bmp"), Write("bad.bmp", bad)};
    for (const std::string& name : names) {
        ui.ui.messages.clear();
        Open(name);
        EXPECT_FALSE(state.image) << name;
        EXPECT_EQ(state.fileName, name);
        ASSERT_EQ(ui.ui.messages.size(), 1u) << name;
        EXPECT_EQ(ui.ui.messages[0].text, "Impossible d'ouvrir le fichier");
        EXPECT_EQ(state.doc.drawing.count, 1);
    }
}

} // namespace
} // namespace tv

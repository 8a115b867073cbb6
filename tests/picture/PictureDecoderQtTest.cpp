// Tests of the picture decoder: formats, EXIF orientation, luma over white, and the files it must refuse.
#include "ProfilePictures.h"

#include "tests/PageChecks.h"
#include "tests/TestSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

using test::DecodeFile;

std::string Bytes(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes.toStdString();
}

void PutBe(std::string& out, std::uint32_t v)
{
    for (int k = 3; k >= 0; --k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

std::string Chunk(const std::string& type, const std::string& data)
{
    std::string c;
    PutBe(c, static_cast<std::uint32_t>(data.size()));
    c += type + data;
    PutBe(c, test::Crc32(type + data));
    return c;
}

// A PNG that announces its size and holds only the start of its pixels
// (grey, 8 bits): enough for a reader to believe it, far too little to decode.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string ihdr;
    PutBe(ihdr, width);
    PutBe(ihdr, height);
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);
    const std::string someDeflate("\x78\x9c\x63\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", someDeflate) +
           Chunk("IEND", "");
}

QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(x < w / 2 ? 0 : 255);
    return image;
}

TEST(PictureDecoder, RefusesBadFilesWithTheirReason)
{
    test::TempDir dir;
    QImage noisy(64, 48, QImage::Format_Grayscale8);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.scanLine(y)[x] = static_cast<uchar>((x * 7919 + y * 104729) % 251);
    const std::string png = Bytes(noisy, "PNG");
    std::string wrongJpeg = Bytes(Pattern(64, 48), "JPEG", 75);
    wrongJpeg[0] = 'X';
    wrongJpeg[1] = 'Y';
    struct Case {
        const char* name;
        std::string bytes;
        PictureReadStatus status;
        std::int64_t w, h;
    };
    const Case cases[] = {
        {"truncated.png", png.substr(0, png.size() / 2), PictureReadStatus::Damaged, 64, 48},
        {"wrong-header.jpg", wrongJpeg, PictureReadStatus::Unsupported, 0, 0},
        // Qt's readers refuse a picture of no pixels before they tell its size.
        {"empty.pgm", "P5\n0 0\n255\n", PictureReadStatus::Damaged, 0, 0},
        {"empty.png", PngHeaderOnly(0, 0), PictureReadStatus::Damaged, 0, 0},
        {"huge.png", PngHeaderOnly(100000, 100000), PictureReadStatus::TooLarge, 100000, 100000},
        {"wide.png", PngHeaderOnly(70000, 10), PictureReadStatus::TooLarge, 70000, 10},
        // Within the limits, but far too short for its size: refused before
        // a reader allocates 180 MB for it.
        {"short.png", PngHeaderOnly(60000, 3000), PictureReadStatus::Damaged, 60000, 3000},
        {"nothing.png", "", PictureReadStatus::Unsupported, 0, 0},
        {"text.png", "not a picture at all", PictureReadStatus::Unsupported, 0, 0},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir.File(c.name), c.bytes);
        const DecodedPicture d = DecodeFile(dir.File(c.name));
        EXPECT_EQ(d.status, c.status) << c.name;
        EXPECT_EQ(d.width, c.w) << c.name;
        EXPECT_EQ(d.height, c.h) << c.name;
        EXPECT_TRUE(d.grey.pixels.empty()) << c.name;
    }
    EXPECT_EQ(DecodeFile(dir.File("missing.png")).status, PictureReadStatus::CannotOpen);
    EXPECT_EQ(DecodeFile(dir.Path().string()).status, PictureReadStatus::CannotOpen);
}

TEST(PictureDecoder, ReadsEveryFormatAsLumaOverWhite)
{
    test::TempDir dir;
    QImage colour(4, 2, QImage::Format_ARGB32);
    colour.setPixel(0, 0, qRgba(255, 0, 0, 255));
    colour.setPixel(1, 0, qRgba(0, 255, 0, 255));
    colour.setPixel(2, 0, qRgba(0, 0, 255, 255));
    colour.setPixel(3, 0, qRgba(255, 255, 255, 255));
    colour.setPixel(0, 1, qRgba(0, 0, 0, 0));   // transparent: the paper
    colour.setPixel(1, 1, qRgba(0, 0, 0, 128)); // half-transparent black
    colour.setPixel(2, 1, qRgba(0, 0, 0, 255));
    colour.setPixel(3, 1, qRgba(100, 100, 100, 255));
    const std::vector<std::uint8_t> expected = {77, 149, 29, 255, 255, 127, 0, 100};
    for (const char* format : {"PNG", "TIFF", "BMP", "WEBP"}) {
        const std::string name = dir.File(std::string("colour.") + format);
        QImageWriter writer(QString::fromStdString(name), format);
        if (std::string(format) == "WEBP")
            writer.setQuality(100); // lossless
        ASSERT_TRUE(writer.write(colour)) << format << ": " << writer.errorString().toStdString();
        const DecodedPicture d = DecodeFile(name);
        ASSERT_EQ(d.status, PictureReadStatus::Ok) << format;
        ASSERT_EQ(d.grey.width, 4);
        ASSERT_EQ(d.grey.height, 2);
        // BMP has no alpha: its transparent pixels are black.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int want = std::string(format) == "BMP" && (i == 4 || i == 5) ? 0 : expected[i];
            EXPECT_NEAR(d.grey.pixels[i], want, 1) << format << " pixel " << i;
        }
    }

    // 16-bit grey, and a one-bit BMP as command 103 would read it.
    QImage deep(2, 1, QImage::Format_Grayscale16);
    reinterpret_cast<quint16*>(deep.scanLine(0))[0] = 0x8080;
    reinterpret_cast<quint16*>(deep.scanLine(0))[1] = 0xFFFF;
    ASSERT_TRUE(deep.save(QString::fromStdString(dir.File("deep.png"))));
    const DecodedPicture d16 = DecodeFile(dir.File("deep.png"));
    ASSERT_EQ(d16.status, PictureReadStatus::Ok);
    EXPECT_EQ(d16.grey.pixels, (std::vector<std::uint8_t>{128, 255}));

    QImage mono = Pattern(10, 3).convertToFormat(QImage::Format_Mono);
    ASSERT_TRUE(mono.save(QString::fromStdString(dir.File("mono.bmp"))));
    const DecodedPicture d1 = DecodeFile(dir.File("mono.bmp"));
    ASSERT_EQ(d1.status, PictureReadStatus::Ok);
    EXPECT_EQ(d1.grey.pixels[0], 0);
    EXPECT_EQ(d1.grey.pixels[9], 255);
}

// Each format the first bytes name is read by its own reader alone, grey
// pictures straight into the engine's memory.
TEST(PictureDecoder, EachFormatItsFirstBytesName)
{
    test::TempDir dir;
    QImage grey(5, 3, QImage::Format_Grayscale8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            grey.scanLine(y)[x] = static_cast<uchar>(x == y ? 0 : 255);
    for (const char* format : {"PGM", "PPM", "PBM", "PNG", "JPEG"}) { // Qt writes no GIF
        const std::string name = dir.File(std::string("grey.") + format);
        QImageWriter writer(QString::fromStdString(name), format);
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(grey)) << format << ": " << writer.errorString().toStdString();
        const DecodedPicture d = DecodeFile(name);
        ASSERT_EQ(d.status, PictureReadStatus::Ok) << format;
        ASSERT_EQ(d.grey.width, 5);
        ASSERT_EQ(d.grey.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_NEAR(d.grey.pixels[static_cast<std::size_t>(y * 5 + x)], x == y ? 0 : 255, 40)
                    << format << " " << x << "," << y;
    }
}

// A JPEG whose EXIF orientation says the camera was turned: the picture is
// decoded standing up.
TEST(PictureDecoder, TurnsAPhotoByItsExifOrientation)
{
    test::TempDir dir;
    QImage wide(40, 20, QImage::Format_Grayscale8);
    wide.fill(255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 5; ++x)
            wide.scanLine(y)[x] = 0; // a black band on the left
    const std::string jpeg = Bytes(wide, "JPEG", 95);
    // APP1 Exif, little-endian TIFF, one IFD entry: orientation (0x0112) = 6,
    // "turn 90 degrees clockwise to view".
    std::string tiff = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4) + std::string("\x01\0", 2) +
                       std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + std::string("\0\0\0\0", 4);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    std::string app1 = "\xFF\xE1";
    app1 += static_cast<char>(((exif.size() + 2) >> 8) & 0xFF);
    app1 += static_cast<char>((exif.size() + 2) & 0xFF);
    app1 += exif;
    test::WriteFile(dir.File("turned.jpg"), jpeg.substr(0, 2) + app1 + jpeg.substr(2));
    const DecodedPicture d = DecodeFile(dir.File("turned.jpg"));
    ASSERT_EQ(d.status, PictureReadStatus::Ok);
    ASSERT_EQ(d.grey.width, 20);
    ASSERT_EQ(d.grey.height, 40);
    // Turned clockwise, the left band is now along the top.
    EXPECT_LT(d.grey.pixels[10], 60);
    EXPECT_GT(d.grey.pixels[static_cast<std::size_t>(39) * 20 + 10], 200);
}

// A JPEG's header patched to announce another size (the SOF0 segment's
// height and width).
std::string Announcing(std::string jpeg, int width, int height)
{
    const std::size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// libjpeg decodes what it has and fills the rest with grey, which the cut
// would take for ink: a JPEG that ends early or whose data is garbage is
// refused, as is a tiny one that announces a huge picture.
TEST(PictureDecoder, RefusesTruncatedAndCorruptJpegs)
{
    test::TempDir dir;
    QImage photo(400, 300, QImage::Format_Grayscale8);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            photo.scanLine(y)[x] = static_cast<uchar>(200 + (x * 13 + y * 7) % 50);
    const std::string jpeg = Bytes(photo, "JPEG", 90);
    const std::size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // Ones all along are no Huffman code (0xFF is stuffed as FF 00): the
    // decoder finds the data broken, not merely odd.
    std::string garbage = jpeg;
    for (std::size_t i = scan + 200; i + 1 < scan + 1200 && i + 2 < garbage.size(); i += 2) {
        garbage[i] = '\xFF';
        garbage[i + 1] = '\0';
    }
    const std::string tiny = Bytes(Pattern(8, 8), "JPEG", 50);
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t w, h;
    };
    const Case cases[] = {
        {"half.jpg", jpeg.substr(0, jpeg.size() / 2), 400, 300},
        {"no-end.jpg", jpeg.substr(0, jpeg.size() - 40), 400, 300},
        {"header-only.jpg", jpeg.substr(0, scan + 20), 400, 300},
        {"garbage.jpg", garbage, 400, 300},
        {"announcing.jpg", Announcing(tiny, 65000, 3000), 65000, 3000},
    };
    for (const Case& c : cases) {
        test::WriteFile(dir.File(c.name), c.bytes);
        const DecodedPicture d = DecodeFile(dir.File(c.name));
        EXPECT_EQ(d.status, PictureReadStatus::Damaged) << c.name;
        EXPECT_EQ(d.width, c.w) << c.name;
        EXPECT_EQ(d.height, c.h) << c.name;
    }
    test::WriteFile(dir.File("whole.jpg"), jpeg);
    EXPECT_EQ(DecodeFile(dir.File("whole.jpg")).status, PictureReadStatus::Ok);
    // A blank page compresses as far as JPEG goes, baseline or progressive:
    // short, and whole.
    QImage blank(2000, 1500, QImage::Format_Grayscale8);
    blank.fill(200);
    for (const bool progressive : {false, true}) {
        QImageWriter writer(QString::fromStdString(dir.File("blank.jpg")), "JPEG");
        writer.setQuality(1);
        writer.setProgressiveScanWrite(progressive);
        ASSERT_TRUE(writer.write(blank));
        EXPECT_EQ(DecodeFile(dir.File("blank.jpg")).status, PictureReadStatus::Ok) << progressive;
    }
}

// The photo of a profile on an A4 page at 600 dpi, with vignetting and
// grain, saved as a JPEG of quality 88: decoded and cut with the automatic
// threshold, the whole outline and nothing of the grain.
TEST(PictureDecoder, TheNoisyA4PhotoCutsWholeFromItsJpeg)
{
    test::TempDir dir;
    const test::Page page = test::NoisyA4Photo(test::AirfoilInChords("e387.dat"));
    const QImage image(page.grey.pixels.data(), page.grey.width, page.grey.height, page.grey.width,
                       QImage::Format_Grayscale8);
    QImageWriter writer(QString::fromStdString(dir.File("a4.jpg")), "JPEG");
    writer.setQuality(88);
    ASSERT_TRUE(writer.write(image));
    const DecodedPicture decoded = DecodeFile(dir.File("a4.jpg"));
    ASSERT_EQ(decoded.status, PictureReadStatus::Ok);
    const PreparedPicture prepared = PreparePicture(decoded.grey);
    PictureChoices choices;
    choices.thin = false;
    SCOPED_TRACE("threshold " + std::to_string(prepared.autoThreshold));
    test::ExpectWholeOutline(page, CutPicture(prepared, choices).value());
}

} // namespace
} // namespace tv

// The picture decoder on Qt's image readers: any format Qt reads, upright, as luma over white.
#include "picture/PictureDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Rows converted at a time, so that a colour picture never has a second
// full-size copy in memory.
constexpr int BandRows = 64;

void Fail(TvGreyPicture* out, TvPictureStatus status, QSize size = QSize())
{
    out->status = status;
    out->width = size.isValid() ? size.width() : 0;
    out->height = size.isValid() ? size.height() : 0;
    out->pixels = nullptr;
}

bool Refused(QSize size, int32_t maxSide, int64_t maxPixels)
{
    return size.width() > maxSide || size.height() > maxSide ||
           static_cast<int64_t>(size.width()) * size.height() > maxPixels;
}

// Rec. 601 luma in integers, composited over white by its alpha.
inline uint8_t Luma(QRgb argb)
{
    const uint32_t luma = (77u * qRed(argb) + 150u * qGreen(argb) + 29u * qBlue(argb) + 128u) >> 8;
    const uint32_t alpha = qAlpha(argb);
    return static_cast<uint8_t>((luma * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

void ToGrey(const QImage& image, uint8_t* grey)
{
    const int w = image.width();
    const int h = image.height();
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < h; ++y)
            std::memcpy(grey + static_cast<size_t>(y) * w, image.constScanLine(y), static_cast<size_t>(w));
        return;
    }
    for (int y0 = 0; y0 < h; y0 += BandRows) {
        const int rows = std::min(BandRows, h - y0);
        const QImage band = image.copy(0, y0, w, rows).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < rows; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            uint8_t* out = grey + static_cast<size_t>(y0 + y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = Luma(in[x]);
        }
    }
}

// The readers' own warnings (libpng's "Read Error", a TIFF tag it skips) say
// nothing the status does not, and would land among the messages.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct QuietReaders {
    QtMessageHandler previous = qInstallMessageHandler(Quiet);
    ~QuietReaders() { qInstallMessageHandler(previous); }
};

} // namespace

extern "C" {

int32_t tv_picture_interface_version(void)
{
    return TV_PICTURE_INTERFACE_VERSION;
}

void tv_decode_grey_picture(const char* path, int32_t maxSide, int64_t maxPixels, TvGreyPicture* out)
{
    Fail(out, TvPictureCannotOpen);
    const QuietReaders quiet;
    const QString name = QFile::decodeName(path);
    const QFileInfo info(name);
    if (!info.exists() || info.isDir() || !info.isReadable())
        return;

    QImageReader reader(name);
    reader.setAutoTransform(true); // a phone photo stands as it was taken
    // Qt's own bound on what a decoder may allocate, for formats whose header
    // tells no size: the largest picture accepted at four bytes a pixel.
    const int64_t limitMiB = std::min<int64_t>(std::numeric_limits<int>::max(), maxPixels * 4 / (1024 * 1024) + 1);
    reader.setAllocationLimit(static_cast<int>(limitMiB));
    if (!reader.canRead()) {
        Fail(out, reader.error() == QImageReader::UnsupportedFormatError ? TvPictureUnsupported : TvPictureDamaged);
        return;
    }
    const QSize announced = reader.size();
    if (announced.isValid()) {
        if (announced.isEmpty()) {
            Fail(out, TvPictureEmpty, announced);
            return;
        }
        if (Refused(announced, maxSide, maxPixels)) {
            Fail(out, TvPictureTooLarge, announced);
            return;
        }
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        if (announced.isValid() && static_cast<int64_t>(announced.width()) * announced.height() * 8 >
                                       limitMiB * 1024 * 1024)
            Fail(out, TvPictureTooLarge, announced); // deeper than eight bits a channel
        else
            Fail(out, reader.error() == QImageReader::UnsupportedFormatError ? TvPictureUnsupported
                                                                             : TvPictureDamaged,
                 announced);
        return;
    }
    if (image.width() <= 0 || image.height() <= 0) {
        Fail(out, TvPictureEmpty, image.size());
        return;
    }
    if (Refused(image.size(), maxSide, maxPixels)) {
        Fail(out, TvPictureTooLarge, image.size());
        return;
    }
    const size_t bytes = static_cast<size_t>(image.width()) * static_cast<size_t>(image.height());
    auto* grey = static_cast<uint8_t*>(std::malloc(bytes));
    if (!grey) {
        Fail(out, TvPictureTooLarge, image.size());
        return;
    }
    ToGrey(image, grey);
    out->status = TvPictureOk;
    out->width = image.width();
    out->height = image.height();
    out->pixels = grey;
}

void tv_free_grey_picture(TvGreyPicture* picture)
{
    if (!picture)
        return;
    std::free(picture->pixels);
    picture->pixels = nullptr;
}

} // extern "C"

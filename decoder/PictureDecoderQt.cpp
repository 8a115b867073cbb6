// The picture decoder on Qt's image readers: the bytes of any format Qt reads, upright, as luma over white.
#include "picture/GreyOfColour.h"
#include "picture/PictureBytes.h"
#include "picture/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPixelFormat>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

void Fail(TvGreyPicture* out, TvPictureStatus status, QSize size = QSize())
{
    out->status = status;
    out->width = size.isValid() ? size.width() : 0;
    out->height = size.isValid() ? size.height() : 0;
    out->pixels = nullptr;
}

bool Refused(QSize size, int32_t maxSide, int64_t maxPixels)
{
    return tv::PictureOverLimits(size.width(), size.height(), maxSide, maxPixels);
}

// False when memory ran short. A colour picture is looked at whole for a
// light coloured grid to make paper, by the rule every decoder shares, on
// its pixels as 0xAARRGGBB: in place when Qt holds them so, else converted
// a row at a time (never a second full-size copy).
bool ToGrey(const QImage& image, uint8_t* grey)
{
    const int w = image.width();
    const int h = image.height();
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < h; ++y)
            std::memcpy(grey + static_cast<size_t>(y) * w, image.constScanLine(y), static_cast<size_t>(w));
        return true;
    }
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) {
        tv::ColourLayout layout = tv::Argb32Layout;
        if (image.format() == QImage::Format_RGB32)
            layout.alpha = -1; // its fourth byte is no alpha
        return tv::ColourPictureToGrey(w, h, layout, [&](int32_t y) { return image.constScanLine(y); }, grey);
    }
    tv::ColourRowRing ring(static_cast<size_t>(w) * 4, [&](int32_t y, uint8_t* row) {
        const QImage line = image.copy(0, y, w, 1).convertToFormat(QImage::Format_ARGB32);
        if (line.isNull())
            return false;
        std::memcpy(row, line.constBits(), static_cast<size_t>(w) * 4);
        return true;
    });
    return tv::ColourPictureToGrey(w, h, tv::Argb32Layout, [&](int32_t y) { return ring.Row(y); }, grey);
}

// The readers' own lines (libpng's "libpng error: Read Error", libjpeg's
// "Premature end of JPEG file", a TIFF tag skipped) are kept from the
// program's output; those that say the data ended or broke early make the
// picture damaged, whatever the reader then returns (libjpeg fills the rest
// with grey, which would become ink).
struct ReaderLines {
    bool brokenData = false;
    bool overLimit = false;
};

thread_local ReaderLines* t_lines = nullptr;
QtMessageHandler g_previous = nullptr; // for the lines of other threads meanwhile

void Listen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!t_lines) {
        if (g_previous)
            g_previous(type, context, text);
        return;
    }
    // libjpeg's "Corrupt JPEG data" lines all mean its decoding lost step
    // with the data, "extraneous bytes before marker" included: what it
    // returns then is not the picture.
    if (tv::ReaderMessageSaysDamaged(text.toStdString()))
        t_lines->brokenData = true;
    if (text.contains(QLatin1String("allocation limit"), Qt::CaseInsensitive))
        t_lines->overLimit = true;
}

struct ListenToReaders {
    ReaderLines lines;
    QtMessageHandler previous;
    ListenToReaders() : previous(qInstallMessageHandler(Listen))
    {
        g_previous = previous;
        t_lines = &lines;
    }
    ~ListenToReaders()
    {
        t_lines = nullptr;
        qInstallMessageHandler(previous);
    }
};

// libpng's own error lines ("libpng error: Read Error") go straight to
// standard error, past any message handler, as Qt leaves libpng's default
// error function in place: standard error points at the null device while
// a reader runs, so each message of the program stays one line.
class SilenceStandardError {
public:
    SilenceStandardError()
    {
        std::fflush(stderr);
#ifdef _WIN32
        const int null = _open("NUL", _O_WRONLY);
        m_saved = null >= 0 ? _dup(2) : -1;
        if (m_saved >= 0)
            _dup2(null, 2);
        if (null >= 0)
            _close(null);
#else
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        m_saved = null >= 0 ? ::fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
        if (m_saved >= 0)
            ::dup2(null, 2);
        if (null >= 0)
            ::close(null);
#endif
    }
    ~SilenceStandardError()
    {
        std::fflush(stderr);
        if (m_saved < 0)
            return;
#ifdef _WIN32
        _dup2(m_saved, 2);
        _close(m_saved);
#else
        ::dup2(m_saved, 2);
        ::close(m_saved);
#endif
    }
    SilenceStandardError(const SilenceStandardError&) = delete;
    SilenceStandardError& operator=(const SilenceStandardError&) = delete;

private:
    int m_saved = -1;
};

// The bytes a decoded picture of that size takes in the reader's format,
// or -1 when the reader does not tell its format.
int64_t DecodedBytes(QSize size, QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return -1;
    return tv::DecodedImageBytes(size.width(), size.height(), QImage::toPixelFormat(format).bitsPerPixel());
}

// Qt's name for the reader of a format.
QByteArray ReaderName(tv::PictureFormat format)
{
    switch (format) {
    case tv::PictureFormat::Jpeg:
        return "jpeg";
    case tv::PictureFormat::Png:
        return "png";
    case tv::PictureFormat::Gif:
        return "gif";
    case tv::PictureFormat::Webp:
        return "webp";
    case tv::PictureFormat::Tiff:
        return "tiff";
    case tv::PictureFormat::Bmp:
        return "bmp";
    case tv::PictureFormat::Pbm:
        return "pbm";
    case tv::PictureFormat::Pgm:
        return "pgm";
    case tv::PictureFormat::Ppm:
        return "ppm";
    case tv::PictureFormat::Unknown:
        break;
    }
    return QByteArray();
}

// The format of the reader Qt chose, in the engine's terms, among those
// whose size is judged.
tv::PictureFormat FormatOfReader(const QByteArray& name)
{
    for (const tv::PictureFormat format : {tv::PictureFormat::Jpeg, tv::PictureFormat::Png, tv::PictureFormat::Gif})
        if (ReaderName(format) == name)
            return format;
    return tv::PictureFormat::Unknown;
}

} // namespace

extern "C" {

int32_t tv_picture_interface_version(void)
{
    return TV_PICTURE_INTERFACE_VERSION;
}

void tv_decode_grey_picture(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                            TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out)
{
    Fail(out, TvPictureUnsupported);
    if (!bytes || size <= 0 || size > std::numeric_limits<qsizetype>::max())
        return;
    const ListenToReaders listen;
    const SilenceStandardError silence;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only the reader the first bytes name is loaded: asked to guess, Qt
    // loads every image plugin (and libtiff, libwebp, libmng, Qt Svg) to
    // ask each. A start that names none, or a reader that then cannot read
    // the bytes, is left to the guess as before.
    if (const QByteArray named = ReaderName(tv::PictureFormatOfFirstBytes(bytes, size)); !named.isEmpty()) {
        reader.setFormat(named);
        reader.setAutoDetectImageFormat(false);
        if (!reader.canRead()) {
            reader.setDevice(nullptr);
            buffer.seek(0);
            reader.setFormat(QByteArray());
            reader.setAutoDetectImageFormat(true);
            reader.setDevice(&buffer);
        }
    }
    reader.setAutoTransform(true); // a phone photo stands as it was taken
    // The most a decoder may allocate: the largest picture accepted at four
    // bytes a pixel. Qt applies it also where the header tells no size.
    const int64_t limitBytes = maxPixels * 4;
    const int64_t limitMiB = std::min<int64_t>(std::numeric_limits<int>::max(), limitBytes / (1024 * 1024) + 1);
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
        if (Refused(announced, maxSide, maxPixels) || DecodedBytes(announced, reader.imageFormat()) > limitBytes) {
            Fail(out, TvPictureTooLarge, announced);
            return;
        }
        if (tv::TooShortForItsSize(FormatOfReader(reader.format()), bytes, size, announced.width(), announced.height())) {
            Fail(out, TvPictureDamaged, announced);
            return;
        }
    }
    // A grey picture decodes straight into the caller's memory: the reader
    // fills an image of its size and format in place (no second full-size
    // copy, no fresh pages touched twice). Turned by its EXIF orientation or
    // read otherwise, it is copied in below.
    uint8_t* grey = nullptr;
    QImage image;
    if (announced.isValid() && reader.imageFormat() == QImage::Format_Grayscale8 && allocate) {
        grey = allocate(context, static_cast<int64_t>(announced.width()) * announced.height());
        if (!grey) {
            Fail(out, TvPictureNoMemory, announced);
            return;
        }
        image = QImage(grey, announced.width(), announced.height(), announced.width(), QImage::Format_Grayscale8);
        if (!reader.read(&image))
            image = QImage();
    } else {
        image = reader.read();
    }
    if (listen.lines.overLimit && image.isNull()) {
        Fail(out, TvPictureTooLarge, announced);
        return;
    }
    if (image.isNull() || listen.lines.brokenData) {
        Fail(out, reader.error() == QImageReader::UnsupportedFormatError ? TvPictureUnsupported : TvPictureDamaged,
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
    const bool inPlace = grey && image.constBits() == grey && image.format() == QImage::Format_Grayscale8 &&
                         image.bytesPerLine() == image.width() && image.size() == announced;
    if (!inPlace) {
        const int64_t count = static_cast<int64_t>(image.width()) * image.height();
        grey = allocate ? allocate(context, count) : nullptr;
    }
    if (!grey || (!inPlace && !ToGrey(image, grey))) {
        Fail(out, TvPictureNoMemory, image.size());
        return;
    }
    out->status = TvPictureOk;
    out->width = image.width();
    out->height = image.height();
    out->pixels = grey;
}

} // extern "C"

// The picture decoder on Qt's image readers: the bytes of any format Qt reads, upright, as luma over white.
#include "picture/ColourToGrey.h"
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

// False when memory for a band ran short.
bool ToGrey(const QImage& image, uint8_t* grey)
{
    const int w = image.width();
    const int h = image.height();
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < h; ++y)
            std::memcpy(grey + static_cast<size_t>(y) * w, image.constScanLine(y), static_cast<size_t>(w));
        return true;
    }
    for (int y0 = 0; y0 < h; y0 += BandRows) {
        const int rows = std::min(BandRows, h - y0);
        const QImage band = image.copy(0, y0, w, rows).convertToFormat(QImage::Format_ARGB32);
        if (band.isNull())
            return false;
        // A QRgb is the 0xAARRGGBB the engine reads.
        tv::ColourRowsToGrey(reinterpret_cast<const uint32_t*>(band.constBits()),
                             static_cast<size_t>(band.bytesPerLine()) / sizeof(QRgb), w, rows,
                             grey + static_cast<size_t>(y0) * w, static_cast<size_t>(w));
    }
    return true;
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
    if (text.contains(QLatin1String("corrupt"), Qt::CaseInsensitive) || text.contains(QLatin1String("premature end"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("libpng error"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("truncated"), Qt::CaseInsensitive))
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
    const int64_t bits = QImage::toPixelFormat(format).bitsPerPixel();
    return (static_cast<int64_t>(size.width()) * bits + 31) / 32 * 4 * size.height();
}

// The pixels of a GIF's first frame (its image descriptor's width times
// height, not the logical screen's), or 0 when the blocks before it do not
// parse.
int64_t GifFirstFramePixels(const uint8_t* bytes, int64_t size)
{
    if (size < 13)
        return 0;
    int64_t at = 13;
    if (bytes[10] & 0x80)
        at += 3 * (int64_t{2} << (bytes[10] & 7)); // the global colour table
    while (at < size) {
        if (bytes[at] == 0x2C) { // image descriptor
            if (at + 9 > size)
                return 0;
            const int64_t fw = bytes[at + 5] | (bytes[at + 6] << 8);
            const int64_t fh = bytes[at + 7] | (bytes[at + 8] << 8);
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

// Whether the file is too short to hold the picture its header announces,
// whatever it shows: a reader would allocate the whole picture before it
// finds the data missing. A Huffman-coded JPEG (SOF0 to SOF2) spends at
// least one bit on each 8 x 8 block of its first component; deflate packs at
// most about 1032 bytes into one, and a PNG row holds at least a filter byte
// and a bit a pixel; a GIF's first frame takes at least three bits of LZW
// code for every 4096 of its pixels (the longest string a code stands for).
// Other formats and arithmetic-coded JPEGs are not judged.
bool TooShortForItsSize(const QByteArray& format, const uint8_t* bytes, int64_t size, QSize announced)
{
    const int64_t w = announced.width(), h = announced.height();
    if (format == "png")
        return size * 1100 < h * (1 + (w + 7) / 8);
    if (format == "gif")
        return GifFirstFramePixels(bytes, size) > size * 8 / 3 * 4096;
    if (format != "jpeg")
        return false;
    // The marker segments from the start, to the frame header.
    for (int64_t at = 2; at + 4 <= size;) {
        if (bytes[at] != 0xFF)
            return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xC2) {
            const int64_t blocks = ((w + 7) / 8) * ((h + 7) / 8);
            return size * 8 < blocks;
        }
        if (marker == 0xDA || (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC))
            return false; // past the headers, or another coding
        at += 2 + ((int64_t{bytes[at + 2]} << 8) | bytes[at + 3]);
    }
    return false;
}

// The format a file's first bytes name, as Qt's readers are keyed; empty
// when they name none of them.
QByteArray FormatOfFirstBytes(const uint8_t* bytes, int64_t size)
{
    const auto starts = [&](const char* magic, int64_t at = 0) {
        const int64_t n = static_cast<int64_t>(std::strlen(magic));
        return size >= at + n && std::memcmp(bytes + at, magic, static_cast<size_t>(n)) == 0;
    };
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return "jpeg";
    if (starts("\x89PNG\r\n\x1a\n"))
        return "png";
    if (starts("GIF87a") || starts("GIF89a"))
        return "gif";
    if (starts("RIFF") && starts("WEBP", 8))
        return "webp";
    if (size >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                      (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42)))
        return "tiff";
    if (starts("BM"))
        return "bmp";
    if (size >= 3 && bytes[0] == 'P' && (bytes[2] == '\n' || bytes[2] == ' ' || bytes[2] == '\r' || bytes[2] == '\t')) {
        switch (bytes[1]) {
        case '1':
        case '4':
            return "pbm";
        case '2':
        case '5':
            return "pgm";
        case '3':
        case '6':
            return "ppm";
        default:
            break;
        }
    }
    return QByteArray();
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
    if (const QByteArray named = FormatOfFirstBytes(bytes, size); !named.isEmpty()) {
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
        if (TooShortForItsSize(reader.format(), bytes, size, announced)) {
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

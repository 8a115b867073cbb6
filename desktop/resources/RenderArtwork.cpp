// Build tool: renders the program's drawn pictures for the resources and the
// icon theme. A name ending in .png gets a PNG file (the theme's); any other
// a raw image (width and height as 32-bit little-endian numbers, then the
// premultiplied ARGB pixels), which the program takes without an image
// decoder: starting then loads no image format plugin.
//
//   torvelin_render_artwork icon ICON.svg SIZE OUT
//   torvelin_render_artwork toolbar RATIO OUT
#include "desktop/resources/Artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

namespace {

bool Save(const QImage& image, const QString& path)
{
    if (path.endsWith(QLatin1String(".png")))
        return image.save(path, "PNG");
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    for (const quint32 v : {quint32(argb.width()), quint32(argb.height())})
        for (int k = 0; k < 4; ++k)
            bytes.append(char((v >> (8 * k)) & 0xFF));
    for (int y = 0; y < argb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(argb.constScanLine(y)), argb.width() * 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "icon") == 0) {
        QSvgRenderer renderer(QString::fromLocal8Bit(argv[2]));
        const int size = QString::fromLocal8Bit(argv[3]).toInt();
        if (!renderer.isValid() || size <= 0)
            return 1;
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return Save(image, QString::fromLocal8Bit(argv[4])) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "toolbar") == 0) {
        const double ratio = QString::fromLocal8Bit(argv[2]).toDouble();
        if (ratio <= 0)
            return 1;
        return Save(tv::ToolbarStrip(ratio), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s icon ICON.svg SIZE OUT | toolbar RATIO OUT\n", argv[0]);
    return 2;
}

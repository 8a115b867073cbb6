// The pictures the program takes from its resources: the toolbar images and
// the program icon, rendered at build time.
#include "desktop/resources/Artwork.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace tv {

namespace {

// A raw image of the resources (see the build tool): width and height, then
// premultiplied ARGB pixels. Null when the resource is missing or short.
QImage RawImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 8)
        return {};
    const auto number = [&](int at) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v |= quint32(quint8(bytes[at + k])) << (8 * k);
        return v;
    };
    const quint32 width = number(0), height = number(4);
    if (width == 0 || height == 0 || width > 4096 || height > 4096
        || quint64(bytes.size()) != 8 + quint64(width) * height * 4)
        return {};
    return QImage(reinterpret_cast<const uchar*>(bytes.constData()) + 8, int(width), int(height), int(width) * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

} // namespace

QIcon ToolbarIcon(int k)
{
    static const QImage strips[2] = {RawImage(QStringLiteral(":/torvelin/toolbar-1x.argb")),
                                     RawImage(QStringLiteral(":/torvelin/toolbar-2x.argb"))};
    QIcon icon;
    for (int i = 0; i < 2; ++i) {
        const int scale = i + 1;
        QImage image = strips[i].copy(k * ToolbarImageSize * scale, 0, ToolbarImageSize * scale,
                                      ToolbarImageSize * scale);
        image.setDevicePixelRatio(scale);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon ProgramIcon()
{
    // Pixmaps, not files: a file makes QIcon look for icon engine plugins.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(RawImage(QStringLiteral(":/torvelin/icon-%1.argb").arg(size))));
    return icon;
}

} // namespace tv

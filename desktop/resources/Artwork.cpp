// Drawing the toolbar images, the cursors and the program icon.
#include "desktop/resources/Artwork.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <functional>

namespace tv {

namespace {

// Draws the toolbar images and the two mouse cursors with QPainter on transparent images. The
// helpers work in logical units, 20 x 20 for a toolbar image and 32 x 32 for a cursor, and
// Canvas() gives the image the device pixel ratio that scales them to real pixels. ToolbarStrip()
// moves the origin to each cell in turn and DrawImage() picks the helper by number, while the
// cursors hand their drawing to DrawnCursor(). Many coordinates end in .5 so that a pen one unit
// wide fills whole pixels at 1x.
const QColor Ink(20, 20, 20);
const QColor Red(210, 0, 0);
const QColor Folder(232, 184, 48);
const QColor Blue(0, 70, 200);

void Label(QPainter& p, const QString& text, QColor colour = Ink, qreal px = 7.5)
{
    QFont font("DejaVu Sans");
    // Turns pixels into points at 96 dots per inch: 7.5 px gives 5.625 pt.
    font.setPointSizeF(px * 72.0 / 96.0);
    font.setBold(true);
    font.setStretch(text.size() > 3 ? QFont::Condensed : QFont::SemiCondensed);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 3, 20, 14), Qt::AlignCenter, text);
}

void OpenFolder(QPainter& p)
{
    // The darker back is drawn first, so the open front covers its lower part.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Folder.darker(115));
    p.drawPolygon(QPolygonF({{1.5, 5.5}, {7, 5.5}, {8.5, 7}, {16.5, 7}, {16.5, 16.5}, {1.5, 16.5}}));
    p.setBrush(Folder);
    p.drawPolygon(QPolygonF({{4, 10}, {19, 10}, {16.5, 16.5}, {1.5, 16.5}}));
}

void ChequeredFolder(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Folder);
    p.drawPolygon(QPolygonF({{1.5, 6.5}, {6, 6.5}, {7.5, 8}, {18.5, 8}, {18.5, 17.5}, {1.5, 17.5}}));
    // The sheet standing in the folder, chequered like a picture.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 10, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Cells of 2 x 2 from (6, 3) to (16, 13). The corners are dark, which makes 13 dark cells out
    // of 25.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if ((r + c) % 2 == 0)
                p.drawRect(QRectF(6 + 2 * c, 3 + 2 * r, 2, 2));
    p.setPen(QPen(Ink, 1));
    p.setBrush(Folder.darker(110));
    // Drawn last, over the foot of the sheet, so that the sheet seems to stand inside the folder.
    p.drawRect(QRectF(1.5, 12.5, 17, 5));
}

void StopSign(QPainter& p)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees, half of the 45 between corners, gives flat sides at the top
        // and bottom; starting at 0 would stand the sign on a point. The first corner is at about
        // (18.1, 13.4).
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(10 + 8.8 * std::cos(a), 10 + 8.8 * std::sin(a));
    }
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Red);
    p.drawPolygon(octagon);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5.5, 10), QPointF(14.5, 10));
}

void Floppy(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(40, 60, 150));
    p.drawPolygon(QPolygonF({{2.5, 2.5}, {15.5, 2.5}, {17.5, 4.5}, {17.5, 17.5}, {2.5, 17.5}}));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(5.5, 2.5, 9, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 11, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 150));
    p.drawRect(QRectF(11, 3.5, 2, 3));
}

void PageOfText(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{3.5, 1.5}, {12.5, 1.5}, {16.5, 5.5}, {16.5, 18.5}, {3.5, 18.5}}));
    p.drawPolyline(QPolygonF({{12.5, 1.5}, {12.5, 5.5}, {16.5, 5.5}}));
    p.setPen(QPen(Blue, 1));
    // Lines at heights 8.5 to 16.5, the last one shorter like the end of a paragraph.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(5.5, 8.5 + 2 * i), QPointF(i == 4 ? 11.5 : 14.5, 8.5 + 2 * i));
}

void Magnifier(QPainter& p, const QString& factor)
{
    p.setPen(QPen(Ink, 1.1));
    p.setBrush(QColor(215, 235, 255));
    p.drawEllipse(QPointF(5.5, 5.5), 4.2, 4.2);
    p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.6, 8.6), QPointF(10.5, 10.5));
    QFont font("DejaVu Sans");
    font.setPointSizeF(8.0 * 72.0 / 96.0);
    font.setBold(true);
    font.setStretch(QFont::SemiCondensed);
    p.setFont(font);
    p.setPen(Ink);
    // Aligned to the right edge, so a longer factor such as 1/16 grows leftwards over the handle
    // and is not pushed out of the cell.
    p.drawText(QRectF(2, 9, 18, 11), Qt::AlignRight | Qt::AlignVCenter, factor);
}

void Airfoil(QPainter& p, const QRectF& box, bool hatched)
{
    // A cambered section, leading edge on the left.
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    const double w = r - l, h = b - t;
    // The outline starts at the tail on the right, runs over the top to the nose and back
    // underneath. All points are fractions of the box, so the shape stretches with it. For the box
    // (1, 4.5, 18, 11) the tail is at (19, 10.55) and the nose at (1, 11.1).
    QPainterPath path(QPointF(r, t + h * 0.55));
    path.cubicTo(QPointF(l + w * 0.6, t - h * 0.15), QPointF(l + w * 0.05, t), QPointF(l, t + h * 0.6));
    path.cubicTo(QPointF(l + w * 0.05, b + h * 0.1), QPointF(l + w * 0.6, b - h * 0.1), QPointF(r, t + h * 0.55));
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    if (!hatched)
        return;
    p.save();
    p.setClipPath(path);
    p.setPen(QPen(Blue, 0.9));
    // Each line rises by h over a width of h, so the first must start h left of the box for the
    // hatching to reach its upper left corner. In the toolbar's box x runs from -10 to 17.5.
    for (double x = l - h; x < r; x += 2.5)
        p.drawLine(QPointF(x, b), QPointF(x + h, t));
    // Ends the clip. The outline is then drawn again, because the hatching has covered the inner
    // half of its stroke.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 1));
    p.drawPath(path);
}

void CrossHairInCircle(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(QPen(Red, 1));
    p.drawLine(QPointF(10, 1), QPointF(10, 19));
    p.drawLine(QPointF(1, 10), QPointF(19, 10));
}

void RedGrid(QPainter& p, const QString& step)
{
    p.setPen(QPen(Red, 1));
    // Four lines each way, at 2.5, 7.5, 12.5 and 17.5.
    for (double v = 2.5; v < 20; v += 5) {
        p.drawLine(QPointF(v, 1), QPointF(v, 19));
        p.drawLine(QPointF(1, v), QPointF(19, v));
    }
    if (step.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    // An almost opaque plate from 6 to 14 hides the two middle horizontal lines behind the number,
    // which would be hard to read over them.
    p.drawRect(QRectF(1, 6, 18, 8));
    QFont font("DejaVu Sans");
    // Three digits get a smaller font to fit the cell: "100" is drawn at 6.6 px, "50" at 7.5.
    font.setPointSizeF((step.size() > 2 ? 6.6 : 7.5) * 72.0 / 96.0);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(QRectF(0, 5, 20, 10), Qt::AlignCenter, step);
}

void Curve(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(2, 15));
    path.cubicTo(QPointF(6, 1), QPointF(12, 19), QPointF(18, 4));
    p.setPen(QPen(Blue, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(Red, 1));
    // The outer two crosses sit on the ends of the curve. The middle one is placed by hand close
    // to it, so a new curve needs new numbers here.
    for (QPointF c : {QPointF(2, 15), QPointF(10, 10.3), QPointF(18, 4)}) {
        p.drawLine(c - QPointF(2, 0), c + QPointF(2, 0));
        p.drawLine(c - QPointF(0, 2), c + QPointF(0, 2));
    }
}

void UndoArrow(QPainter& p)
{
    QPainterPath path(QPointF(16.5, 16));
    path.cubicTo(QPointF(18, 8), QPointF(12, 5), QPointF(6, 7.5));
    p.setPen(QPen(Blue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    // The head is filled after the shaft and covers its round end at (6, 7.5).
    p.drawPolygon(QPolygonF({{2, 8.5}, {8, 3}, {8.5, 12}}));
}

// A photo with a profile's outline on it and the traced points along it,
// closer at the nose and the tail, as the trace puts them.
void TracedPhoto(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(226, 222, 208));
    p.drawRect(QRectF(0.5, 3.5, 19, 13));
    QPainterPath path(QPointF(18, 11));
    path.cubicTo(QPointF(12, 4.5), QPointF(4, 4.5), QPointF(2, 10));
    path.cubicTo(QPointF(4, 13.5), QPointF(12, 13.5), QPointF(18, 11));
    p.setPen(QPen(QColor(70, 70, 70), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    // These are fractions of the path's length. The path closes on itself, so 0.0 and 1.0 both
    // fall on the tail at (18, 11), and the nose lies near the middle.
    for (const qreal t : {0.0, 0.1, 0.3, 0.5, 0.62, 0.7, 0.8, 0.9, 1.0})
        p.drawEllipse(path.pointAtPercent(t), 1.3, 1.3);
}

// The number is the image's place in the strip, so renumbering a case changes what every user of
// that number shows. A new image needs a case here and a higher ToolbarImageCount, or the loop in
// ToolbarStrip() never reaches it. A number without a case leaves its cell transparent.
void DrawImage(QPainter& p, int k)
{
    switch (k) {
    case 0: OpenFolder(p); break;
    case 1: Label(p, "WNG", Blue); break;
    case 2: Label(p, "KEL", QColor(0, 120, 60)); break;
    case 3: Label(p, "DXF", QColor(150, 40, 150)); break;
    case 4: ChequeredFolder(p); break;
    case 5: StopSign(p); break;
    case 6: Floppy(p); break;
    case 7: PageOfText(p); break;
    case 8: Label(p, "RAZ", Red); break;
    case 9: Magnifier(p, "0.5"); break;
    case 10: Magnifier(p, "1.0"); break;
    case 11: Magnifier(p, "2.0"); break;
    case 12: Magnifier(p, "4.0"); break;
    case 13: Airfoil(p, QRectF(1, 4.5, 18, 11), true); break;
    case 14: CrossHairInCircle(p); break;
    case 15: RedGrid(p, QString()); break;
    case 16: RedGrid(p, "20"); break;
    case 17: RedGrid(p, "50"); break;
    case 18: RedGrid(p, "100"); break;
    case 19: Curve(p); break;
    case 20: UndoArrow(p); break;
    case 21: Magnifier(p, "1/4"); break;
    case 22: Magnifier(p, "1/8"); break;
    case 23: Magnifier(p, "1/16"); break;
    case 24: TracedPhoto(p); break;
    default: break;
    }
}

QImage Canvas(QSize logical, qreal dpr)
{
    // The size is in real pixels: 32 x 32 at a ratio of 1.5 makes 48 x 48. Once the ratio is set,
    // a painter on the image still works in the 32 x 32 units.
    QImage image(qRound(logical.width() * dpr), qRound(logical.height() * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, which would show wherever nothing is drawn.
    image.fill(Qt::transparent);
    return image;
}

qreal ScreenRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, or with a ratio below 1, the cursors are drawn at 1x.
    return screen ? std::max<qreal>(1.0, screen->devicePixelRatio()) : 1.0;
}

QCursor DrawnCursor(const std::function<void(QPainter&)>& draw, int hotX, int hotY)
{
    const qreal dpr = ScreenRatio();
    QImage image = Canvas(QSize(32, 32), dpr);
    QPainter p(&image);
    // At 1x the edges stay hard, since smoothing would blur lines this thin; above it there are
    // pixels enough to smooth them.
    p.setRenderHint(QPainter::Antialiasing, dpr > 1.0);
    draw(p);
    // The painter has to finish before the image is read into the pixmap.
    p.end();
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace

QImage ToolbarStrip(qreal dpr)
{
    // With 25 images of 20 units the strip is 500 x 20, or 1000 x 40 pixels at a ratio of 2.
    QImage strip = Canvas(QSize(ToolbarImageCount * ToolbarImageSize, ToolbarImageSize), dpr);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int k = 0; k < ToolbarImageCount; ++k) {
        // Saving and restoring keeps the pens, brushes and shift of one image out of the next. The
        // clip is set after the shift, so it is in the cell's own units and stops a stroke from
        // spilling into a neighbour: image 7 can only touch columns 140 to 159.
        p.save();
        p.translate(k * ToolbarImageSize, 0);
        p.setClipRect(0, 0, ToolbarImageSize, ToolbarImageSize);
        DrawImage(p, k);
        p.restore();
    }
    return strip;
}

QCursor DrawingCursor()
{
    return DrawnCursor(
        [](QPainter& p) {
            // A white edge keeps the thin black cross visible over black ink.
            p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
            // The arms stop at 12 and start again at 19, which leaves the middle open to show what
            // is being pointed at.
            p.drawLine(QPointF(15.5, 1), QPointF(15.5, 12));
            p.drawLine(QPointF(15.5, 19), QPointF(15.5, 31));
            p.drawLine(QPointF(1, 15.5), QPointF(12, 15.5));
            p.drawLine(QPointF(19, 15.5), QPointF(31, 15.5));
            // The same four lines again, one unit wide, leave one unit of white on either side.
            // The order matters: white drawn second would cover the black.
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(15.5, 1), QPointF(15.5, 12));
            p.drawLine(QPointF(15.5, 19), QPointF(15.5, 31));
            p.drawLine(QPointF(1, 15.5), QPointF(12, 15.5));
            p.drawLine(QPointF(19, 15.5), QPointF(31, 15.5));
            // The single dot fills the unit from 15 to 16, which is the hot spot itself.
            p.fillRect(QRectF(15, 15, 1, 1), Qt::black);
        },
        15, 15);
}

QCursor RecognitionCursor()
{
    return DrawnCursor(
        [](QPainter& p) {
            // The roller's lower right corner is the hot spot (23, 11).
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(240, 240, 240));
            p.drawRoundedRect(QRectF(4.5, 4.5, 19, 7), 2, 2);
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::NoBrush);
            // The handle's wire leaves the roller on the right and bends back under it to the
            // grip, so the working corner at the hot spot stays at the outline's edge.
            p.drawPolyline(QPolygonF({{23.5, 8}, {27.5, 8}, {27.5, 15.5}, {15.5, 15.5}, {15.5, 19}}));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(180, 60, 30));
            p.drawRoundedRect(QRectF(13.5, 19.5, 4, 11), 1.5, 1.5);
        },
        23, 11);
}

} // namespace tv

// The page corners dialog.
#include "desktop/picture/PageCornersDialog.h"

#include "text/WingTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The preview's longer side at most, in view pixels: 560, or less so that
// the dialog keeps within a small screen.
int PreviewSide(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 768;
    return std::clamp(available - 260, 240, 560);
}

// A nearest-pixel copy of the photo at the preview's size: enough to see the
// page's edge, and made once.
QImage PreviewOf(const GreyImage& photo, double scale)
{
    const int w = std::max(1, static_cast<int>(std::lround(photo.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(photo.height * scale)));
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int r = 0; r < h; ++r) {
        uchar* line = image.scanLine(r);
        const int y = std::min(photo.height - 1, static_cast<int>((r + 0.5) / scale));
        for (int c = 0; c < w; ++c) {
            const int x = std::min(photo.width - 1, static_cast<int>((c + 0.5) / scale));
            line[c] = photo.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(photo.width) +
                                   static_cast<std::size_t>(x)];
        }
    }
    return image;
}

} // namespace

PageCornersView::PageCornersView(QWidget* parent, const GreyImage& photo, const PageQuad& quad)
    : QWidget(parent), m_quad(quad)
{
    m_scale = std::min(1.0, static_cast<double>(PreviewSide(parent)) / std::max(photo.width, photo.height));
    m_preview = PreviewOf(photo, m_scale);
    setFixedSize(m_preview.size());
    setCursor(Qt::CrossCursor);
}

QSize PageCornersView::sizeHint() const
{
    return m_preview.size();
}

QPointF PageCornersView::ToView(PicturePoint p) const
{
    return {p.x * m_scale, p.y * m_scale};
}

PicturePoint PageCornersView::ToPhoto(QPointF p) const
{
    return {p.x() / m_scale, p.y() / m_scale};
}

void PageCornersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_preview);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF polygon;
    for (const PicturePoint& c : m_quad.corners)
        polygon << ToView(c);
    painter.setPen(QPen(QColor(0, 120, 255), 2));
    painter.drawPolygon(polygon);
    painter.setBrush(QColor(0, 120, 255, 90));
    for (const QPointF& c : polygon)
        painter.drawEllipse(c, 7, 7);
}

void PageCornersView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    int nearest = 0;
    double best = 1e18;
    for (int i = 0; i < 4; ++i) {
        const QPointF c = ToView(m_quad.corners[static_cast<std::size_t>(i)]);
        const double d = std::hypot(c.x() - at.x(), c.y() - at.y());
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    m_grabbed = nearest;
    m_quad.corners[static_cast<std::size_t>(nearest)] = ToPhoto(at);
    update();
}

void PageCornersView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grabbed < 0)
        return;
    const QPointF at(std::clamp(event->position().x(), 0.0, static_cast<double>(width() - 1)),
                     std::clamp(event->position().y(), 0.0, static_cast<double>(height() - 1)));
    m_quad.corners[static_cast<std::size_t>(m_grabbed)] = ToPhoto(at);
    update();
}

void PageCornersView::mouseReleaseEvent(QMouseEvent*)
{
    m_grabbed = -1;
}

PageCornersDialog::PageCornersDialog(QWidget* parent, int language, const GreyImage& photo, const PageQuad& found)
    : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(WingTextFor(language, WingText::PageCaption)));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QString::fromStdString(WingTextFor(language, WingText::PageHint)), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_view = new PageCornersView(this, photo, found);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    m_straighten = new QCheckBox(QString::fromStdString(WingTextFor(language, WingText::PageStraighten)), this);
    m_straighten->setChecked(true);
    layout->addWidget(m_straighten);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromStdString(WingTextFor(language, WingText::Ok)),
                                         QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromStdString(WingTextFor(language, WingText::Cancel)),
                                             QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::optional<PageQuad> PageCornersDialog::Corners() const
{
    if (!m_straighten->isChecked())
        return std::nullopt;
    return OrderCorners(m_view->Quad().corners);
}

} // namespace tv

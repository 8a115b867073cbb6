// The page corners dialog.
#include "desktop/picture/PageCornersDialog.h"

#include "text/WingTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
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

// The view's longer side at most, margin included, in view pixels: 600,
// or less so that the dialog keeps within a small screen.
int PreviewSide(const QWidget* parent)
{
    // Without a parent the primary screen is measured, and without any screen a height of 768 is
    // assumed, which gives a side of 468.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 768;
    // The 300 pixels are kept back for the dialog's other rows. A height of 1080 gives 780, cut to
    // 600; a height of 500 gives 200, raised to 260.
    return std::clamp(available - 300, 260, 600);
}

// A nearest-pixel copy of the photo at the preview's size: enough to see the
// page's edge, and made once.
QImage PreviewOf(const GreyImage& photo, double scale)
{
    // A very long, thin photo would round to no pixels on its short side: 5 rows at a scale of
    // 0.05 make 0.25, so at least one is kept.
    const int w = std::max(1, static_cast<int>(std::lround(photo.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(photo.height * scale)));
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int r = 0; r < h; ++r) {
        // QImage pads its lines to four bytes, so each line is asked for; the photo's own rows are
        // indexed without padding.
        uchar* line = image.scanLine(r);
        // Samples at the middle of the preview pixel: at a scale of 0.25, row 0 reads photo row 2.
        // The limit matters when the height was raised to 1: 5 rows at 0.05 would read row 10, and
        // row 4 is taken.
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

// The photo is only read here, to make the preview, so it need not outlive the call. It must have
// at least one pixel.
PageCornersView::PageCornersView(QWidget* parent, const GreyImage& photo, const std::optional<PageQuad>& quad)
    : QWidget(parent)
{
    const int side = PreviewSide(parent);
    m_margin = std::max(12, side / 16);
    // Shrinks only; a small photo stays at 1.0. With a side of 600 the margin is 37, so a photo of
    // 2000 by 3000 gets 526 / 3000, about 0.175, and a preview of 351 by 526.
    m_scale = std::min(1.0, static_cast<double>(side - 2 * m_margin) / std::max(photo.width, photo.height));
    m_preview = PreviewOf(photo, m_scale);
    if (quad)
        m_corners.assign(quad->corners.begin(), quad->corners.end());
    setFixedSize(m_preview.size() + QSize(2 * m_margin, 2 * m_margin));
    setCursor(Qt::CrossCursor);
}

QSize PageCornersView::sizeHint() const
{
    return m_preview.size() + QSize(2 * m_margin, 2 * m_margin);
}

QPointF PageCornersView::ToView(PicturePoint p) const
{
    return {p.x * m_scale + m_margin, p.y * m_scale + m_margin};
}

// The exact inverse of ToView, with no limit to the photo: a press in the margin gives a negative
// coordinate or one past the photo's edge, which is how a corner outside the frame is kept.
PicturePoint PageCornersView::ToPhoto(QPointF p) const
{
    return {(p.x() - m_margin) / m_scale, (p.y() - m_margin) / m_scale};
}

void PageCornersView::PlaceAgain()
{
    m_corners.clear();
    // A drag still going on would otherwise index the emptied list at the next mouse move.
    m_grabbed = -1;
    update();
    if (m_changed)
        m_changed();
}

void PageCornersView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(150, 150, 150));
    painter.drawImage(m_margin, m_margin, m_preview);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF polygon;
    for (const PicturePoint& c : m_corners)
        polygon << ToView(c);
    painter.setPen(QPen(QColor(0, 120, 255), 2));
    // The outline closes only at four corners. It joins them in the order placed, so corners
    // clicked crosswise show a crossed outline here although the dialog puts them in order itself.
    if (polygon.size() == 4)
        painter.drawPolygon(polygon);
    else
        painter.drawPolyline(polygon);
    // Set after the outline is drawn, so that only the corner discs are filled and the page stays
    // visible.
    painter.setBrush(QColor(0, 120, 255, 90));
    for (const QPointF& c : polygon)
        painter.drawEllipse(c, 7, 7);
}

void PageCornersView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (m_corners.size() < 4) {
        m_corners.push_back(ToPhoto(at)); // the next corner, then dragged
        // The new corner is grabbed at once, so the same press can go on to drag it into place.
        m_grabbed = static_cast<int>(m_corners.size()) - 1;
    } else {
        int nearest = 0;
        double best = 1e18;
        for (int i = 0; i < 4; ++i) {
            const QPointF c = ToView(m_corners[static_cast<std::size_t>(i)]);
            const double d = std::hypot(c.x() - at.x(), c.y() - at.y());
            // The comparison is strict, so of two corners equally near the one placed first is
            // taken.
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        m_grabbed = nearest;
        m_corners[static_cast<std::size_t>(nearest)] = ToPhoto(at);
    }
    update();
    if (m_changed)
        m_changed();
}

void PageCornersView::mouseMoveEvent(QMouseEvent* event)
{
    // Nothing is grabbed before a left press or after a release, and the move is ignored.
    if (m_grabbed < 0)
        return;
    // Qt goes on sending moves to the pressed widget when the pointer has left it. Limiting them
    // to the view, margin included, keeps each corner where it can be seen and grabbed again.
    const QPointF at(std::clamp(event->position().x(), 0.0, static_cast<double>(width() - 1)),
                     std::clamp(event->position().y(), 0.0, static_cast<double>(height() - 1)));
    m_corners[static_cast<std::size_t>(m_grabbed)] = ToPhoto(at);
    update();
    if (m_changed)
        m_changed();
}

void PageCornersView::mouseReleaseEvent(QMouseEvent*)
{
    m_grabbed = -1;
}

PageCornersDialog::PageCornersDialog(QWidget* parent, int language, const GreyImage& photo,
                                     const std::optional<PageQuad>& found)
    : QDialog(parent), m_language(language)
{
    const auto text = [language](WingText t) { return QString::fromStdString(WingTextFor(language, t)); };
    setWindowTitle(text(WingText::PageCaption));
    auto* layout = new QVBoxLayout(this);
    // The view has a fixed size: so has the dialog, the wrapped hint's
    // height counted at its width (else the lines below overlap the photo).
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* hint = new QLabel(text(found ? WingText::PageHint : WingText::PageClickHint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_view = new PageCornersView(this, photo, found);
    // The hint wraps to the photo's width, not the other way round.
    hint->setFixedWidth(std::max(m_view->width(), 420));
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    m_state = new QLabel(this);
    layout->addWidget(m_state);
    auto* paperRow = new QHBoxLayout;
    auto* paperLabel = new QLabel(text(WingText::PaperLabel), this);
    m_paper = new QComboBox(this);
    // Paper() goes by position in this list, so the order of the four entries must match its
    // cases.
    m_paper->addItem(text(WingText::PaperAsSeen));
    m_paper->addItem("A4");
    m_paper->addItem("Letter");
    m_paper->addItem(text(WingText::PaperOwn));
    paperLabel->setBuddy(m_paper);
    paperRow->addWidget(paperLabel);
    paperRow->addWidget(m_paper);
    paperRow->addStretch(1);
    layout->addLayout(paperRow);
    m_straighten = new QCheckBox(text(WingText::PageStraighten), this);
    m_straighten->setChecked(true);
    layout->addWidget(m_straighten);
    auto* buttons = new QDialogButtonBox(this);
    m_again = buttons->addButton(text(WingText::PagePlaceAgain), QDialogButtonBox::ResetRole);
    m_ok = buttons->addButton(text(WingText::Ok), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(text(WingText::Cancel), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    // Push buttons in a dialog are auto-default and would take over Enter when focused; switching
    // that off leaves Enter to OK.
    cancel->setAutoDefault(false);
    m_again->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_again, &QPushButton::clicked, this, [this] { m_view->PlaceAgain(); });
    connect(m_straighten, &QCheckBox::toggled, this, [this] { Follow(); });
    layout->addWidget(buttons);
    // The view does not report the corners it was built with, so Follow is called once by hand. It
    // uses the labels, the list and the buttons, and so must come after they are all made.
    m_view->OnChanged([this] { Follow(); });
    Follow();
}

// Works everything out afresh from the view and the check box, so it can be called after any
// change and in any order.
void PageCornersDialog::Follow()
{
    const std::vector<PicturePoint>& placed = m_view->Placed();
    std::optional<PageQuad> quad;
    // The corners may have been clicked in any order; OrderCorners sorts them out, and gives
    // nothing when they make no usable page.
    if (placed.size() == 4)
        quad = OrderCorners({placed[0], placed[1], placed[2], placed[3]});
    std::string line;
    if (placed.size() < 4) {
        line = PageNextCornerText(m_language, static_cast<int>(placed.size()));
    } else if (!quad) {
        line = WingTextFor(m_language, WingText::PageCornersBad);
    } else {
        // The line tells what the corners themselves show; the entry chosen in the paper list has
        // no part in it.
        double aspect = 1.0;
        const PaperShape paper = PaperOf(*quad, aspect);
        line = PagePaperText(m_language, paper == PaperShape::A4 ? 0 : paper == PaperShape::Letter ? 1 : 2, aspect);
    }
    m_state->setText(QString::fromStdString(line));
    // With the box off the corners are only disabled, not cleared, so ticking it again brings them
    // back as they were.
    m_state->setEnabled(m_straighten->isChecked());
    m_view->setEnabled(m_straighten->isChecked());
    m_paper->setEnabled(m_straighten->isChecked());
    m_again->setEnabled(m_straighten->isChecked() && !placed.empty());
    // With the box off no corners are needed, so OK is open even when none are placed.
    m_ok->setEnabled(!m_straighten->isChecked() || quad.has_value());
}

std::optional<PaperShape> PageCornersDialog::Paper() const
{
    switch (m_paper->currentIndex()) {
    case 1: return PaperShape::A4;
    case 2: return PaperShape::Letter;
    case 3: return PaperShape::Own;
    // Covers the first entry, as seen, and also the -1 of a list with nothing selected.
    default: return std::nullopt;
    }
}

// Orders the corners again from the view instead of keeping Follow's result. After OK, nullopt
// means that the box is off, since Follow disables OK while a ticked box has no usable corners.
std::optional<PageQuad> PageCornersDialog::Corners() const
{
    const std::vector<PicturePoint>& placed = m_view->Placed();
    if (!m_straighten->isChecked() || placed.size() != 4)
        return std::nullopt;
    return OrderCorners({placed[0], placed[1], placed[2], placed[3]});
}

} // namespace tv

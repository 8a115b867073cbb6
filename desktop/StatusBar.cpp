// The status bar's parts: part 0 with the pop-out border, part 3 without.
#include "desktop/StatusBar.h"

namespace tv {

// Lays four labels side by side in one strip of fixed height. The labels are children of the bar,
// so Qt deletes them with it. Place derives their geometry from the three stored edges and the
// current width, and runs again when either changes; setting a text moves nothing.
StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation); // a click here must not reach the canvas
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(i == 0 ? QFrame::Panel | QFrame::Raised
                                    : i == 3 ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        label->setTextFormat(Qt::PlainText);
        m_parts[static_cast<std::size_t>(i)] = label;
    }
    setFixedHeight(fontMetrics().height() + 8);
}

void StatusBar::SetPartEdges(const std::array<int, 3>& edges)
{
    m_edges = edges;
    Place();
}

void StatusBar::SetPartText(int part, const QString& text)
{
    m_parts[static_cast<std::size_t>(part)]->setText(text);
}

QString StatusBar::PartText(int part) const
{
    return m_parts[static_cast<std::size_t>(part)]->text();
}

QRect StatusBar::PartGeometry(int part) const
{
    return m_parts[static_cast<std::size_t>(part)]->geometry();
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    Place();
}

void StatusBar::Place()
{
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        const int right = i < 3 ? m_edges[static_cast<std::size_t>(i)] : width();
        // Each part is two pixels narrower than its span, which leaves the gap: edges 100 and 200
        // give part 1 x 100 and width 98. The clamp covers a bar narrower than its last edge.
        m_parts[static_cast<std::size_t>(i)]->setGeometry(left, 2, std::max(right - left - 2, 0), height() - 3);
        left = right;
    }
}

} // namespace tv

// Drawing a planned frame.
#include "desktop/FramePainter.h"

#include "desktop/Colours.h"
#include "paint/ImageRendering.h"

#include <algorithm>

namespace tv {

QPen QPenFor(const Pen& pen)
{
    QPen q(ColourFromSetting(pen.colour));
    q.setWidth(pen.width);
    switch (pen.style) {
    case PenStyle::Solid: q.setStyle(Qt::SolidLine); break;
    case PenStyle::Dotted: q.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: q.setStyle(Qt::DashDotLine); break;
    }
    // Lines leave out their end pixel and a line of no length draws nothing,
    // as the planned lines expect; the thick highlight has round ends.
    q.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    q.setCosmetic(pen.width == 1);
    return q;
}

bool FramePainter::PrepareImage(const FramePlan& plan, const ImageDib* image, ClientSize client,
                                std::uint64_t imageGeneration, const ImageDib* inkBeneath)
{
    if (!plan.image || !image) {
        m_hasImage = false;
        return true;
    }
    const ImageStretch& s = *plan.image;
    // Only the part of the painted rectangle inside the client area is ever seen.
    const std::int64_t cw = std::max<std::int64_t>(client.width, 0);
    const std::int64_t ch = std::max<std::int64_t>(client.height, 0);
    const std::int64_t left = std::clamp<std::int64_t>(s.left, 0, cw);
    const std::int64_t top = std::clamp<std::int64_t>(s.top, 0, ch);
    const std::int64_t right = std::clamp<std::int64_t>(std::int64_t{s.left} + s.destWidth, left, cw);
    const std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t{s.top} + s.destHeight, top, ch);
    const Key key{s, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                  static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top),
                  imageGeneration, inkBeneath != nullptr};
    m_hasImage = true;
    if (m_valid && key == m_key)
        return true;
    m_valid = false;
    m_key = key;
    if (key.width == 0 || key.height == 0) {
        m_pixels = QImage();
        m_valid = true;
        return true;
    }
    // The displayed image is made before anything is rendered, so a size
    // that cannot be had fails at once; the picture is rendered straight into
    // it, with no second buffer of the whole area.
    m_pixels = QImage(key.width, key.height, QImage::Format_RGB32);
    if (m_pixels.isNull()) {
        m_hasImage = false;
        return false;
    }
    RenderImageInto(*image, s, key.left, key.top, key.width, key.height,
                    reinterpret_cast<std::uint32_t*>(m_pixels.bits()),
                    static_cast<std::size_t>(m_pixels.bytesPerLine()) / sizeof(std::uint32_t), OpaqueRgb(0));
    if (inkBeneath)
        ShowInkBeneath(*inkBeneath, s);
    m_valid = true;
    return true;
}

void FramePainter::ShowInkBeneath(const ImageDib& ink, const ImageStretch& s)
{
    QImage beneath(m_key.width, m_key.height, QImage::Format_RGB32);
    if (beneath.isNull())
        return; // the lines alone, as without it
    RenderImageInto(ink, s, m_key.left, m_key.top, m_key.width, m_key.height,
                    reinterpret_cast<std::uint32_t*>(beneath.bits()),
                    static_cast<std::size_t>(beneath.bytesPerLine()) / sizeof(std::uint32_t), OpaqueRgb(0));
    constexpr std::uint32_t Paper = 0xFFFFFFFFu, Ink = 0xFF000000u, Grey = 0xFFA8A8A8u;
    for (int y = 0; y < m_pixels.height(); ++y) {
        auto* shown = reinterpret_cast<std::uint32_t*>(m_pixels.scanLine(y));
        const auto* under = reinterpret_cast<const std::uint32_t*>(beneath.constScanLine(y));
        for (int x = 0; x < m_pixels.width(); ++x)
            if (shown[x] == Paper && under[x] == Ink)
                shown[x] = Grey;
    }
}

void FramePainter::Paint(QPainter& painter, const FramePlan& plan) const
{
    // 1:1, never scaled by the painter: the screen shows exactly the pixels
    // the recognition scans.
    if (m_hasImage && !m_pixels.isNull())
        painter.drawImage(QPoint(m_key.left, m_key.top), m_pixels);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const Pen* current = nullptr;
    for (const PlannedLine& line : plan.lines) {
        if (!current || !(*current == line.pen)) {
            painter.setPen(QPenFor(line.pen));
            current = &line.pen;
        }
        painter.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }
}

void FramePainter::WhitenPixels(std::int32_t row, std::span<const std::int32_t> columns)
{
    if (!m_hasImage || m_pixels.isNull())
        return;
    const std::int32_t y = row - m_key.top;
    if (y < 0 || y >= m_pixels.height())
        return;
    auto* line = reinterpret_cast<std::uint32_t*>(m_pixels.scanLine(y));
    for (const std::int32_t c : columns) {
        const std::int32_t x = c - m_key.left;
        if (x >= 0 && x < m_pixels.width())
            line[x] = 0xFFFFFFFFu;
    }
}

} // namespace tv

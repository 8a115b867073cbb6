// Draws the engine's frame plan with QPainter: the picture 1:1 from the one
// stretch routine, then the planned lines with their pens.
#pragma once

#include "paint/FramePlan.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <span>

namespace tv {

class FramePainter {
public:
    // Prepares the displayed pixels of plan's picture within the client area;
    // they are kept while the stretch, the region and imageGeneration (the
    // state's count of the picture's changes) stay the same.
    // False when they cannot be made (no memory for them): the paint then
    // goes on without the picture, and the caller reports it after the paint.
    // inkBeneath, a picture of the same size (the cut before its thinning,
    // while the cut is chosen), shows grey where image shows paper and it
    // holds ink; a change of it must come with a new imageGeneration.
    bool PrepareImage(const FramePlan& plan, const ImageDib* image, ClientSize client, std::uint64_t imageGeneration,
                      const ImageDib* inkBeneath = nullptr);

    // Draws the prepared picture (if any) and the lines; the background is
    // the caller's.
    void Paint(QPainter& painter, const FramePlan& plan) const;

    // Paints window pixels (row, columns) of the prepared picture white, as
    // the recognition consumes them.
    void WhitenPixels(std::int32_t row, std::span<const std::int32_t> columns);

private:
    void ShowInkBeneath(const ImageDib& ink, const ImageStretch& stretch);

    struct Key {
        ImageStretch stretch;
        std::int32_t left, top, width, height;
        std::uint64_t generation;
        bool beneath;
        friend bool operator==(const Key&, const Key&) = default;
    };
    bool m_valid = false;
    bool m_hasImage = false;
    Key m_key{};
    QImage m_pixels; // the region m_key names, drawn at (left, top)
};

QPen QPenFor(const Pen& pen);

} // namespace tv

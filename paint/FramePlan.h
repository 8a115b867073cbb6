// What one paint of the main window draws, as plain data: the desktop program
// draws the plan, tests inspect it.
#pragma once

#include "state/AppState.h"
#include "paint/ImageRendering.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tv {

enum class PenStyle { Solid, Dotted, DashDot };

// colour is 0x00BBGGRR, as the settings store it.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    std::uint32_t colour = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

constexpr Pen GridPen{PenStyle::Dotted, 1, 0x000000FFu}; // red
constexpr Pen AxisPen{PenStyle::DashDot, 1, 0x00FF0000u}; // blue

// The outline's mark size (drawing units) and colours (0x00BBGGRR), read from
// the settings by the caller at every paint.
struct FrameSettings {
    int Taille_Croix = 5;
    std::uint32_t Couleur_Croix_Fin = 0;
    std::uint32_t Couleur_Croix_Point = 0;
    std::uint32_t Couleur_Trait = 0;
};

enum class LineKind { Grid, Axis, TrailingEdge, Outline, Cross };

// A line from `from` towards `to` in window pixels; the end pixel is not
// drawn, so a line of no length draws nothing.
struct PlannedLine {
    WindowPoint from;
    WindowPoint to;
    Pen pen;
    LineKind kind = LineKind::Outline;
};

struct FramePlan {
    std::optional<ImageStretch> image; // drawn first, when a bitmap is loaded
    std::vector<PlannedLine> lines;    // then these, in order
};

// Steps 1-3 of drawing the bitmap: where its top-left part goes and which
// source rectangle that is. PaintedImageRect is (left, top, width, height).
// When the picture's corner lies left of or above the window, the part in
// view is placed instead, with the same stretch.
struct ImagePlacement {
    PaintedImageRect rect;
    ImageStretch stretch;
};
ImagePlacement PlaceImage(std::uint16_t imageWidth, std::uint16_t imageHeight, const ViewTransform& view,
                          ImageOffset offset, ClientSize client);

// Plans one paint from the state, back to front: bitmap, grid, axes with the
// trailing-edge line, outline with its crosses, every point with its mark.
// Like the paint it stands for, it records paintedImageRect (with a bitmap)
// and outlineMaxX (with points) and places origin y when it is -1 (unless the
// recognition runs); the Drawing is never changed.
FramePlan PlanFrame(AppState& state, const FrameSettings& settings);

} // namespace tv

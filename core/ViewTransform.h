// Mapping between drawing coordinates (y up) and client pixels (y down), the
// zoom and grid choices, and the scroll bars as plain values.
#pragma once

#include <cstdint>
#include <span>

namespace tv {

struct Drawing;

struct ViewTransform {
    std::int32_t originX = 10;
    std::int32_t originY = -1; // -1: not placed yet; the first paint places it
    float zoom = 1.0f;
};

struct WindowPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

struct DrawingPos {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const DrawingPos&, const DrawingPos&) = default;
};

DrawingPos WindowToDrawing(const ViewTransform& view, std::int32_t wx, std::int32_t wy);
WindowPoint DrawingToWindow(const ViewTransform& view, std::int32_t x, std::int32_t y);

// Command ids of the zoom and grid items.
enum : int {
    CmdZoomHalf = 113,
    CmdZoomOne = 109,
    CmdZoomTwo = 202,
    CmdZoomFour = 203,
    // Zooms below 0.5, so that a whole page scan fits a laptop window; ids of
    // their own, outside the original program's resources.
    CmdZoomQuarter = 40120,
    CmdZoomEighth = 40121,
    CmdZoomSixteenth = 40122,
    CmdGridNone = 105,
    CmdGrid20 = 111,
    CmdGrid50 = 112,
    CmdGrid100 = 110,
};

// The check-marked choices and the stored scroll positions, which are not
// bound to the bars' ranges.
struct ViewChoices {
    int zoomChoice = CmdZoomOne;
    int gridChoice = CmdGridNone;
    std::int32_t hScrollPos = 0;
    std::int32_t vScrollPos = 0;
};

// The zoom of a zoom command id, or 0 for any other id.
float ZoomForCommand(int commandId);
// Every zoom command, from the smallest zoom to the largest.
std::span<const int> ZoomCommands();
// The zoom command whose zoom is exactly zoom, or 0 for none.
int ZoomCommandOf(float zoom);
// The zoom command steps zoom levels away from commandId (positive: larger),
// stopping at the ends of the list.
int ZoomCommandStepped(int commandId, int steps);
// The zooms below 0.5 shrink the picture keeping its ink (a block of source
// pixels shows black when any of them is ink); the others drop rows and columns.
bool ZoomKeepsInk(float zoom);
// Grid step in drawing units of a grid command id; 0 for no grid or another id.
int GridStepForCommand(int commandId);
bool IsZoomCommand(int commandId);
bool IsGridCommand(int commandId);

// The zoom command: the choice moves to commandId and the zoom follows.
// Returns false (nothing changed) for an id that is not a zoom item.
bool ApplyZoomCommand(ViewTransform& view, ViewChoices& choices, int commandId);
bool ApplyGridCommand(ViewChoices& choices, int commandId);

// The zoom command, keeping the drawing point under window pixel (wx, wy)
// there: the origin moves by what the pointer's distance from the window's
// corner is worth in drawing units at each zoom.
bool ZoomAroundPoint(ViewTransform& view, ViewChoices& choices, int commandId, std::int32_t wx, std::int32_t wy);

struct ScrollBarRange {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t thumb = 0; // what the bar is asked to show; the bar clamps it
    friend bool operator==(const ScrollBarRange&, const ScrollBarRange&) = default;
};

struct ScrollRanges {
    ScrollBarRange horizontal; // window pixels
    ScrollBarRange vertical;   // drawing units
};

// Ranges from the Drawing and the client size; stores the new scroll
// positions in choices. An empty Drawing counts as one point at the origin,
// so its ranges run from 0 (vertical) and from the origin's window x
// (horizontal) to the client size.
ScrollRanges UpdateScrollRanges(const Drawing& drawing, const ViewTransform& view, ViewChoices& choices,
                                std::int16_t width, std::int16_t height);

enum ScrollCode : int {
    ScrollLineBack = 0,  // SB_LINELEFT / SB_LINEUP
    ScrollLineForth = 1, // SB_LINERIGHT / SB_LINEDOWN
    ScrollPageBack = 2,
    ScrollPageForth = 3,
    ScrollThumbPosition = 4,
};

// What the window does after a scroll reaction: when the bar's thumb differs
// from the stored position, set the thumb to it and repaint.
struct ScrollReaction {
    bool setThumb = false;
    std::int32_t thumb = 0;
    bool repaint = false;
};

// One reaction of a bar: barMin, barMax and barThumb are the bar's current
// values, position and origin the stored scroll position and the origin
// coordinate the bar moves (origin x for the horizontal bar, y for the vertical).
// thumbPosition is signed: a range may start below zero.
ScrollReaction ReactToScroll(int code, std::int32_t thumbPosition, std::int32_t barMin, std::int32_t barMax,
                             std::int32_t barThumb, std::int32_t& position, std::int32_t& origin);

// Window pixels one notch of the mouse wheel moves the view by, at any zoom.
constexpr std::int32_t WheelNotchPixels = 48;
// Wheel turns arrive in eighths of a degree, 120 to a notch; a fine wheel or
// a touchpad sends parts of one, which add up in remainder until a notch is whole.
int WheelNotches(int& remainder, int angleDelta);

// The wheel moves the view as a release of the bar's thumb notches' worth of
// drawing units away would (positive: down or right).
ScrollReaction ReactToWheel(int notches, float zoom, std::int32_t barMin, std::int32_t barMax, std::int32_t barThumb,
                            std::int32_t& position, std::int32_t& origin);

} // namespace tv

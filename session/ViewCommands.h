// The view commands over the run's state: the picture brought into view
// after it opens.
#pragma once

#include <cstdint>

namespace tv {

struct AppState;

// True when the picture's whole rectangle lies in the client area at the
// current zoom and origin (or there is no picture).
bool ImageShownWhole(const AppState& state);

// After a picture opens in the window: when it is not shown whole, the
// largest zoom not above the current one at which it fits the client area
// becomes the zoom choice (the smallest zoom when none fits), and the origin
// moves as little as it must to bring it in: an axis that does not hold the
// picture where it is gets it centred. The Drawing, the ImageOffset and the
// outline's coordinates are untouched. Returns true when the view changed.
bool FitImageInView(AppState& state);
// For an outline opened without a picture (a project with none beside it):
// FitDrawingInView over the whole client area. False for an empty Drawing.
bool FitOutlineInView(AppState& state);

// A rectangle of the client area, in window pixels.
struct ViewArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Shows the whole outline in area: the largest zoom of the zoom commands at
// which the outline's bounds fit there with a margin of a fortieth of the area
// on each side (the smallest zoom when none does) becomes the zoom choice,
// and the outline's middle goes to the area's middle. Nothing for an empty
// Drawing. The Drawing and the ImageOffset are untouched. With
// BelowSmallest, an outline the smallest zoom does not hold (a matched one,
// a million units long) gets a zoom of its own below it, at which it fits
// with that margin; the choice stays the smallest zoom, from which the zoom
// commands and the wheel go on.
enum class FitZoom { Commands, BelowSmallest };
void FitDrawingInView(AppState& state, ViewArea area, FitZoom zooms = FitZoom::Commands);

// The zoom command as the window carries it out: between the zooms of 0.5
// to 4 the origin stays, so the picture grows or shrinks around the
// window's top-left corner; a step to or from a smaller zoom (a page shown
// whole) keeps the drawing point at the client area's centre where it is,
// so the part looked at stays in view. False for an id that is not a zoom.
bool RunZoomCommand(AppState& state, int commandId);

} // namespace tv

// The automatic outline recognition: chains the black pixels of the picture as
// displayed into a Drawing, from the rightmost one onward.
#pragma once

#include "core/Drawing.h"
#include "state/AppState.h"
#include "paint/ImageRendering.h"

#include <array>
#include <functional>
#include <span>

namespace tv {

struct Messenger;
struct ViewTransform;

// The black pixels not yet placed, as drawing points in scan order (window
// rows top to bottom, columns left to right).
struct InkCandidates {
    std::array<DrawingPoint, MaxPoints> points{};
    int count = 0;
};

// The window pixels of one row that the scan has just painted white.
using InkEaten = std::function<void(std::int32_t row, std::span<const std::int32_t> columns)>;

// A candidate this far or farther from the last placed point is not placed.
constexpr double ChainGapLimit = 100.0;

// Replaces the Drawing by the chain through the candidates: the start is the
// greatest x, then the smallest y, the first such in list order; each next
// point is the nearest remaining candidate, on equal distances the later one
// in list order that lies above the last point (y greater) or in its column;
// the chain stops at the first step of ChainGapLimit or more.
void ChainInkCandidates(const InkCandidates& candidates, Drawing& drawing);

// The chaining alone: appends to a Drawing that holds at least one point the
// chain from its last point through the remaining candidates, under the same
// rules, until a step would reach the gap limit or the Drawing is full.
void ContinueChain(const InkCandidates& remaining, Drawing& drawing);

// The recognition over a rendering of (part of) the client area: scans rect
// row by row (window pixels outside the buffer are not ink), takes every
// exactly black pixel as a candidate and paints it white in the buffer, converts it with
// WindowToDrawing, and chains the candidates into the Drawing, which it
// replaces. More than MaxPoints black pixels: MsgTooManyPoints, the Drawing is
// left empty and no sound plays. Otherwise the exclamation sound ends it,
// also when there was no ink.
// eaten, when given, is told after each scanned row of the columns it has
// painted white there (also of the row cut short by the limit), so a window
// can show the outline being consumed; it changes nothing of the result.
void RecogniseFromPixels(Drawing& drawing, ClientPixels& displayed, const PaintedImageRect& rect,
                         const ViewTransform& view, const Messenger& messenger, const InkEaten& eaten = {});

// The recognition of the loaded picture as the last paint showed it: renders
// it with the paint's stretch at the client size and scans
// state.paintedImageRect. Without an image it does nothing at all. The origin,
// the zoom and the ImageOffset are untouched; no snapshot is recorded.
void RecogniseOutline(AppState& state, const Messenger& messenger, const InkEaten& eaten = {});

// Whether a chain ends far from where it began: by more than a twentieth of
// its extent (and more than 3 units). A one-pixel closed outline ends beside
// its start; a chain cut short by a gap (a line broken, rows a zoom drops)
// ends wherever the gap was. Also false for fewer than two points.
bool ChainIsOpen(const Drawing& drawing);

// How far, in drawing units rounded down, the last point lies from the first.
std::int64_t ChainEndGap(const Drawing& drawing);

struct RecognitionOutcome {
    bool notClosed = false; // the Drawing holds a chain that ChainIsOpen calls open
    std::int64_t endGap = 0;
};

// The recognition command. The caller sets the recognition cursor first;
// showImageAlone, when given, is called once RecognitionInProgress is set and
// must repaint the whole client area at once (the window then shows the
// picture alone). Afterwards the caller sets the drawing cursor back and
// requests a repaint; the flag is already cleared by then. The outcome says
// whether the outline found is not closed, for the front end to tell.
RecognitionOutcome RunRecognitionCommand(AppState& state, const Messenger& messenger,
                           const std::function<void()>& showImageAlone = {}, const InkEaten& eaten = {});

// The recognition command of the window: RunRecognitionCommand, then its
// chain of one point per pixel thinned out once with PruneCollinearPoints,
// as the first paint after it did when every paint pruned. The outcome is the
// chain's before the thinning (the thinning keeps both ends anyway).
RecognitionOutcome RunWindowRecognitionCommand(AppState& state, const Messenger& messenger,
                                               const std::function<void()>& showImageAlone = {},
                                               const InkEaten& eaten = {});

} // namespace tv

// The trace command: the run's picture traced at its full resolution into the Drawing, as one journalled change.
#pragma once

#include "core/Document.h"
#include "picture/trace/OutlineTracer.h"
#include "text/PictureTexts.h"

#include <memory>
#include <optional>

namespace tv {

struct AppState;
struct Messenger;

// The picture a trace reads: the one the picture command kept (with its
// bitmap or, cut not needed, without) or, for a one-bit bitmap opened by the
// bitmap open, made from it now and kept in the state. nullptr without
// either. May throw std::bad_alloc.
std::shared_ptr<const TracePicture> PictureToTrace(AppState& state);

// Where a traced point goes: the centre (c + 0.5, r + 0.5) of pixel (c, r)
// becomes the drawing point (offset.x + c, offset.y - r), the point at which
// the window shows that pixel at every zoom and which the recognition gives
// for it; a point between the centres is rounded half up.
DrawingPoint DrawingPointOf(PicturePoint point, ImageOffset offset);

// The trace's points as a Drawing (empty unless the trace is Ok).
Drawing DrawingOfTrace(const TracedOutline& traced, ImageOffset offset);

// The status-to-message rule of a trace, for every front end: the problem a
// failed trace shows, none for Ok and for Cancelled.
std::optional<TraceProblem> TraceProblemOf(TraceStatus status);

// Shows the message of a trace that changed nothing.
void ShowTraceProblem(const Messenger& messenger, TraceProblem problem, int count = 0);

// Why a trace changed nothing, and the number its message names (how many
// profiles, how many points fit); nullopt for Ok and Cancelled.
struct TraceRefusal {
    TraceProblem problem = TraceProblem::NotClosed;
    int count = 0;
};
std::optional<TraceRefusal> TraceRefusalOf(const TracedOutline& traced);

// Puts a finished trace into the Drawing. When it is Ok the Drawing becomes
// its points as one journalled change (the outline before it is recorded
// first, so that one Undo brings it back), the changes are marked unsaved
// and the scroll ranges refreshed; returns true. Otherwise the state is not
// touched, the problem is shown (nothing for a cancelled trace) and the
// result is false.
bool ApplyTrace(AppState& state, const Messenger& messenger, const TracedOutline& traced);

// The whole command without a window: the picture, the trace and
// ApplyTrace. Without an image, or when memory runs out, shows why and
// changes nothing.
bool RunTraceCommand(AppState& state, const Messenger& messenger, const TraceRequest& request,
                     const TraceProgress& progress = {});

} // namespace tv

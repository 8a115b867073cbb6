// Tracing the run's picture into the Drawing.
#include "session/TraceCommands.h"

#include "core/Numeric.h"
#include "history/Snapshots.h"
#include "picture/BitmapPicture.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/UserInterface.h"

#include <new>

namespace tv {

std::shared_ptr<const TracePicture> PictureToTrace(AppState& state)
{
    if (state.tracePicture)
        return state.tracePicture;
    if (!state.image)
        return nullptr;
    if (!state.tracePicture)
        state.tracePicture = std::make_shared<const TracePicture>(BitmapTracePicture(*state.image));
    return state.tracePicture;
}

DrawingPoint DrawingPointOf(PicturePoint point, ImageOffset offset)
{
    return {RoundHalfUp(static_cast<double>(offset.x) + point.x - 0.5),
            RoundHalfUp(static_cast<double>(offset.y) - (point.y - 0.5))};
}

Drawing DrawingOfTrace(const TracedOutline& traced, ImageOffset offset)
{
    Drawing drawing;
    if (traced.status != TraceStatus::Ok)
        return drawing;
    for (const PicturePoint& p : traced.points) {
        if (drawing.count == MaxPoints)
            break;
        drawing[drawing.count++] = DrawingPointOf(p, offset);
    }
    return drawing;
}

void ShowTraceProblem(const Messenger& messenger, TraceProblem problem)
{
    messenger.ui.ShowMessageBox(TraceProblemText(messenger.language, problem), ProgramName, MessageButtons::Ok,
                                MessageIcon::Exclamation);
}

bool ApplyTrace(AppState& state, const Messenger& messenger, const TracedOutline& traced)
{
    switch (traced.status) {
    case TraceStatus::Ok:
        break;
    case TraceStatus::Cancelled:
        return false;
    case TraceStatus::NoInk:
        ShowTraceProblem(messenger, TraceProblem::NoInk);
        return false;
    case TraceStatus::NotClosed:
    case TraceStatus::NotProfileShaped:
    case TraceStatus::TouchesEdge:
    case TraceStatus::SeveralProfiles:
    case TraceStatus::TooManyPoints:
        ShowTraceProblem(messenger, TraceProblem::NotClosed);
        return false;
    case TraceStatus::TooMuchWork:
        ShowTraceProblem(messenger, TraceProblem::TooMuchWork);
        return false;
    }
    // An Ok trace holds the requested count, at most MaxPoints; an empty or
    // oversized one would be a fragment, never written as a profile.
    if (traced.points.empty() || traced.points.size() > static_cast<std::size_t>(MaxPoints)) {
        ShowTraceProblem(messenger, TraceProblem::NotClosed);
        return false;
    }
    // Undo reloads the snapshot before the latest: the outline as it was
    // goes into the journal first (an empty one writes no file, as for every
    // journalled change, and Undo then leaves the trace in place).
    RecordSnapshot(state.doc, messenger);
    state.doc.drawing = DrawingOfTrace(traced, state.doc.imageOffset);
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = true;
    state.scrollRanges = UpdateScrollRanges(state.doc.drawing, state.doc.view, state.choices, state.client.width,
                                            state.client.height);
    return true;
}

bool RunTraceCommand(AppState& state, const Messenger& messenger, const TraceRequest& request,
                     const TraceProgress& progress)
{
    std::shared_ptr<const TracePicture> picture;
    try {
        picture = PictureToTrace(state);
    } catch (const std::bad_alloc&) {
        ShowTraceProblem(messenger, TraceProblem::TooMuchWork);
        return false;
    }
    if (!picture) {
        ShowTraceProblem(messenger, TraceProblem::NoPicture);
        return false;
    }
    return ApplyTrace(state, messenger, TraceOutline(*picture, request, progress));
}

} // namespace tv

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

// A kept trace picture wins over the image, so repeated traces share one object and the conversion
// runs only when none is kept. If the conversion throws, nothing has been stored and the next call
// tries again.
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
    // With offset (10, 20), the centre (3.5, 4.5) of pixel (3, 4) gives x = 10 + 3.5 - 0.5 = 13
    // and y = 20 - (4.5 - 0.5) = 16. The y term is subtracted because picture rows run down while
    // drawing y runs up.
    return {RoundHalfUp(static_cast<double>(offset.x) + point.x - 0.5),
            RoundHalfUp(static_cast<double>(offset.y) - (point.y - 0.5))};
}

Drawing DrawingOfTrace(const TracedOutline& traced, ImageOffset offset)
{
    Drawing drawing;
    if (traced.status != TraceStatus::Ok)
        return drawing;
    for (const PicturePoint& p : traced.points) {
        // Writing past MaxPoints would leave the Drawing's storage, so further points are dropped
        // here; ApplyTrace refuses such a trace before it gets this far.
        if (drawing.count == MaxPoints)
            break;
        drawing[drawing.count++] = DrawingPointOf(p, offset);
    }
    return drawing;
}

std::optional<TraceProblem> TraceProblemOf(TraceStatus status)
{
    switch (status) {
    case TraceStatus::Ok:
    case TraceStatus::Cancelled: return std::nullopt;
    case TraceStatus::NoInk: return TraceProblem::NoInk;
    case TraceStatus::TooMuchWork: return TraceProblem::TooMuchWork;
    case TraceStatus::NotClosed: return TraceProblem::NotClosed;
    case TraceStatus::NotProfileShaped: return TraceProblem::NotProfileShaped;
    case TraceStatus::TouchesEdge: return TraceProblem::TouchesEdge;
    case TraceStatus::SeveralProfiles: return TraceProblem::SeveralProfiles;
    case TraceStatus::TooManyPoints: return TraceProblem::TooManyPoints;
    case TraceStatus::ProfilesTouch: return TraceProblem::ProfilesTouch;
    case TraceStatus::LineAlongOutline: return TraceProblem::LineAlongOutline;
    }
    // Reached only for a value outside the enumerators listed above. It still yields a problem, so
    // an unknown status is never taken for success.
    return TraceProblem::NotClosed;
}

void ShowTraceProblem(const Messenger& messenger, TraceProblem problem, int count)
{
    messenger.ui.ShowMessageBox(TraceProblemText(messenger.language, problem, count), ProgramName,
                                MessageButtons::Ok, MessageIcon::Exclamation);
}

std::optional<TraceRefusal> TraceRefusalOf(const TracedOutline& traced)
{
    const std::optional<TraceProblem> problem = TraceProblemOf(traced.status);
    if (!problem)
        return std::nullopt;
    // Only two problems carry a number: the profiles found, or the largest point count that fits.
    // For the others it stays 0.
    int count = 0;
    if (*problem == TraceProblem::SeveralProfiles)
        count = traced.profilesFound;
    else if (*problem == TraceProblem::TooManyPoints)
        count = traced.maxPointCount;
    return TraceRefusal{*problem, count};
}

bool ApplyTrace(AppState& state, const Messenger& messenger, const TracedOutline& traced)
{
    if (traced.status != TraceStatus::Ok) {
        // A cancelled trace has no refusal, so it ends here with false and no message.
        // CommitTracePreview relies on this branch to report a failed trace without changing the
        // state.
        if (const std::optional<TraceRefusal> refusal = TraceRefusalOf(traced))
            ShowTraceProblem(messenger, refusal->problem, refusal->count);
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
    // The second snapshot records the new outline, so that the one before it in the journal is the
    // outline Undo has to reload.
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = true;
    // Must follow the assignment of the new Drawing, since the ranges are worked out from its
    // points.
    state.scrollRanges = UpdateScrollRanges(state.doc.drawing, state.doc.view, state.choices, state.client.width,
                                            state.client.height);
    return true;
}

bool RunTraceCommand(AppState& state, const Messenger& messenger, const TraceRequest& request,
                     const TraceProgress& progress)
{
    std::shared_ptr<const TracePicture> picture;
    // Making the trace picture from the image can run out of memory. That is reported as
    // TooMuchWork, before the Drawing or the journal is touched.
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

// The trace as a window runs it: begin, preview, commit, abort.
#include "session/TracePreview.h"

#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "session/TraceCommands.h"
#include "state/AppState.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace tv {
namespace {

bool SameDrawing(const Drawing& a, const Drawing& b)
{
    // The counts are compared first because this form of std::equal does not check the length of
    // the second range.
    return a.count == b.count && std::equal(a.begin(), a.end(), b.begin());
}

// Takes the state as it is now for the preview's own work. Each function here that changes the
// outline or image for a preview calls it last; without that, TracePreviewUntouched would take the
// preview's own change for a foreign one, and showing, committing and aborting would all refuse.
void LeaveShown(const AppState& state, TracePreview& preview)
{
    preview.shown = state.doc.drawing;
    preview.shownGeneration = state.imageGeneration;
}

} // namespace

bool SameCurveKey(const CurveKey& a, const CurveKey& b)
{
    if (a.threshold != b.threshold || a.pick.has_value() != b.pick.has_value())
        return false;
    // Both keys have a pick here or neither has. Coordinates are compared exactly, so even a tiny
    // move of the pick counts as another key and needs a new search.
    return !a.pick || (a.pick->x == b.pick->x && a.pick->y == b.pick->y);
}

std::shared_ptr<const TracePicture> PictureAtThreshold(const std::shared_ptr<const TracePicture>& base, int threshold)
{
    // A one-bit page has two levels: every threshold below white cuts it alike.
    if (!base || base->threshold == threshold || base->bits.width > 0)
        return base;
    // The shared base is left as it is, since other holders may still be reading it; the new
    // picture gets its own copy of the grey.
    return std::make_shared<const TracePicture>(TracePicture{base->grey, threshold});
}

// Touches neither AppState nor TracePreview, so it can run apart from them; the caller stores the
// result in the preview's found. The base must not be null, because the picture is dereferenced
// for the finder.
FoundCurve FindCurveFor(const std::shared_ptr<const TracePicture>& base, const CurveKey& key,
                        const TraceProgress& progress, const CurveFinder& finder)
{
    FoundCurve found;
    // Set before anything can fail, so a failed result also names its key. Once stored,
    // CurveNeeded then sees the key as answered and does not ask for the same failing search
    // again.
    found.key = key;
    try {
        found.picture = PictureAtThreshold(base, key.threshold);
        CurveRequest request;
        request.pick = key.pick;
        found.curve = finder(*found.picture, request, progress);
    } catch (const std::bad_alloc&) { // the copy at another threshold
        found.curve = TracedCurve{};
        found.curve.status = TraceStatus::TooMuchWork;
    } catch (const std::length_error&) {
        found.curve = TracedCurve{};
        found.curve.status = TraceStatus::TooMuchWork;
    }
    return found;
}

std::optional<TracePreview> BeginTracePreview(AppState& state, const Messenger& messenger)
{
    std::shared_ptr<const TracePicture> picture;
    try {
        picture = PictureToTrace(state);
    } catch (const std::bad_alloc&) {
        ShowTraceProblem(messenger, TraceProblem::TooMuchWork);
        return std::nullopt;
    }
    if (!picture) {
        ShowTraceProblem(messenger, TraceProblem::NoPicture);
        return std::nullopt;
    }
    TracePreview preview;
    preview.picture = std::move(picture);
    // Starting at the picture's own threshold means that no cut is shown yet and imageBefore stays
    // empty.
    preview.threshold = preview.picture->threshold;
    preview.before = state.doc.drawing;
    preview.viewBefore = state.doc.view;
    preview.choicesBefore = state.choices;
    LeaveShown(state, preview);
    return preview;
}

bool TracePreviewUntouched(const AppState& state, const TracePreview& preview)
{
    // The view and the zoom choices are left out on purpose of this test: scrolling or zooming
    // during a trace does not count as a foreign change, and AbortTracePreview puts both back
    // anyway.
    return state.imageGeneration == preview.shownGeneration && SameDrawing(state.doc.drawing, preview.shown);
}

CurveKey CurveKeyOf(const TracePreview& preview, const CurveRequest& request)
{
    return {preview.threshold, request.pick};
}

bool CurveNeeded(const TracePreview& preview, const CurveRequest& request)
{
    // Only the threshold and the pick matter. Another count or spacing needs no new search, as
    // StationsOnCurve places the points on the same curve. A curve that was found with a failure
    // status counts as found too.
    return !preview.found || !SameCurveKey(preview.found->key, CurveKeyOf(preview, request));
}

bool ShowThresholdCut(AppState& state, TracePreview& preview, int threshold)
{
    if (threshold == preview.threshold)
        return true;
    if (!TracePreviewUntouched(state, preview) || !state.image)
        return false;
    try {
        // Back at the picture's own threshold, or for a one-bit page, the original image is shown.
        // With 127 as the own threshold, going to 90 stores the original and shows a cut, going to
        // 60 shows a new cut, and going to 127 moves the original back and empties imageBefore.
        if (threshold == preview.picture->threshold || preview.picture->bits.width > 0) {
            if (preview.imageBefore)
                state.image = std::move(*std::exchange(preview.imageBefore, std::nullopt));
        } else {
            // The cut is made before anything is moved, so running out of memory here leaves the
            // image and the preview unchanged. It comes from the grey, not from the cut on screen,
            // so successive cuts do not build on each other.
            ImageDib cut = MakeBlackAndWhiteDib(ThresholdGrey(preview.picture->grey, threshold));
            // Only the first cut stores the image. Doing it again would replace the original with
            // an earlier cut.
            if (!preview.imageBefore)
                preview.imageBefore = std::move(*state.image);
            state.image = std::move(cut);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    preview.threshold = threshold;
    ImageChanged(state);
    // Comes after ImageChanged, so that the generation remembered is the one the state has once
    // the change is complete.
    LeaveShown(state, preview);
    return true;
}

std::optional<ShownTrace> ShowTracePreview(AppState& state, TracePreview& preview, const TraceRequest& request)
{
    if (!TracePreviewUntouched(state, preview) || CurveNeeded(preview, request.curve))
        return std::nullopt;
    const TracedCurve& curve = preview.found->curve;
    const TracedOutline stations = StationsOnCurve(curve, request);
    ShownTrace shown;
    shown.status = stations.status;
    shown.profilesFound = curve.profilesFound;
    if (const std::optional<TraceRefusal> refusal = TraceRefusalOf(stations)) {
        shown.problem = refusal->problem;
        shown.problemCount = refusal->count;
    }
    // A failed trace shows the outline from before, not the last good preview, so stale points
    // never stand beside a problem message.
    state.doc.drawing = stations.status == TraceStatus::Ok ? DrawingOfTrace(stations, state.doc.imageOffset)
                                                           : preview.before;
    shown.pointCount = stations.status == TraceStatus::Ok ? state.doc.drawing.count : 0;
    LeaveShown(state, preview);
    return shown;
}

bool CommitTracePreview(AppState& state, const Messenger& messenger, TracePreview& preview,
                        const TraceRequest& request)
{
    if (!TracePreviewUntouched(state, preview) || CurveNeeded(preview, request.curve))
        return false;
    const TracedOutline stations = StationsOnCurve(preview.found->curve, request);
    if (stations.status != TraceStatus::Ok) {
        // Everything is put back before the message box opens, so the user reads the problem with
        // the original outline and picture in place.
        AbortTracePreview(state, preview);
        ApplyTrace(state, messenger, stations); // only tells why
        return false;
    }
    // The outline from before goes into the journal first, so that one Undo
    // brings it back.
    state.doc.drawing = preview.before;
    // An image set aside means that a cut at another threshold is showing. CurveNeeded was false,
    // so the found curve's picture has that same threshold and can become the run's. Dropping
    // imageBefore then leaves the cut as the image.
    if (preview.imageBefore) {
        state.tracePicture = preview.found->picture;
        preview.imageBefore.reset();
    }
    return ApplyTrace(state, messenger, stations);
}

bool AbortTracePreview(AppState& state, TracePreview& preview)
{
    if (!TracePreviewUntouched(state, preview))
        return false;
    state.doc.drawing = preview.before;
    state.doc.view = preview.viewBefore;
    state.choices = preview.choicesBefore;
    if (preview.imageBefore) {
        state.image = std::move(*std::exchange(preview.imageBefore, std::nullopt));
        ImageChanged(state);
    }
    // The threshold goes back with the image, so the two still agree. The found curve is kept and
    // serves again if its key is asked for.
    preview.threshold = preview.picture->threshold;
    LeaveShown(state, preview);
    return true;
}

PicturePoint PicturePointAt(const AppState& state, WindowPoint at)
{
    // The inverse of DrawingPointOf, before any rounding.
    const ViewTransform& view = state.doc.view;
    // With zoom 2, origin (5, 30) and offset (10, 20), window point (36, 28) gives x = 18 - 5 = 13
    // and y = 30 - 14 = 16, then picture point (3.5, 4.5), the centre of pixel (3, 4). Dividing as
    // double keeps the part of a pixel; the zoom must not be 0.
    const double x = at.x / static_cast<double>(view.zoom) - view.originX;
    const double y = view.originY - at.y / static_cast<double>(view.zoom);
    return {x - state.doc.imageOffset.x + 0.5, state.doc.imageOffset.y - y + 0.5};
}

} // namespace tv

// The trace as a window runs it: the state remembered when it begins, previews shown in place of the outline,
// then one journalled change or everything put back.
#pragma once

#include "core/Document.h"
#include "core/ViewTransform.h"
#include "files/ImageDib.h"
#include "picture/trace/OutlineTracer.h"
#include "text/PictureTexts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tv {

struct AppState;
struct Messenger;

// What a curve is found for: the cut's threshold and the point picked.
struct CurveKey {
    int threshold = 127;
    std::optional<PicturePoint> pick;
};
bool SameCurveKey(const CurveKey& a, const CurveKey& b);

// A curve found on the picture at key.threshold (picture is the one it was
// found on, kept so that OK can make it the run's).
struct FoundCurve {
    TracedCurve curve;
    CurveKey key;
    std::shared_ptr<const TracePicture> picture;
};

// The picture at another threshold: base itself when it is the same, else a
// copy of its grey (may throw std::bad_alloc). Safe on any thread.
std::shared_ptr<const TracePicture> PictureAtThreshold(const std::shared_ptr<const TracePicture>& base, int threshold);

// The slow part for one key, on any thread: never throws (an allocation
// failure is TooMuchWork). finder stands in for FindOutlineCurve.
using CurveFinder = std::function<TracedCurve(const TracePicture&, const CurveRequest&, const TraceProgress&)>;
FoundCurve FindCurveFor(const std::shared_ptr<const TracePicture>& base, const CurveKey& key,
                        const TraceProgress& progress, const CurveFinder& finder = FindOutlineCurve);

// One trace from its beginning to OK or Cancel.
struct TracePreview {
    std::shared_ptr<const TracePicture> picture; // the run's picture when it began
    Drawing before;
    ViewTransform viewBefore;
    ViewChoices choicesBefore;
    std::optional<ImageDib> imageBefore; // while a cut at another threshold is shown
    std::optional<FoundCurve> found;     // the latest curve found
    int threshold = 127;                 // the one the user asks for now
    // What this preview left in the state: anything else there means
    // something else changed it, and then nothing is put back over it.
    Drawing shown;
    std::uint64_t shownGeneration = 0;
};

// Begins a trace: remembers the outline, the view and the picture. Without
// a picture, or when memory runs short, shows why and returns nullopt.
std::optional<TracePreview> BeginTracePreview(AppState& state, const Messenger& messenger);

// Whether the state is still as the preview left it.
bool TracePreviewUntouched(const AppState& state, const TracePreview& preview);

// The key the request asks for at the preview's threshold.
CurveKey CurveKeyOf(const TracePreview& preview, const CurveRequest& request);
// Whether the curve for that key is still to be found.
bool CurveNeeded(const TracePreview& preview, const CurveRequest& request);

// Shows the picture cut at threshold behind the dialog (the picture as it
// was at its own threshold); the next curve is found at it. False, with
// nothing changed, when memory runs short or the state was changed.
bool ShowThresholdCut(AppState& state, TracePreview& preview, int threshold);

// What a preview shows besides the points.
struct ShownTrace {
    TraceStatus status = TraceStatus::NoInk;
    int pointCount = 0;    // in the Drawing, when Ok
    int profilesFound = 0; // with SeveralProfiles
    std::optional<TraceProblem> problem;
    int problemCount = 0; // the number the problem's message names
};

// Shows the stations of the curve found for request (which CurveNeeded says
// is there) in place of the outline: the traced points when Ok, the outline
// from before otherwise. Nothing is journalled. nullopt, with nothing
// changed, when the state is not as the preview left it.
std::optional<ShownTrace> ShowTracePreview(AppState& state, TracePreview& preview, const TraceRequest& request);

// OK: the stations of request (the count and spacing as they stand, even
// when no preview of them was shown) become the outline as one journalled
// change through ApplyTrace, the cut shown at another threshold becomes the
// run's picture and threshold; a failed trace shows its problem and puts
// everything back. False when nothing was applied. The curve must be there.
bool CommitTracePreview(AppState& state, const Messenger& messenger, TracePreview& preview,
                        const TraceRequest& request);

// Cancel: puts back the outline, the picture and the view as they were when
// the trace began, only when nothing else has changed the state since;
// returns whether it did.
bool AbortTracePreview(AppState& state, TracePreview& preview);

// The picture pixel under a window point (sub-pixel), for a pick.
PicturePoint PicturePointAt(const AppState& state, WindowPoint at);

} // namespace tv

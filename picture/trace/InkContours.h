// The boundaries between ink and paper of a grey picture or of a one-bit page,
// as closed sub-pixel loops (marching squares).
#pragma once

#include "core/PackedInkPage.h"
#include "picture/GreyImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

struct TracePicture;

// A page of that size with no ink (may throw std::bad_alloc).
PackedInkPage BlankPackedPage(std::int32_t width, std::int32_t height);

// The ink of a grey picture (at or below threshold) as a packed page.
PackedInkPage PackedPageOf(const GreyImage& grey, int threshold);

// A point of a boundary, in picture pixels ((0.5, 0.5) is the top-left
// pixel's centre).
struct ContourPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct InkLoop {
    std::vector<ContourPoint> points; // closed: the last joins the first
    double area = 0.0;                // positive for an ink island's outside, negative for a hole
    double perimeter = 0.0;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    // A hole: the index, among the same InkContours' loops, of the outside of
    // the ink island round it (found during the scan); -1 for an outside, and
    // for a hole whose island's outside was too short to keep.
    std::int32_t owner = -1;
};

enum class ContourStatus {
    Ok,
    TooMuchWork, // the loops' points would exceed the bound
    Cancelled,
};

struct InkContours {
    ContourStatus status = ContourStatus::Ok;
    bool anyInk = false;
    std::vector<InkLoop> loops; // only loops of at least minCrossings points
};

// Every boundary between ink (grey at or below threshold, 8-connected) and
// paper (4-connected; outside the picture is paper), each point where the
// grey crosses threshold + 0.5 on the segment between two pixel centres,
// interpolated linearly. Loops of fewer than minCrossings points (specks,
// grain, small holes) are counted as ink but not kept. At most maxPoints
// points are kept in all, checked while each loop is followed; beyond,
// TooMuchWork and no loops. progress is asked with the share done at least
// every few milliseconds of work, inside a long loop too; false cancels.
InkContours TraceInkContours(const GreyImage& grey, int threshold, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress);

// The same on a one-bit page, read as the grey 0 for ink and 255 for paper
// cut at 127 reads (crossings halfway between centres), without that grey.
InkContours TraceInkContours(const PackedInkPage& page, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress);

// The one the picture holds: its packed page, or its grey and threshold.
InkContours TraceInkContours(const TracePicture& picture, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress);

// Whether the point lies inside the closed polygon (even-odd rule).
bool LoopContains(const InkLoop& loop, float x, float y);

} // namespace tv

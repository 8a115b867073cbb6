// The boundaries between ink and paper of a grey picture, as closed sub-pixel loops (marching squares).
#pragma once

#include "picture/GreyImage.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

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
// points are kept in all; beyond, TooMuchWork and no loops. progress is asked
// now and then with the share done; false cancels.
InkContours TraceInkContours(const GreyImage& grey, int threshold, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress);

// Whether the point lies inside the closed polygon (even-odd rule).
bool LoopContains(const InkLoop& loop, float x, float y);

} // namespace tv

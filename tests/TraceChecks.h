// Checks of a traced outline against the true curve it was drawn from,
// shared by the engine's tracer tests and the Qt picture tests.
#pragma once

#include "picture/trace/OutlineTracer.h"
#include "tests/ProfileCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>
#include <utility>
#include <vector>

namespace tv::test {

struct Figures {
    double max = 0;
    double rms = 0;
};

// Whole, closed, in order from the trailing edge over the upper surface and
// back along the lower one, no hop between the surfaces, at distinct pixel
// centres, cosine-spaced; returns the distances to the true curve.
inline Figures ExpectWholeOutline(const TracedOutline& r, const TrueCurve& truth, int count, double chord, double limit)
{
    Figures f;
    EXPECT_EQ(r.status, TraceStatus::Ok);
    EXPECT_EQ(static_cast<int>(r.points.size()), count);
    if (r.status != TraceStatus::Ok || r.points.size() != static_cast<std::size_t>(count))
        return f;
    const std::size_t n = r.points.size();
    const std::size_t le = static_cast<std::size_t>(r.leadingEdgeIndex);
    EXPECT_EQ(le, n / 2);

    double sum2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = truth.Distance(r.points[i].x, r.points[i].y);
        f.max = std::max(f.max, d);
        sum2 += d * d;
        EXPECT_DOUBLE_EQ(r.points[i].x - 0.5, std::floor(r.points[i].x)) << i;
        EXPECT_DOUBLE_EQ(r.points[i].y - 0.5, std::floor(r.points[i].y)) << i;
        const PicturePoint& next = r.points[(i + 1) % n];
        EXPECT_FALSE(r.points[i].x == next.x && r.points[i].y == next.y) << "points " << i << " and next equal";
    }
    f.rms = std::sqrt(sum2 / static_cast<double>(n));

    // Each point on its own surface (a hop between the surfaces near the
    // tail would put an upper point on the lower surface), each a step on
    // from the one before, the surfaces covered end to end.
    const auto near = [](PicturePoint p, Vec q) { return std::hypot(p.x - q.x, p.y - q.y); };
    double previous = 0, worstBack = 0, widest = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // Round the nose, which side the farthest point from the tail
        // falls on is a matter of a pixel's noise.
        const bool nose = near(r.points[i], truth.LeadingEdge()) < 0.02 * chord;
        double arc = truth.LeadingArc();
        const double d = nose     ? truth.Distance(r.points[i].x, r.points[i].y, &arc)
                         : i < le ? truth.UpperDistance(r.points[i].x, r.points[i].y, &arc)
                                  : truth.LowerDistance(r.points[i].x, r.points[i].y, &arc);
        if (!nose && i > le && arc < truth.LeadingArc())
            arc += truth.Perimeter(); // the tail's very point, on the lower side
        EXPECT_LE(d, limit) << "point " << i << (i < le ? " off the upper surface" : " off the lower surface");
        worstBack = std::min(worstBack, arc - previous);
        widest = std::max(widest, arc - previous);
        previous = arc;
    }
    widest = std::max(widest, truth.Perimeter() - previous);
    EXPECT_GT(worstBack, -1.0);
    EXPECT_LT(widest, truth.Perimeter() / 6);
    // A photo's blur wipes out the last pixels of a sharp filled tail.
    EXPECT_LT(near(r.points[0], truth.TrailingEdge()), 3 + 0.015 * chord);
    EXPECT_LT(near(r.points[le], truth.LeadingEdge()), 3 + 0.01 * chord);

    // Closer at both edges of each surface than in its middle.
    const auto step = [&](std::size_t i) { return near(r.points[i], {r.points[(i + 1) % n].x, r.points[(i + 1) % n].y}); };
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, le}, std::pair<std::size_t, std::size_t>{le, n}}) {
        const std::size_t m = to - from;
        const double edges = (step(from) + step(from + 1) + step(from + 2) + step(to - 3) + step(to - 2) + step(to - 1)) / 6;
        double middle = 0;
        for (std::size_t i = from + m / 3; i < from + 2 * m / 3; ++i)
            middle += step(i);
        middle /= static_cast<double>(from + 2 * m / 3 - (from + m / 3));
        EXPECT_LT(edges, 0.6 * middle) << "surface from point " << from;
    }
    return f;
}

// The largest and the RMS distance of points to the true curve.
inline Figures DistancesTo(const std::vector<PicturePoint>& points, const TrueCurve& truth)
{
    Figures f;
    double sum2 = 0;
    for (const PicturePoint& p : points) {
        const double d = truth.Distance(p.x, p.y);
        f.max = std::max(f.max, d);
        sum2 += d * d;
    }
    f.rms = points.empty() ? 0.0 : std::sqrt(sum2 / static_cast<double>(points.size()));
    return f;
}

// A refusal with no points, or the whole outline within limit px of the
// true curve at DefaultTracePoints; prints the figures either way.
inline void ExpectRightOrRefused(const TracedOutline& r, const TrueCurve& truth, double chord, const std::string& what,
                                 double limit = 1.5)
{
    if (r.status != TraceStatus::Ok) {
        std::printf("[ figures  ] %s: refused (%d)\n", what.c_str(), static_cast<int>(r.status));
        EXPECT_TRUE(r.points.empty());
        return;
    }
    const Figures f = ExpectWholeOutline(r, truth, DefaultTracePoints, chord, limit);
    EXPECT_LE(f.max, limit);
    std::printf("[ figures  ] %s: max %.3f px, rms %.3f px\n", what.c_str(), f.max, f.rms);
}

} // namespace tv::test

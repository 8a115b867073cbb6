// A filled shape's sharp tail carried out to where its surfaces meet.
#include "picture/trace/FilledTail.h"

#include "picture/trace/TraceTuning.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace tv {
namespace {

// A point in the chord's frame: along it from the nose, and across it.
struct Frame {
    CurvePoint nose;
    double ux = 1, uy = 0;
    double Along(const CurvePoint& p) const { return (p.x - nose.x) * ux + (p.y - nose.y) * uy; }
    double Across(const CurvePoint& p) const { return -(p.x - nose.x) * uy + (p.y - nose.y) * ux; }
    CurvePoint At(double s, double y) const { return {nose.x + s * ux - y * uy, nose.y + s * uy + y * ux}; }
};

// One surface from the tail toward the nose: the loop's indices and their
// distances along the chord, decreasing.
struct Surface {
    std::vector<std::size_t> index;
    std::vector<double> along, across;

    // Across at s, straight between the two points round it; false past its ends.
    bool AcrossAt(double s, double& y) const
    {
        if (along.size() < 2 || s > along.front() || s < along.back())
            return false;
        const auto it = std::lower_bound(along.begin(), along.end(), s, std::greater<double>());
        const std::size_t k = static_cast<std::size_t>(it - along.begin());
        if (k == 0) {
            y = across.front();
            return true;
        }
        const double w = (along[k - 1] - s) / std::max(1e-9, along[k - 1] - along[k]);
        y = across[k - 1] + w * (across[k] - across[k - 1]);
        return true;
    }
};

Surface Walk(const std::vector<CurvePoint>& loop, std::size_t tail, int direction, const Frame& frame, double depth)
{
    const std::size_t n = loop.size();
    Surface side;
    double last = frame.Along(loop[tail]);
    for (std::size_t k = 1; k < n / 2; ++k) {
        const std::size_t i = (tail + n + static_cast<std::size_t>(direction) * k) % n;
        const double s = frame.Along(loop[i]);
        if (s >= last)
            break; // the surface turns back: no taper past here
        side.index.push_back(i);
        side.along.push_back(s);
        side.across.push_back(frame.Across(loop[i]));
        last = s;
        if (s < frame.Along(loop[tail]) - depth)
            break;
    }
    return side;
}

// Least squares a + b d through (d, v), and the RMS of what strays from it.
struct Fit {
    double a = 0, b = 0, rms = 0;
    double operator()(double d) const { return a + b * d; }
};

Fit FitLine(const std::vector<double>& d, const std::vector<double>& v)
{
    const double m = static_cast<double>(d.size());
    double sd = 0, sdd = 0, sv = 0, sdv = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        sd += d[i];
        sdd += d[i] * d[i];
        sv += v[i];
        sdv += d[i] * v[i];
    }
    Fit f;
    const double det = m * sdd - sd * sd;
    if (m < 2 || std::abs(det) < 1e-12)
        return f;
    f.a = (sv * sdd - sd * sdv) / det;
    f.b = (m * sdv - sd * sv) / det;
    double sum2 = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        sum2 += (f(d[i]) - v[i]) * (f(d[i]) - v[i]);
    f.rms = std::sqrt(sum2 / m);
    return f;
}

} // namespace

std::vector<CurvePoint> ExtendFilledTail(const std::vector<CurvePoint>& loop, double step)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    const std::size_t n = loop.size();
    if (n < 64)
        return loop;
    double cx = 0, cy = 0;
    for (const CurvePoint& p : loop) {
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    // A profile's tail lies farther from its middle than its nose does.
    const std::size_t far = FarthestPoint(loop, cx, cy);
    const std::size_t noseIndex = FarthestPoint(loop, loop[far].x, loop[far].y);
    const std::size_t tail = FarthestPoint(loop, loop[noseIndex].x, loop[noseIndex].y);
    Frame frame;
    frame.nose = loop[noseIndex];
    const double chord = std::hypot(loop[tail].x - frame.nose.x, loop[tail].y - frame.nose.y);
    if (chord <= 0)
        return loop;
    frame.ux = (loop[tail].x - frame.nose.x) / chord;
    frame.uy = (loop[tail].y - frame.nose.y) / chord;

    const double window = std::max(tuning.tailWindowPixels, tuning.tailWindowChord * chord);
    const double end = frame.Along(loop[tail]);
    const Surface forward = Walk(loop, tail, 1, frame, 2 * window + tuning.tailThickPixels);
    const Surface backward = Walk(loop, tail, -1, frame, 2 * window + tuning.tailThickPixels);

    // The thickness and the camber every step back from the end.
    std::vector<double> along, thickness, camber;
    for (double s = end - step; s > end - 2 * window - tuning.tailThickPixels; s -= step) {
        double ya = 0, yb = 0;
        if (!forward.AcrossAt(s, ya) || !backward.AcrossAt(s, yb))
            break;
        along.push_back(s);
        thickness.push_back(std::abs(ya - yb));
        camber.push_back((ya + yb) / 2);
    }
    // A stretch from the first depth of thin back to thick, at most a
    // window long, fitted with straight lines; meet is where its taper
    // reaches nothing, ahead of its thin end.
    struct Stretch {
        std::size_t first = 0;
        double s1 = 0, meet = -1;
        Fit taper, mean;
        bool ok = false;
    };
    const auto fitStretch = [&](double thin, double thick) {
        Stretch r;
        while (r.first < along.size() && thickness[r.first] < thin)
            ++r.first;
        std::size_t last = r.first;
        while (last < along.size() && thickness[last] < thick && along[r.first] - along[last] < window)
            ++last;
        if (r.first >= along.size() || last >= along.size() || along[r.first] - along[last] < tuning.tailWindowPixels)
            return r;
        r.s1 = along[r.first];
        std::vector<double> d, t, c;
        for (std::size_t k = r.first; k <= last; ++k) {
            d.push_back(along[k] - r.s1);
            t.push_back(thickness[k]);
            c.push_back(camber[k]);
        }
        r.taper = FitLine(d, t);
        r.mean = FitLine(d, c);
        if (r.taper.b >= 0 || r.taper.rms > tuning.tailFitPixels)
            return r;
        r.meet = -r.taper.a / r.taper.b;
        r.ok = r.meet > 0;
        return r;
    };
    // A pixel from the end: a blunt tail is still thick there; where the
    // taper's line is much thicker there than the outline, the surfaces
    // already close round (a small blunt tail, a rounded end); and where
    // the outline is thicker there than the well-resolved taper gives, its
    // end is cut, not faded.
    const std::size_t oneBack = static_cast<std::size_t>(std::lround(1.0 / step)) - 1;
    const auto faded = [&](const Stretch& r) {
        if (oneBack >= r.first)
            return false;
        const double outline = thickness[oneBack], line = r.taper(along[oneBack] - r.s1);
        return outline <= tuning.tailBluntPixels && outline >= tuning.tailFadeShare * line &&
               outline <= line + tuning.tailCutPixels;
    };
    const double bound = tuning.tailExtendPixels + tuning.tailExtendChord * chord;
    const auto reach = [&](const Stretch& r) { return r.ok ? r.s1 + r.meet - end : 0.0; };
    // The well-resolved stretch, carried out when it reaches past the end by
    // no more than a wedge's fade can hide.
    const Stretch use = fitStretch(tuning.tailThinPixels, tuning.tailThickPixels);
    // The sliver lost is thinner than the blur: the taper's line where the
    // outline ends no thicker than that.
    if (reach(use) < step || reach(use) > bound || -use.taper.b * reach(use) > tuning.tailLostPixels ||
        !faded(use))
        return loop;
    const double s1 = use.s1, meet = use.meet;
    const Fit& taper = use.taper;
    const Fit& mean = use.mean;

    // Each surface carried from the stretch's thin end to the meeting point
    // along the camber and half the taper, its own offset from them at the
    // stretch fading out on the way.
    double ya = 0, yb = 0;
    forward.AcrossAt(s1, ya);
    backward.AcrossAt(s1, yb);
    const double sign = ya > yb ? 1.0 : -1.0;
    const double offsetA = ya - (mean(0) + sign * taper(0) / 2), offsetB = yb - (mean(0) - sign * taper(0) / 2);
    const auto surfaceAt = [&](double x, double side, double offset) {
        const double fade = 1.0 - x / meet;
        return frame.At(s1 + x, mean(x) + side * std::max(0.0, taper(x)) / 2 + offset * fade);
    };
    // The loop's points behind the stretch on each side.
    std::size_t keepA = 0, keepB = 0;
    while (keepA < forward.along.size() && forward.along[keepA] >= s1)
        ++keepA;
    while (keepB < backward.along.size() && backward.along[keepB] >= s1)
        ++keepB;
    if (keepA >= forward.along.size() || keepB >= backward.along.size())
        return loop;
    std::vector<CurvePoint> out;
    out.reserve(n + static_cast<std::size_t>(4 * meet / step) + 8);
    // From the forward surface's kept point round the nose to the backward
    // surface's, then out to the tail and back.
    for (std::size_t i = forward.index[keepA];; i = (i + 1) % n) {
        out.push_back(loop[i]);
        if (i == backward.index[keepB])
            break;
    }
    const std::size_t steps = std::max<std::size_t>(2, static_cast<std::size_t>(std::ceil(meet / step)));
    for (std::size_t k = 0; k < steps; ++k)
        out.push_back(surfaceAt(meet * static_cast<double>(k) / static_cast<double>(steps), -sign, offsetB));
    out.push_back(frame.At(s1 + meet, mean(meet)));
    for (std::size_t k = steps - 1; k > 0; --k)
        out.push_back(surfaceAt(meet * static_cast<double>(k) / static_cast<double>(steps), sign, offsetA));
    return ResampleLoop(out, step);
}

} // namespace tv

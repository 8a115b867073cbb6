// A filled shape's sharp tail carried out to where its surfaces meet.
#include "picture/trace/FilledTail.h"

#include "picture/trace/TraceTuning.h"
#include "state/TracePicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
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

// The outline with its tail from the along position s1 (where both surfaces
// are still traced) out to s1 + length rebuilt: each surface follows the
// camber line plus or minus half the thickness (both given at x = s - s1),
// with its own offset from them at s1 fading out on the way; empty when a
// surface holds no point behind s1.
template <class Thickness, class Camber>
std::vector<CurvePoint> JoinTail(const std::vector<CurvePoint>& loop, const Frame& frame, const Surface& forward,
                                 const Surface& backward, double s1, double length, const Thickness& taper,
                                 const Camber& mean, double step)
{
    const std::size_t n = loop.size();
    double ya = 0, yb = 0;
    if (!forward.AcrossAt(s1, ya) || !backward.AcrossAt(s1, yb))
        return {};
    const double sign = ya > yb ? 1.0 : -1.0;
    const double offsetA = ya - (mean(0) + sign * taper(0) / 2), offsetB = yb - (mean(0) - sign * taper(0) / 2);
    const auto surfaceAt = [&](double x, double side, double offset) {
        const double fade = 1.0 - x / length;
        return frame.At(s1 + x, mean(x) + side * std::max(0.0, taper(x)) / 2 + offset * fade);
    };
    // The loop's points behind s1 on each side.
    std::size_t keepA = 0, keepB = 0;
    while (keepA < forward.along.size() && forward.along[keepA] >= s1)
        ++keepA;
    while (keepB < backward.along.size() && backward.along[keepB] >= s1)
        ++keepB;
    if (keepA >= forward.along.size() || keepB >= backward.along.size())
        return {};
    std::vector<CurvePoint> out;
    out.reserve(n + static_cast<std::size_t>(4 * length / step) + 8);
    // From the forward surface's kept point round the nose to the backward
    // surface's, then out to the tail and back.
    for (std::size_t i = forward.index[keepA];; i = (i + 1) % n) {
        out.push_back(loop[i]);
        if (i == backward.index[keepB])
            break;
    }
    const std::size_t steps = std::max<std::size_t>(2, static_cast<std::size_t>(std::ceil(length / step)));
    for (std::size_t k = 0; k < steps; ++k)
        out.push_back(surfaceAt(length * static_cast<double>(k) / static_cast<double>(steps), -sign, offsetB));
    out.push_back(frame.At(s1 + length, mean(length)));
    for (std::size_t k = steps - 1; k > 0; --k)
        out.push_back(surfaceAt(length * static_cast<double>(k) / static_cast<double>(steps), sign, offsetA));
    return ResampleLoop(out, step);
}

// The grey at a picture point, straight between the four pixel centres
// round it ((0.5, 0.5) is the first pixel's centre); the edge's pixels
// carried on past the picture.
double GreyAt(const GreyImage& grey, double x, double y)
{
    const double fx = x - 0.5, fy = y - 0.5;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    const double wx = fx - x0, wy = fy - y0;
    const auto at = [&](double i, double j) {
        const int c = std::clamp(static_cast<int>(i), 0, grey.width - 1);
        const int r = std::clamp(static_cast<int>(j), 0, grey.height - 1);
        return static_cast<double>(grey.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(grey.width) +
                                               static_cast<std::size_t>(c)]);
    };
    return (1 - wy) * ((1 - wx) * at(x0, y0) + wx * at(x0 + 1, y0)) +
           wy * ((1 - wx) * at(x0, y0 + 1) + wx * at(x0 + 1, y0 + 1));
}

// What one section straight across the chord holds: the grey summed over
// the band (px times levels), the paper read just outside it on each side,
// and where the darkening lies on average.
struct Section {
    double sum = 0, width = 0, left = 0, right = 0, centre = 0;
};

Section MeasureSection(const GreyImage& grey, const Frame& frame, double s, double centre, double half)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    const double h = 0.5;
    const int inner = static_cast<int>(std::ceil(half / h));
    const int outer = inner + static_cast<int>(std::ceil(tuning.tailPaperStripPixels / h));
    Section section;
    int count = 0;
    for (int j = inner + 1; j <= outer; ++j) {
        const CurvePoint a = frame.At(s, centre - j * h), b = frame.At(s, centre + j * h);
        section.left += GreyAt(grey, a.x, a.y);
        section.right += GreyAt(grey, b.x, b.y);
        ++count;
    }
    section.left /= count;
    section.right /= count;
    const double edge = (inner + (outer - inner + 1) / 2.0) * h; // where each paper level was read
    double moment = 0, weight = 0;
    for (int j = -inner; j <= inner; ++j) {
        const double v = j * h;
        const CurvePoint p = frame.At(s, centre + v);
        const double g = GreyAt(grey, p.x, p.y);
        section.sum += g * h;
        const double lost = section.left + (section.right - section.left) * (v + edge) / (2 * edge) - g;
        if (lost > 0) {
            moment += lost * v;
            weight += lost;
        }
    }
    section.width = (2 * inner + 1) * h;
    section.centre = centre + (weight > 0 ? moment / weight : 0.0);
    return section;
}

// Across a band of ink the grey lost to it, summed over the section, is the
// band's thickness times the contrast between paper and ink, however wide
// the blur spreads it: the thickness (px) with the paper levels given.
double Thickness(const Section& section, double left, double right, double ink)
{
    const double paper = (left + right) / 2;
    return (paper * section.width - section.sum) / std::max(1.0, paper - ink);
}

// A taper ending at sEnd with thickness t0 there (0: sharp), growing
// toward the nose as t0 + slope u + bend u^2 (u = s - sEnd, negative), seen
// through a blur of sigma along the chord: what each section measures is the
// taper's thickness averaged by that blur, plus the grey's own offset (the
// paper's level read a little off), which clear paper past the end shows.
struct EndFit {
    double sEnd = 0, sigma = 0, t0 = 0, slope = 0, bend = 0, offset = 0, rms = 1e30;
    double operator()(double s) const
    {
        const double u = s - sEnd;
        return s >= sEnd ? 0.0 : t0 + slope * u + bend * u * u;
    }
};

constexpr int TaperParts = 4;

// The blurred taper's parts at s: its end's step, its slope, its bend, and
// the offset.
using TaperPartsAt = std::array<double, TaperParts>;

TaperPartsAt BlurredParts(double s, double sEnd, double sigma)
{
    const double d = sEnd - s, z = d / sigma;
    // Far from the end the blur changes nothing (and costs nothing).
    const bool far = std::abs(z) > 7;
    const double below = far ? (z > 0 ? 1.0 : 0.0) : 0.5 * std::erfc(-z / std::sqrt(2.0));
    const double density = far ? 0.0 : std::exp(-0.5 * z * z) / std::sqrt(2 * 3.14159265358979323846);
    return {below, -sigma * density - d * below, (d * d + sigma * sigma) * below + sigma * d * density, 1.0};
}

// The normal equations solved over the parts from first on (Gaussian
// elimination with partial pivoting; the parts before first are 0); nothing
// when they are singular.
std::optional<TaperPartsAt> SolveParts(const std::array<TaperPartsAt, TaperParts>& m, const TaperPartsAt& r, int first)
{
    const int k = TaperParts - first;
    double a[TaperParts][TaperParts + 1] = {};
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j)
            a[i][j] = m[first + i][first + j];
        a[i][k] = r[first + i];
    }
    for (int c = 0; c < k; ++c) {
        int pivot = c;
        for (int i = c + 1; i < k; ++i)
            if (std::abs(a[i][c]) > std::abs(a[pivot][c]))
                pivot = i;
        if (std::abs(a[pivot][c]) < 1e-12)
            return std::nullopt;
        for (int j = 0; j <= k; ++j)
            std::swap(a[c][j], a[pivot][j]);
        for (int i = c + 1; i < k; ++i) {
            const double f = a[i][c] / a[c][c];
            for (int j = c; j <= k; ++j)
                a[i][j] -= f * a[c][j];
        }
    }
    TaperPartsAt x{};
    for (int i = k - 1; i >= 0; --i) {
        double v = a[i][k];
        for (int j = i + 1; j < k; ++j)
            v -= a[i][j] * x[first + j];
        x[first + i] = v / a[i][i];
    }
    return x;
}

// Least squares of the taper for one end and blur, t0 kept at 0 or more (at
// 0 for a sharp end).
EndFit FitTaper(const std::vector<double>& s, const std::vector<double>& t, double sEnd, double sigma, bool sharp)
{
    std::array<TaperPartsAt, TaperParts> m{};
    TaperPartsAt r{};
    std::vector<TaperPartsAt> parts(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        parts[i] = BlurredParts(s[i], sEnd, sigma);
        for (int a = 0; a < TaperParts; ++a) {
            r[a] += parts[i][a] * t[i];
            for (int b = 0; b < TaperParts; ++b)
                m[a][b] += parts[i][a] * parts[i][b];
        }
    }
    std::optional<TaperPartsAt> x = sharp ? std::nullopt : SolveParts(m, r, 0);
    if (!x || (*x)[0] < 0)
        x = SolveParts(m, r, 1);
    EndFit fit;
    if (!x)
        return fit;
    double sum2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double e = -t[i];
        for (int a = 0; a < TaperParts; ++a)
            e += (*x)[a] * parts[i][a];
        sum2 += e * e;
    }
    const double rms = std::sqrt(sum2 / static_cast<double>(std::max<std::size_t>(1, s.size())));
    fit = {sEnd, sigma, (*x)[0], (*x)[1], (*x)[2], (*x)[3], rms};
    return fit;
}

// The best end between from and to, coarse then fine, for a blur near the
// one measured.
EndFit FitEnd(const std::vector<double>& s, const std::vector<double>& t, double from, double to, double blur,
              bool sharp)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    EndFit best;
    for (const double share : {1.0 - tuning.tailBlurSpread, 1.0, 1.0 + tuning.tailBlurSpread}) {
        const double sigma = blur * share;
        for (double e = from; e <= to; e += 0.5) {
            const EndFit f = FitTaper(s, t, e, sigma, sharp);
            if (f.rms < best.rms)
                best = f;
        }
    }
    const EndFit coarse = best;
    for (double e = coarse.sEnd - 0.5; e <= coarse.sEnd + 0.5; e += 0.1) {
        const EndFit f = FitTaper(s, t, e, coarse.sigma, sharp);
        if (f.rms < best.rms)
            best = f;
    }
    return best;
}

// The picture's blur (sigma, px) across the outline's edge at point i of the
// loop: the distance over which the grey goes from a tenth to nine tenths of
// the way from paper to ink is 2.56 sigma for a Gaussian blur. Negative when
// the edge cannot be read (grain, something beside it).
double EdgeBlur(const GreyImage& grey, const std::vector<CurvePoint>& loop, std::size_t i, double ink)
{
    const std::size_t n = loop.size();
    const CurvePoint a = loop[(i + n - 2) % n], b = loop[(i + 2) % n];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0)
        return -1;
    const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
    constexpr int Half = 16; // samples each side, a quarter pixel apart
    std::array<double, 2 * Half + 1> level{};
    for (int j = -Half; j <= Half; ++j)
        level[static_cast<std::size_t>(j + Half)] = GreyAt(grey, loop[i].x + nx * j * 0.25, loop[i].y + ny * j * 0.25);
    // Paper on the side that is lighter.
    const bool paperFirst = level.front() > level.back();
    if (!paperFirst)
        std::reverse(level.begin(), level.end());
    const double paper = (level[0] + level[1] + level[2]) / 3;
    if (paper - ink <= 0)
        return -1;
    const auto cross = [&](double share) {
        const double target = paper - share * (paper - ink);
        for (std::size_t k = 1; k < level.size(); ++k)
            if (level[k] <= target) {
                const double w = (level[k - 1] - target) / std::max(1e-9, level[k - 1] - level[k]);
                return (static_cast<double>(k) - 1 + w) * 0.25;
            }
        return -1.0;
    };
    const double low = cross(0.1), high = cross(0.9);
    if (low < 0 || high <= low)
        return -1;
    return (high - low) / 2.563;
}

// The mean of values[i - spread .. i + spread] (as far as they go).
double MeanAround(const std::vector<double>& values, std::size_t i, std::size_t spread)
{
    const std::size_t a = i > spread ? i - spread : 0, b = std::min(values.size(), i + spread + 1);
    double sum = 0;
    for (std::size_t k = a; k < b; ++k)
        sum += values[k];
    return b > a ? sum / static_cast<double>(b - a) : 0.0;
}

// A straight line y = a + b s.
struct Straight {
    double a = 0, b = 0;
    double operator()(double s) const { return a + b * s; }
};

// Weighted least squares through the samples whose s (ascending) lies in
// [from, to]; nothing when they hold too little weight to give a line.
std::optional<Straight> WeightedLine(const std::vector<double>& s, const std::vector<double>& y,
                                     const std::vector<double>& w, double from, double to)
{
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto i = static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), from) - s.begin());
         i < s.size() && s[i] <= to; ++i) {
        sw += w[i];
        sx += w[i] * s[i];
        sy += w[i] * y[i];
        sxx += w[i] * s[i] * s[i];
        sxy += w[i] * s[i] * y[i];
    }
    const double det = sw * sxx - sx * sx;
    if (sw <= 2 || std::abs(det) < 1e-9)
        return std::nullopt;
    Straight line;
    line.b = (sw * sxy - sx * sy) / det;
    line.a = (sy - line.b * sx) / sw;
    return line;
}

// A filled shape's tail measured from the picture's grey past where the
// threshold lost it: the thickness of each section along the camber line
// from where the outline is still thick, out until no ink is left; the end
// of the taper fitted through the picture's blur; the surfaces carried to
// it. Nothing when the end is blunt, already there, runs on into a line, or
// the measure disagrees with the outline or cannot be taken.
std::optional<std::vector<CurvePoint>> ExtendFromGrey(const std::vector<CurvePoint>& loop, double step,
                                                      const GreyImage& grey, const Frame& frame,
                                                      const Surface& forward, const Surface& backward,
                                                      const std::vector<double>& along,
                                                      const std::vector<double>& thickness,
                                                      const std::vector<double>& camber, double end, double chord)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    std::size_t join = 0;
    while (join < along.size() && thickness[join] < tuning.tailThinPixels)
        ++join;
    std::size_t solid = join;
    while (solid < along.size() && thickness[solid] < tuning.tailInkPixels)
        ++solid;
    if (solid >= along.size())
        return std::nullopt;
    // The ink's level in the middle of the solid shape.
    std::array<double, 9> inks{};
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            const CurvePoint p = frame.At(along[solid] + i, camber[solid] + j);
            inks[static_cast<std::size_t>(3 * (i + 1) + j + 1)] = GreyAt(grey, p.x, p.y);
        }
    std::nth_element(inks.begin(), inks.begin() + 4, inks.end());
    const double ink = inks[4];
    // The blur across the surfaces' edges where the shape is solid.
    std::vector<double> blurs;
    for (const Surface* side : {&forward, &backward}) {
        std::size_t taken = 0;
        for (std::size_t k = 0; k < side->along.size() && taken < tuning.tailBlurEdges; ++k) {
            if (side->along[k] >= along[solid])
                continue;
            const double b = EdgeBlur(grey, loop, side->index[k], ink);
            if (b > 0) {
                blurs.push_back(b);
                ++taken;
            }
        }
    }
    if (blurs.size() < tuning.tailBlurEdges)
        return std::nullopt;
    std::nth_element(blurs.begin(), blurs.begin() + static_cast<std::ptrdiff_t>(blurs.size() / 2), blurs.end());
    const double blur = blurs[blurs.size() / 2];
    // A hard-edged picture (one-bit ink as grey) holds a tail thinner than
    // a pixel as scattered pixels, which no sum across measures.
    if (blur < tuning.tailBlurMin || blur > tuning.tailBlurMax)
        return std::nullopt;

    // The walk from the join out past the traced end, the paper on each side
    // averaged along over a few pixels (its grain would swamp a thin band).
    const double s1 = along[join];
    const double bound = end + tuning.tailGreyReachPixels + tuning.tailGreyReachChord * chord;
    const std::size_t spread = static_cast<std::size_t>(std::lround(tuning.tailPaperAlongPixels / step));
    std::vector<Section> sections;
    std::vector<double> lefts, rights, ms, mt, mc, weights;
    const auto measured = [&](std::size_t i) {
        return Thickness(sections[i], MeanAround(lefts, i, spread), MeanAround(rights, i, spread), ink);
    };
    double centre = camber[join], drift = 0, last = s1;
    bool clear = false;
    for (double s = s1; s <= bound; s += step) {
        double half = tuning.tailGreyMarginPixels;
        if (s < end - 1) {
            const std::size_t k =
                std::min(join, static_cast<std::size_t>(std::max(0.0, std::round((end - step - s) / step))));
            centre = camber[k];
            half += thickness[k] / 2;
        } else if (!mt.empty()) {
            half += std::max(0.0, mt.back()) / 2;
            // On along the ink's own middle, straight over the last stretch.
            if (const std::optional<Straight> middle = WeightedLine(ms, mc, weights, s - tuning.tailCamberPixels, s)) {
                drift = middle->b;
                centre = (*middle)(s);
            } else {
                centre += drift * step;
            }
        }
        sections.push_back(MeasureSection(grey, frame, s, centre, half));
        if (std::min(sections.back().left, sections.back().right) - ink < tuning.tailGreyContrast)
            return std::nullopt;
        lefts.push_back(sections.back().left);
        rights.push_back(sections.back().right);
        ms.push_back(s);
        // The thickness with the paper seen so far (refined after the walk).
        mt.push_back(measured(sections.size() - 1));
        mc.push_back(sections.back().centre);
        weights.push_back(std::clamp(mt.back() - tuning.tailGreyLowPixels, 0.0, 1.0));
        if (MeanAround(mt, mt.size() - 1, spread) >= tuning.tailGreyLowPixels || s < end) {
            last = s;
        } else if (s - last > tuning.tailGreyRunPixels) {
            clear = true;
            break;
        }
    }
    if (!clear)
        return std::nullopt; // ink goes on: a line, not a tail
    for (std::size_t i = 0; i < sections.size(); ++i) {
        mt[i] = measured(i);
        weights[i] = std::clamp(mt[i] - tuning.tailGreyLowPixels, 0.0, 1.0);
    }

    // The fit from where the taper is still this thick out to clear paper. A
    // blunt end shows as a step the blur rounds; a sharp one is then fitted
    // ending in nothing.
    std::size_t from = 0;
    for (std::size_t i = 0; i < ms.size(); ++i)
        if (MeanAround(mt, i, spread) >= tuning.tailFitTopPixels)
            from = i;
    const std::vector<double> fs(ms.begin() + static_cast<std::ptrdiff_t>(from), ms.end());
    const std::vector<double> ft(mt.begin() + static_cast<std::ptrdiff_t>(from), mt.end());
    const double fitFrom = std::max(ms[from], last - tuning.tailEndSearchPixels), fitTo = last + 2 * step;
    const EndFit blunt = FitEnd(fs, ft, fitFrom, fitTo, blur, false);
    if (blunt.t0 > tuning.tailGreyBluntPixels)
        return std::nullopt;
    const EndFit fit = FitEnd(fs, ft, fitFrom, fitTo, blur, true);
    // A taper thins toward its end all the way, and at its end still at
    // least a share as fast as where the fit starts; else what was fitted is
    // no taper (a blunt end's blur, a whisker the grain holds up).
    const double startSlope = fit.slope + 2 * fit.bend * (ms[from] - fit.sEnd);
    if (!(fit.slope < 0 && startSlope < 0 && fit.slope <= tuning.tailEndSlopeShare * startSlope))
        return std::nullopt;
    // Carried no farther than where the taper is still thicker than the
    // grain's spread over clear paper: past that the picture cannot tell
    // ink from grain.
    double noise = 0;
    int clearCount = 0;
    for (std::size_t i = 0; i < ms.size(); ++i)
        if (ms[i] > fit.sEnd + 2 * blur) {
            noise += (mt[i] - fit.offset) * (mt[i] - fit.offset);
            ++clearCount;
        }
    noise = clearCount > 0 ? std::sqrt(noise / clearCount) : 0.0;
    double tip = fit.sEnd;
    while (tip > ms[from] && fit(tip - 0.05) < tuning.tailGreyEndNoise * noise)
        tip -= 0.05;
    // A small step at the end (a blunt end thinner than the blur) ends it
    // there, not where a taper through the step would.
    if (blunt.t0 > tuning.tailGreyStepPixels)
        tip = std::min(tip, blunt.sEnd);
    if (tip - end < step)
        return std::nullopt;

    // The thickness as measured where it is thick, the fitted taper toward
    // the end; the camber the ink's middle, straightened over a few pixels
    // where the outline was traced, and past its end one straight line
    // through the ink's middle out to where the ink runs out (its thinnest
    // sections are the noisiest).
    const auto indexAt = [&](double x) {
        return std::min(ms.size() - 1, static_cast<std::size_t>(std::max(0.0, std::round(x / step))));
    };
    const auto taper = [&](double x) {
        return s1 + x > ms[from] ? std::max(0.0, fit(s1 + x)) : MeanAround(mt, indexAt(x), spread) - fit.offset;
    };
    const double reach = tuning.tailCamberPixels / 2;
    const std::optional<Straight> tailMiddle = WeightedLine(ms, mc, weights, end - 2 * reach, last);
    if (!tailMiddle)
        return std::nullopt;
    const auto mean = [&](double x) {
        const double s = s1 + x;
        const std::optional<Straight> near =
            s < end + reach ? WeightedLine(ms, mc, weights, s - reach, s + reach) : std::nullopt;
        if (!near)
            return (*tailMiddle)(s);
        const double share = std::clamp((s - (end - reach)) / (2 * reach), 0.0, 1.0);
        return (1 - share) * (*near)(s) + share * (*tailMiddle)(s);
    };
    // Where the outline was still traced the measure must agree with it:
    // else the band followed is not the tail's (a bend, a mark beside it).
    for (std::size_t k = 0; k <= join && k < along.size(); ++k) {
        if (along[k] > end - 1)
            continue;
        const double x = along[k] - s1;
        if (std::abs(mean(x) - camber[k]) > tuning.tailGreyAgreePixels ||
            std::abs(taper(x) - thickness[k]) > 2 * tuning.tailGreyAgreePixels)
            return std::nullopt;
    }
    const std::vector<CurvePoint> joined = JoinTail(loop, frame, forward, backward, s1, tip - s1, taper, mean, step);
    if (joined.empty())
        return std::nullopt;
    return joined;
}

} // namespace

std::vector<CurvePoint> ExtendFilledTail(const std::vector<CurvePoint>& loop, double step, const TracePicture& picture)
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
    const bool grey = picture.bits.width <= 0 && !picture.grey.pixels.empty();
    const double depth = grey ? std::max(2 * window + tuning.tailThickPixels, tuning.tailInkChord * chord)
                              : 2 * window + tuning.tailThickPixels;
    const Surface forward = Walk(loop, tail, 1, frame, depth);
    const Surface backward = Walk(loop, tail, -1, frame, depth);

    // The thickness and the camber every step back from the end.
    std::vector<double> along, thickness, camber;
    for (double s = end - step; s > end - depth; s -= step) {
        double ya = 0, yb = 0;
        if (!forward.AcrossAt(s, ya) || !backward.AcrossAt(s, yb))
            break;
        along.push_back(s);
        thickness.push_back(std::abs(ya - yb));
        camber.push_back((ya + yb) / 2);
        // Deeper than the taper only as far as the ink is solid.
        if (s < end - 2 * window - tuning.tailThickPixels && thickness.back() >= tuning.tailInkPixels + 1)
            break;
    }
    // A grey picture shows the tail past the threshold; where it gives no
    // measure the outline's own taper is carried out as before.
    if (grey) {
        std::optional<std::vector<CurvePoint>> measured =
            ExtendFromGrey(loop, step, picture.grey, frame, forward, backward, along, thickness, camber, end, chord);
        if (measured)
            return *std::move(measured);
        // What follows reads the tail's last few pixels only.
        std::size_t keep = 0;
        while (keep < along.size() && along[keep] > end - 2 * window - tuning.tailThickPixels)
            ++keep;
        along.resize(keep);
        thickness.resize(keep);
        camber.resize(keep);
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
    const std::vector<CurvePoint> joined =
        JoinTail(loop, frame, forward, backward, use.s1, use.meet, use.taper, use.mean, step);
    return joined.empty() ? loop : joined;
}

} // namespace tv

// Finding the page in a photo and mapping it square.
#include "picture/PageStraighten.h"

#include "picture/PictureToBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tv {
namespace {

// The search's tuning, in units of the working copy's pixels or of shares.
struct PageTuning {
    // The working copy's longer side at most: a page's outline needs no more
    // to be found, and its sides are then measured on the photo itself.
    int workingSide = 1000;
    // A page is at least this share of the photo: smaller bright things are
    // labels, reflections, a rib cut out of paper.
    double minAreaShare = 1.0 / 6.0;
    // The page fills its quadrilateral (less the ink on it); a blob that
    // fills less is not four-sided.
    double minFill = 0.85;
    // At most this share of the photo's frame may be page: a page running
    // out of the picture has a side that is the frame, not its edge.
    double maxFrameShare = 0.02;
    // Samples across each side, and the share of them that must show a step.
    int samplesPerSide = 64;
    double minStepShare = 0.6;
    // The step from paper to ground, in grey levels, to count as an edge.
    double minStep = 18.0;
    // Points farther than this from a side's line (photo pixels) are not its
    // edge (ink touching the edge, a shadow); the rest must lie within
    // maxSideRms of it.
    double outlier = 2.5;
    double maxSideRms = 1.2;
};

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

Vec2 Of(PicturePoint p) { return {p.x, p.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double Length(Vec2 a) { return std::hypot(a.x, a.y); }

double QuadArea(const std::array<Vec2, 4>& q)
{
    double a = 0.0;
    for (std::size_t i = 0; i < 4; ++i)
        a += Cross(q[i], q[(i + 1) % 4]);
    return std::fabs(a) / 2.0;
}

bool Convex(const std::array<Vec2, 4>& q)
{
    int sign = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double c = Cross(q[(i + 1) % 4] - q[i], q[(i + 2) % 4] - q[(i + 1) % 4]);
        if (c == 0.0)
            return false;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// The grey at a continuous point (pixel centres at +0.5), between the four
// nearest pixels; outside the picture, the nearest edge pixel.
double GreyAt(const GreyImage& g, double x, double y)
{
    const double fx = std::clamp(x - 0.5, 0.0, static_cast<double>(g.width - 1));
    const double fy = std::clamp(y - 0.5, 0.0, static_cast<double>(g.height - 1));
    const int x0 = std::min(static_cast<int>(fx), g.width - 2 < 0 ? 0 : g.width - 2);
    const int y0 = std::min(static_cast<int>(fy), g.height - 2 < 0 ? 0 : g.height - 2);
    const int x1 = std::min(x0 + 1, g.width - 1), y1 = std::min(y0 + 1, g.height - 1);
    const double tx = fx - x0, ty = fy - y0;
    const auto at = [&g](int c, int r) {
        return static_cast<double>(g.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.width) +
                                            static_cast<std::size_t>(c)]);
    };
    return (1 - ty) * ((1 - tx) * at(x0, y0) + tx * at(x1, y0)) + ty * ((1 - tx) * at(x0, y1) + tx * at(x1, y1));
}

// The grey at a continuous point by Keys' cubic convolution (a = -0.5) over
// the sixteen nearest pixels: a resampled edge keeps its sharpness, where
// the four-pixel mean blurs it by a third of a pixel.
double CubicGreyAt(const GreyImage& g, double x, double y)
{
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    if (x0 < 1 || y0 < 1 || x0 + 2 >= g.width || y0 + 2 >= g.height)
        return GreyAt(g, x, y);
    const auto weights = [](double t, double w[4]) {
        const auto k = [](double d) {
            d = std::fabs(d);
            return d < 1 ? (1.5 * d - 2.5) * d * d + 1 : d < 2 ? ((-0.5 * d + 2.5) * d - 4) * d + 2 : 0.0;
        };
        for (int i = 0; i < 4; ++i)
            w[i] = k(t - (i - 1));
    };
    double wx[4], wy[4];
    weights(fx - x0, wx);
    weights(fy - y0, wy);
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) {
        const std::uint8_t* row = g.pixels.data() + static_cast<std::size_t>(y0 - 1 + j) * static_cast<std::size_t>(g.width);
        double line = 0.0;
        for (int i = 0; i < 4; ++i)
            line += wx[i] * row[x0 - 1 + i];
        sum += wy[j] * line;
    }
    return sum;
}

struct Working {
    GreyImage grey;
    int factor = 1; // photo pixels per working pixel, each way
};

// sums[x] += row[x] for x < n, sixteen at a step: the step's known count and
// the pointers that cannot overlap let GCC's cheapest model vectorise it.
void AddRow(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::size_t n)
{
    const std::size_t whole = n / 16 * 16;
    for (std::size_t x = 0; x < whole; x += 16)
        for (std::size_t j = 0; j < 16; ++j)
            sums[x + j] = static_cast<std::uint16_t>(sums[x + j] + row[x + j]);
    for (std::size_t x = whole; x < n; ++x)
        sums[x] = static_cast<std::uint16_t>(sums[x] + row[x]);
}

Working Shrunk(const GreyImage& photo, int side)
{
    Working w;
    w.factor = std::max(1, (std::max(photo.width, photo.height) + side - 1) / side);
    const int f = w.factor;
    w.grey.width = photo.width / f;
    w.grey.height = photo.height / f;
    w.grey.pixels.assign(static_cast<std::size_t>(w.grey.width) * static_cast<std::size_t>(w.grey.height), 0);
    // Rows are summed whole first (a block of a factor under 257 sums within
    // 16 bits), then cut into blocks: the photo is read once, in order. Dividing by the block's pixels is a multiply:
    // with sum * f^2 < 2^40, (sum * ceil(2^40 / f^2)) >> 40 is the quotient.
    const std::size_t width = static_cast<std::size_t>(photo.width);
    std::vector<std::uint16_t> columns(width);
    const std::uint64_t blockPixels = static_cast<std::uint64_t>(f) * static_cast<std::uint64_t>(f);
    const std::uint64_t reciprocal = ((std::uint64_t{1} << 40) + blockPixels - 1) / blockPixels;
    for (int r = 0; r < w.grey.height; ++r) {
        std::fill(columns.begin(), columns.end(), std::uint16_t{0});
        for (int k = 0; k < f; ++k)
            AddRow(columns.data(), photo.pixels.data() + static_cast<std::size_t>(r * f + k) * width, width);
        std::uint8_t* out = w.grey.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w.grey.width);
        for (int c = 0; c < w.grey.width; ++c) {
            std::uint64_t sum = 0;
            for (int j = 0; j < f; ++j)
                sum += columns[static_cast<std::size_t>(c * f + j)];
            out[c] = static_cast<std::uint8_t>((sum * reciprocal) >> 40);
        }
    }
    return w;
}

// The largest 4-connected region of pixels above threshold: its pixels, its
// extent on each row, and how many pixels of the frame it holds (a corner
// counts twice).
struct BrightRegion {
    std::size_t area = 0;
    std::vector<int> first; // on each row, the leftmost and rightmost column, -1 where it has none
    std::vector<int> last;
    std::size_t onFrame = 0;
};

// The rows' runs of bright pixels joined where they touch from one row to
// the next (union-find, each set named by its first run in raster order):
// linear in the pixels, and the region chosen is the first of the largest,
// in the order a scan of the picture meets them.
BrightRegion LargestBrightRegion(const GreyImage& g, int threshold)
{
    const int w = g.width, h = g.height;
    std::vector<std::int32_t> x0, x1, parent; // the runs, [x0, x1), in raster order
    std::vector<std::size_t> rowStart(static_cast<std::size_t>(h) + 1, 0);
    const auto root = [&parent](std::int32_t i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
            i = parent[static_cast<std::size_t>(i)];
        }
        return i;
    };
    for (int r = 0; r < h; ++r) {
        rowStart[static_cast<std::size_t>(r)] = x0.size();
        const std::uint8_t* row = g.pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        for (int x = 0; x < w;) {
            while (x < w && row[x] <= threshold)
                ++x;
            if (x == w)
                break;
            const int start = x;
            while (x < w && row[x] > threshold)
                ++x;
            parent.push_back(static_cast<std::int32_t>(x0.size()));
            x0.push_back(start);
            x1.push_back(x);
        }
        if (r == 0)
            continue;
        // Runs of this row and the one above that share a column are one region.
        std::size_t i = rowStart[static_cast<std::size_t>(r) - 1], j = rowStart[static_cast<std::size_t>(r)];
        const std::size_t above = j, here = x0.size();
        while (i < above && j < here) {
            if (x1[i] > x0[j] && x1[j] > x0[i]) {
                const std::int32_t a = root(static_cast<std::int32_t>(i)), b = root(static_cast<std::int32_t>(j));
                if (a != b)
                    parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
            }
            if (x1[i] < x1[j])
                ++i;
            else
                ++j;
        }
    }
    rowStart[static_cast<std::size_t>(h)] = x0.size();
    const std::size_t runs = x0.size();
    std::vector<std::size_t> areaOf(runs, 0);
    for (std::size_t k = 0; k < runs; ++k)
        areaOf[static_cast<std::size_t>(root(static_cast<std::int32_t>(k)))] += static_cast<std::size_t>(x1[k] - x0[k]);
    BrightRegion region;
    std::int32_t best = -1;
    for (std::size_t k = 0; k < runs; ++k)
        if (parent[k] == static_cast<std::int32_t>(k) && areaOf[k] > region.area) {
            region.area = areaOf[k];
            best = static_cast<std::int32_t>(k);
        }
    region.first.assign(static_cast<std::size_t>(h), -1);
    region.last.assign(static_cast<std::size_t>(h), -1);
    if (best < 0)
        return region;
    for (int r = 0; r < h; ++r)
        for (std::size_t k = rowStart[static_cast<std::size_t>(r)]; k < rowStart[static_cast<std::size_t>(r) + 1]; ++k) {
            if (parent[k] != best && root(static_cast<std::int32_t>(k)) != best)
                continue;
            int& first = region.first[static_cast<std::size_t>(r)];
            if (first < 0)
                first = x0[k];
            region.last[static_cast<std::size_t>(r)] = x1[k] - 1;
            if (r == 0)
                region.onFrame += static_cast<std::size_t>(x1[k] - x0[k]);
            if (r == h - 1)
                region.onFrame += static_cast<std::size_t>(x1[k] - x0[k]);
            region.onFrame += (x0[k] == 0 ? 1u : 0u) + (x1[k] == w ? 1u : 0u);
        }
    return region;
}

// Andrew's monotone chain over the region's pixel centres, counter-clockwise
// (the leftmost and rightmost pixel of each row are enough).
std::vector<Vec2> HullOf(const BrightRegion& region)
{
    std::vector<Vec2> p;
    for (std::size_t r = 0; r < region.first.size(); ++r) {
        const int first = region.first[r], last = region.last[r];
        if (first >= 0) {
            p.push_back({first + 0.5, static_cast<double>(r) + 0.5});
            if (last != first)
                p.push_back({last + 0.5, static_cast<double>(r) + 0.5});
        }
    }
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3)
        return p;
    std::vector<Vec2> hull(2 * p.size());
    std::size_t k = 0;
    for (const Vec2& q : p) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], q - hull[k - 2]) <= 0)
            --k;
        hull[k++] = q;
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        const Vec2& q = p[i];
        while (k >= t && Cross(hull[k - 1] - hull[k - 2], q - hull[k - 2]) <= 0)
            --k;
        hull[k++] = q;
    }
    hull.resize(k - 1);
    return hull;
}

double PolygonArea(const std::vector<Vec2>& p)
{
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
        a += Cross(p[i], p[(i + 1) % p.size()]);
    return std::fabs(a) / 2.0;
}

// The quadrilateral of hull points of largest area: seeded at the extremes
// along the diagonals, then each corner moved to the hull point that gives
// the most area with the other three, until none moves.
std::array<Vec2, 4> LargestQuad(const std::vector<Vec2>& hull)
{
    std::array<Vec2, 4> q{hull[0], hull[0], hull[0], hull[0]};
    for (const Vec2& p : hull) {
        if (p.x + p.y < q[0].x + q[0].y)
            q[0] = p;
        if (p.x - p.y > q[1].x - q[1].y)
            q[1] = p;
        if (p.x + p.y > q[2].x + q[2].y)
            q[2] = p;
        if (p.y - p.x > q[3].y - q[3].x)
            q[3] = p;
    }
    for (int pass = 0; pass < 20; ++pass) {
        bool moved = false;
        for (std::size_t k = 0; k < 4; ++k) {
            double best = QuadArea(q);
            for (const Vec2& p : hull) {
                std::array<Vec2, 4> t = q;
                t[k] = p;
                if (const double a = QuadArea(t); a > best && Convex(t)) {
                    best = a;
                    q = t;
                    moved = true;
                }
            }
        }
        if (!moved)
            break;
    }
    return q;
}

struct Line {
    Vec2 point;
    Vec2 direction; // unit
};

// The line through the points by total least squares.
Line FitLine(const std::vector<Vec2>& points)
{
    Vec2 mean;
    for (const Vec2& p : points)
        mean = mean + p;
    mean = (1.0 / static_cast<double>(points.size())) * mean;
    double sxx = 0, sxy = 0, syy = 0;
    for (const Vec2& p : points) {
        const Vec2 d = p - mean;
        sxx += d.x * d.x;
        sxy += d.x * d.y;
        syy += d.y * d.y;
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {mean, {std::cos(angle), std::sin(angle)}};
}

double DistanceTo(const Line& l, Vec2 p)
{
    return std::fabs(Cross(l.direction, p - l.point));
}

std::optional<Vec2> Intersect(const Line& a, const Line& b)
{
    const double d = Cross(a.direction, b.direction);
    if (std::fabs(d) < 1e-9)
        return std::nullopt;
    const double t = Cross(b.point - a.point, b.direction) / d;
    return a.point + t * a.direction;
}

// One side of the page measured on the photo: across the side at evenly
// spaced places (away from the corners), the place of the steepest fall from
// paper to ground, to a quarter pixel and then between the quarters.
std::optional<Line> MeasureSide(const GreyImage& photo, Vec2 a, Vec2 b, Vec2 inside, double reach, const PageTuning& t)
{
    const Vec2 along = (1.0 / Length(b - a)) * (b - a);
    Vec2 out{along.y, -along.x};
    if ((out.x * (inside.x - a.x) + out.y * (inside.y - a.y)) > 0)
        out = -1.0 * out;
    constexpr double step = 0.25;
    const int n = static_cast<int>(std::ceil(reach / step));
    std::vector<double> profile(static_cast<std::size_t>(2 * n + 1));
    std::vector<Vec2> edge;
    for (int s = 0; s < t.samplesPerSide; ++s) {
        const double f = 0.1 + 0.8 * (s + 0.5) / t.samplesPerSide;
        const Vec2 centre = a + f * (b - a);
        for (int k = -n; k <= n; ++k) {
            const Vec2 p = centre + (k * step) * out;
            profile[static_cast<std::size_t>(k + n)] = GreyAt(photo, p.x, p.y);
        }
        const double paper = profile[0], ground = profile.back();
        if (paper - ground < t.minStep)
            continue;
        // The fall over one pixel, centred, and its steepest place.
        int best = -1;
        double fall = 0.0;
        for (int k = 2; k + 2 < static_cast<int>(profile.size()); ++k) {
            const double d = profile[static_cast<std::size_t>(k - 2)] - profile[static_cast<std::size_t>(k + 2)];
            if (d > fall) {
                fall = d;
                best = k;
            }
        }
        if (best < 3 || best + 3 >= static_cast<int>(profile.size()))
            continue;
        const auto fallAt = [&](int k) {
            return profile[static_cast<std::size_t>(k - 2)] - profile[static_cast<std::size_t>(k + 2)];
        };
        const double l = fallAt(best - 1), c = fallAt(best), r = fallAt(best + 1);
        const double denominator = l - 2 * c + r;
        const double offset = denominator < 0 ? 0.5 * (l - r) / denominator : 0.0;
        edge.push_back(centre + ((best - n + offset) * step) * out);
    }
    if (edge.size() < static_cast<std::size_t>(t.minStepShare * t.samplesPerSide))
        return std::nullopt;
    Line line = FitLine(edge);
    std::vector<Vec2> kept;
    for (const Vec2& p : edge)
        if (DistanceTo(line, p) <= t.outlier)
            kept.push_back(p);
    if (kept.size() < static_cast<std::size_t>(t.minStepShare * t.samplesPerSide))
        return std::nullopt;
    line = FitLine(kept);
    double sum = 0.0;
    for (const Vec2& p : kept)
        sum += DistanceTo(line, p) * DistanceTo(line, p);
    if (std::sqrt(sum / static_cast<double>(kept.size())) > t.maxSideRms)
        return std::nullopt;
    return line;
}

// Solves the 8 x 8 system for the homography taking from[i] to to[i].
std::optional<std::array<double, 9>> Homography(const std::array<Vec2, 4>& from, const std::array<Vec2, 4>& to)
{
    double m[8][9] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = from[i].x, y = from[i].y, u = to[i].x, v = to[i].y;
        const double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::copy(r0, r0 + 9, m[2 * i]);
        std::copy(r1, r1 + 9, m[2 * i + 1]);
    }
    for (int c = 0; c < 8; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 8; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        if (std::fabs(m[pivot][c]) < 1e-12)
            return std::nullopt;
        std::swap(m[c], m[pivot]);
        for (int r = 0; r < 8; ++r) {
            if (r == c)
                continue;
            const double k = m[r][c] / m[c][c];
            for (int j = c; j < 9; ++j)
                m[r][j] -= k * m[c][j];
        }
    }
    std::array<double, 9> h{};
    for (int i = 0; i < 8; ++i)
        h[static_cast<std::size_t>(i)] = m[i][8] / m[i][i];
    h[8] = 1.0;
    return h;
}

// Long side over short: the paper's, or for Own the quadrilateral's, its
// opposite sides averaged.
double AspectOf(PaperShape paper, const std::array<Vec2, 4>& q)
{
    if (paper == PaperShape::A4)
        return std::sqrt(2.0);
    if (paper == PaperShape::Letter)
        return 11.0 / 8.5;
    const double across = (Length(q[1] - q[0]) + Length(q[2] - q[3])) / 2;
    const double down = (Length(q[3] - q[0]) + Length(q[2] - q[1])) / 2;
    return std::max(across, down) / std::max(1e-9, std::min(across, down));
}

} // namespace

std::optional<PageQuad> OrderCorners(std::array<PicturePoint, 4> corners)
{
    Vec2 centre;
    for (const PicturePoint& p : corners)
        centre = centre + Of(p);
    centre = 0.25 * centre;
    // Clockwise as seen (y down) from the top left: by angle round the centre.
    std::sort(corners.begin(), corners.end(), [centre](PicturePoint a, PicturePoint b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
    });
    std::size_t first = 0;
    for (std::size_t i = 1; i < 4; ++i)
        if (corners[i].x + corners[i].y < corners[first].x + corners[first].y)
            first = i;
    PageQuad quad;
    std::array<Vec2, 4> q;
    for (std::size_t i = 0; i < 4; ++i) {
        quad.corners[i] = corners[(first + i) % 4];
        q[i] = Of(quad.corners[i]);
    }
    if (!Convex(q) || QuadArea(q) < 1.0)
        return std::nullopt;
    return quad;
}

std::optional<PageQuad> FindPage(const GreyImage& photo)
{
    const PageTuning t;
    if (photo.width < 16 || photo.height < 16 ||
        photo.pixels.size() != static_cast<std::size_t>(photo.width) * static_cast<std::size_t>(photo.height))
        return std::nullopt;
    const Working w = Shrunk(photo, t.workingSide);
    const GreyImage& g = w.grey;
    const int threshold = OtsuThreshold(HistogramOf(g));
    const BrightRegion region = LargestBrightRegion(g, threshold);
    const std::size_t area = region.area;
    const double total = static_cast<double>(g.pixels.size());
    if (static_cast<double>(area) < t.minAreaShare * total)
        return std::nullopt;
    if (static_cast<double>(region.onFrame) > t.maxFrameShare * 2.0 * (g.width + g.height))
        return std::nullopt;
    const std::vector<Vec2> hull = HullOf(region);
    if (hull.size() < 4)
        return std::nullopt;
    const std::array<Vec2, 4> rough = LargestQuad(hull);
    const double quadArea = QuadArea(rough);
    if (!Convex(rough) || static_cast<double>(area) < t.minFill * quadArea || quadArea < 0.95 * PolygonArea(hull))
        return std::nullopt;

    // On the photo: the sides measured across, the corners where they meet.
    const double f = w.factor;
    std::array<Vec2, 4> q;
    Vec2 centre;
    for (std::size_t i = 0; i < 4; ++i) {
        q[i] = f * rough[i];
        centre = centre + 0.25 * q[i];
    }
    std::array<Line, 4> sides;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<Line> side = MeasureSide(photo, q[i], q[(i + 1) % 4], centre, 3.0 * f + 4.0, t);
        if (!side)
            return std::nullopt;
        sides[i] = *side;
    }
    std::array<PicturePoint, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<Vec2> c = Intersect(sides[(i + 3) % 4], sides[i]);
        if (!c || Length(*c - q[i]) > 4.0 * f + 8.0)
            return std::nullopt;
        corners[i] = {c->x, c->y};
    }
    return OrderCorners(corners);
}

PaperShape PaperOf(const PageQuad& quad, double& aspect)
{
    std::array<Vec2, 4> q;
    for (std::size_t i = 0; i < 4; ++i)
        q[i] = Of(quad.corners[i]);
    const double r = AspectOf(PaperShape::Own, q);
    const double toA4 = std::fabs(r / AspectOf(PaperShape::A4, q) - 1.0);
    const double toLetter = std::fabs(r / AspectOf(PaperShape::Letter, q) - 1.0);
    PaperShape paper = PaperShape::Own;
    if (toLetter < toA4 && toLetter <= 0.04)
        paper = PaperShape::Letter;
    else if (toA4 <= 0.08)
        paper = PaperShape::A4;
    aspect = AspectOf(paper, q);
    return paper;
}

std::optional<StraightenedPage> StraightenPage(const GreyImage& photo, const PageQuad& quad,
                                               const TraceProgress& progress, std::optional<PaperShape> paper)
{
    std::array<Vec2, 4> q;
    for (std::size_t i = 0; i < 4; ++i)
        q[i] = Of(quad.corners[i]);
    if (!Convex(q) || photo.pixels.empty())
        return std::nullopt;
    double aspect = 1.0;
    StraightenedPage page;
    page.paper = PaperOf(quad, aspect);
    if (paper && *paper != page.paper) {
        page.paper = *paper;
        aspect = AspectOf(*paper, q);
    }
    const double across = std::max(Length(q[1] - q[0]), Length(q[2] - q[3]));
    const double down = std::max(Length(q[3] - q[0]), Length(q[2] - q[1]));
    const bool wide = across >= down;
    const double longSide = std::max(across, down);
    const double width = wide ? longSide : longSide / aspect, height = wide ? longSide / aspect : longSide;
    if (!(width >= 16 && height >= 16) || !PictureSizeAccepted(std::llround(width), std::llround(height)))
        return std::nullopt;
    const std::optional<std::array<double, 9>> h = Homography({Vec2{0, 0}, Vec2{width, 0}, Vec2{width, height}, Vec2{0, height}}, q);
    if (!h)
        return std::nullopt;
    // Paper only: the corners found lie on the edge itself, whose blur is
    // half ground.
    const int border = std::max(3, static_cast<int>(std::lround(0.004 * longSide)));
    const int w = static_cast<int>(std::floor(width)) - 2 * border, ht = static_cast<int>(std::floor(height)) - 2 * border;
    if (w < 8 || ht < 8)
        return std::nullopt;
    GreyImage& out = page.grey;
    out.width = w;
    out.height = ht;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(ht));
    const std::array<double, 9>& m = *h;
    for (int r = 0; r < ht; ++r) {
        if (progress && !progress(static_cast<double>(r) / ht))
            return std::nullopt;
        const double v = r + border + 0.5;
        for (int c = 0; c < w; ++c) {
            const double u = c + border + 0.5;
            const double d = m[6] * u + m[7] * v + m[8];
            const double x = (m[0] * u + m[1] * v + m[2]) / d, y = (m[3] * u + m[4] * v + m[5]) / d;
            out.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(CubicGreyAt(photo, x, y), 0.0, 255.0)));
        }
    }
    return page;
}

} // namespace tv

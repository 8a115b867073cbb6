// Colour to grey, with a light coloured grid made paper when the picture has one.
#include "picture/GreyOfColour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace tv {
namespace {

// Rows looked at, at most, and pixels of each (every so many).
constexpr std::int32_t SampleRows = 256;
constexpr std::int32_t SampleColumns = 2048;
// A pixel is coloured when its density departs from a neutral (grey)
// darkening by this much (ln units: about 12 % between channels); a photo's
// colour noise and a page's white balance stay under it.
constexpr float MinChroma = 0.12f;
// Lighter than this share of the paper's luma: a grid's tint, not ink.
constexpr float LightShare = 0.45f;
// A grid's lines cross a row in runs at most this long (px, or a share of
// the width): a coloured table or a filled area runs longer.
constexpr std::int32_t ShortRunPixels = 16;
constexpr std::int32_t ShortRunWidthShare = 200; // width / this
// The paper beside a grid's pixel is looked for this far along its row (px).
constexpr std::int32_t NearPaperPixels = 12;
// The class of one hue spans this many degrees either side of its peak.
constexpr int HueBins = 36; // 10 degrees each
constexpr int HueHalfSpan = 2;
// A grid is at least this share of the sampled pixels (5 mm squares of
// 0.2 mm lines cover some 8 %; a plot line's antialiased edges under 1 %) ...
constexpr double MinGridShare = 0.004;
// ... and some hundreds of them at least: a small picture's few coloured
// pixels are its drawing, not a grid.
constexpr std::size_t MinGridPixels = 500;
// ... of which at least this share lies in short runs (thin lines) ...
constexpr double MinThinShare = 0.25;
// ... and the dark pixels of its hue are at most this share of its light
// ones: else the coloured class is the ink itself (a blue plot line, a
// ballpoint) with its antialiased edges.
constexpr double MostDarkShare = 0.33;
// A dark ink is at least this share of the sampled pixels (a 3 px rib of
// chord 3000 in a 12 MP photo makes 0.15 %): a light coloured drawing on
// its own is the drawing, not a grid.
constexpr double MinInkShare = 0.0005;
// A grid's lines run straight across the picture at a regular pitch: along
// a sampled row, its thin pixels have partners one pitch on (at whatever
// small angle the sheet lies, the pitch along a row stays) ...
constexpr std::int32_t MostPitchColumns = 96; // sampled columns
constexpr double MinPartnerShare = 0.4;        // of the thin pixels, within a column of the pitch
// ... and few half a pitch on: noise, a photo's texture or a plot's lines
// have partners at every distance alike.
constexpr double MostTroughOverPeak = 0.5;
// The grid's share of a pixel taken out: up to this many times the 95th
// percentile of its own pixels' (a grid's line cores vary in density), and
// none under this (paper's colour noise keeps its plain luma).
constexpr float MostShareOverGrid = 1.25f;
constexpr float MinShare = 0.25f;
constexpr int GainSteps = 64; // as GreyOfColour::gain holds them

inline std::uint8_t Luma(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    const std::uint32_t luma = (77u * r + 150u * g + 29u * b + 128u) >> 8;
    return static_cast<std::uint8_t>((luma * a + 255u * (255u - a) + 127u) / 255u);
}

template <ColourLayout L>
void OpaqueRowToGrey(const std::uint8_t* p, std::int32_t width, std::uint8_t* grey)
{
    for (std::int32_t x = 0; x < width; ++x, p += L.bytesPerPixel)
        grey[x] = static_cast<std::uint8_t>((77u * p[L.red] + 150u * p[L.green] + 29u * p[L.blue] + 128u) >> 8);
}

// The density plane's chroma coordinates (the neutral direction removed).
struct Chroma {
    float u = 0.0f;
    float v = 0.0f;
};

Chroma ChromaOf(const float d[3])
{
    constexpr float s2 = 0.70710678f, s6 = 0.40824829f;
    return {(d[0] - d[1]) * s2, (d[0] + d[1] - 2.0f * d[2]) * s6};
}

int HueBin(const Chroma& c)
{
    const float turn = std::atan2(c.v, c.u) / 6.2831853f; // -0.5 .. 0.5
    const int bin = static_cast<int>(std::floor((turn + 0.5f) * HueBins));
    return std::clamp(bin, 0, HueBins - 1);
}

bool InHueClass(int bin, int peak)
{
    const int d = std::abs(bin - peak);
    return std::min(d, HueBins - d) <= HueHalfSpan;
}

struct Sample {
    std::vector<std::uint8_t> rgb; // composited over white, three bytes a pixel
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t columnStep = 1;
    std::vector<std::int32_t> rowAt; // each sampled row's y
};

Sample TakeSample(std::int32_t width, std::int32_t height, const ColourLayout& layout, const ColourRowFn& row)
{
    Sample s;
    s.columnStep = std::max(1, (width + SampleColumns - 1) / SampleColumns);
    s.columns = (width + s.columnStep - 1) / s.columnStep;
    const std::int32_t rowStep = std::max(1, height / SampleRows);
    s.rgb.reserve(static_cast<std::size_t>(s.columns) * 3 * static_cast<std::size_t>(height / rowStep + 1));
    for (std::int32_t y = rowStep / 2; y < height; y += rowStep) {
        const std::uint8_t* in = row(y);
        if (!in)
            continue;
        for (std::int32_t x = 0; x < width; x += s.columnStep) {
            const std::uint8_t* p = in + static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.bytesPerPixel);
            const std::uint32_t a = layout.alpha >= 0 ? p[layout.alpha] : 255u;
            for (const int c : {layout.red, layout.green, layout.blue})
                s.rgb.push_back(static_cast<std::uint8_t>((p[c] * a + 255u * (255u - a) + 127u) / 255u));
        }
        ++s.rows;
        s.rowAt.push_back(y);
    }
    return s;
}

// Whether the marked sampled pixels (rows of columns each) lie in lines at
// a regular pitch along the rows: pairs of them counted by their distance
// along a row, the most frequent distance beyond a line's own width
// holding most of them, half the pitch far fewer.
bool LinesAtAPitch(const std::vector<std::uint8_t>& marked, std::int32_t columns, std::int32_t rows)
{
    const std::int32_t most = std::min(MostPitchColumns, columns / 3);
    if (most < 4)
        return false;
    std::vector<double> pairs(static_cast<std::size_t>(most) + 2, 0.0);
    std::vector<std::int32_t> at;
    std::size_t count = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* row = marked.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
        at.clear();
        for (std::int32_t x = 0; x < columns; ++x)
            if (row[x])
                at.push_back(x);
        count += at.size();
        for (std::size_t i = 0; i < at.size(); ++i)
            for (std::size_t j = i + 1; j < at.size() && at[j] - at[i] <= most + 1; ++j)
                pairs[static_cast<std::size_t>(at[j] - at[i])] += 1.0;
    }
    if (count == 0)
        return false;
    // Per pair of places a distance apart, so that long distances, which
    // fewer pairs of a row span, count alike.
    for (std::int32_t d = 1; d <= most + 1; ++d)
        pairs[static_cast<std::size_t>(d)] *= static_cast<double>(columns) / static_cast<double>(columns - d);
    std::int32_t pitch = 2;
    for (std::int32_t d = 2; d <= most; ++d)
        if (pairs[static_cast<std::size_t>(d)] > pairs[static_cast<std::size_t>(pitch)])
            pitch = d;
    const double peak = pairs[static_cast<std::size_t>(pitch)];
    double trough = peak;
    for (std::int32_t d = 1; d < pitch; ++d)
        trough = std::min(trough, pairs[static_cast<std::size_t>(d)]);
    const double partners =
        pairs[static_cast<std::size_t>(pitch - 1)] + peak + pairs[static_cast<std::size_t>(pitch + 1)];
    return trough <= MostTroughOverPeak * peak && partners >= MinPartnerShare * static_cast<double>(count);
}

} // namespace

GreyOfColour PlanGreyOfColour(std::int32_t width, std::int32_t height, const ColourLayout& layout,
                              const ColourRowFn& row)
{
    GreyOfColour plan;
    if (width <= 0 || height <= 0)
        return plan;
    const Sample s = TakeSample(width, height, layout, row);
    const std::size_t n = s.rgb.size() / 3;
    if (n == 0)
        return plan;

    // The paper: the mean colour of the brightest quarter.
    std::vector<std::uint32_t> histogram(256, 0);
    std::vector<std::uint8_t> luma(n);
    for (std::size_t i = 0; i < n; ++i) {
        luma[i] = Luma(s.rgb[3 * i], s.rgb[3 * i + 1], s.rgb[3 * i + 2], 255u);
        ++histogram[luma[i]];
    }
    std::size_t above = 0;
    int quarter = 255;
    while (quarter > 0 && (above += histogram[static_cast<std::size_t>(quarter)]) < n / 4)
        --quarter;
    double paperSum[3] = {0, 0, 0};
    std::size_t paperCount = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (luma[i] >= quarter) {
            for (int c = 0; c < 3; ++c)
                paperSum[c] += s.rgb[3 * i + static_cast<std::size_t>(c)];
            ++paperCount;
        }
    float paperLn[3];
    for (int c = 0; c < 3; ++c)
        paperLn[c] = std::log(static_cast<float>(paperSum[c] / static_cast<double>(paperCount)) + 1.0f);
    const float paperLuma = static_cast<float>(quarter);
    if (paperLuma < 64.0f)
        return plan; // a dark picture: no paper to measure a tint against

    std::array<float, 256> ln{};
    for (int v = 0; v < 256; ++v)
        ln[static_cast<std::size_t>(v)] = std::log(static_cast<float>(v) + 1.0f);
    const auto density = [&](std::size_t i, float d[3]) {
        for (int c = 0; c < 3; ++c)
            d[c] = paperLn[c] - ln[s.rgb[3 * i + static_cast<std::size_t>(c)]];
    };
    // Each pixel's hue bin (-1: not coloured) and whether it is light.
    std::vector<std::int8_t> hue(n, -1);
    std::vector<std::uint8_t> light(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        float d[3];
        density(i, d);
        const Chroma c = ChromaOf(d);
        if (c.u * c.u + c.v * c.v >= MinChroma * MinChroma)
            hue[i] = static_cast<std::int8_t>(HueBin(c));
        light[i] = luma[i] >= LightShare * paperLuma;
    }
    // Whether each light coloured pixel lies in a short run along its row.
    const std::int32_t shortRun =
        std::max(ShortRunPixels, width / ShortRunWidthShare) / s.columnStep + 1;
    std::vector<std::uint8_t> thin(n, 0);
    for (std::int32_t r = 0; r < s.rows; ++r) {
        const std::size_t first = static_cast<std::size_t>(r) * static_cast<std::size_t>(s.columns);
        std::int32_t start = 0;
        for (std::int32_t x = 0; x <= s.columns; ++x) {
            const bool on = x < s.columns && hue[first + static_cast<std::size_t>(x)] >= 0 &&
                            light[first + static_cast<std::size_t>(x)];
            if (on)
                continue;
            if (x - start <= shortRun)
                for (std::int32_t k = start; k < x; ++k)
                    thin[first + static_cast<std::size_t>(k)] = 1;
            start = x + 1;
        }
    }
    // The hue of the thin light lines.
    std::array<std::size_t, HueBins> votes{};
    for (std::size_t i = 0; i < n; ++i)
        if (thin[i])
            ++votes[static_cast<std::size_t>(hue[i])];
    int peak = 0;
    std::size_t best = 0;
    for (int b = 0; b < HueBins; ++b) {
        std::size_t sum = 0;
        for (int k = -1; k <= 1; ++k)
            sum += votes[static_cast<std::size_t>((b + k + HueBins) % HueBins)];
        if (sum > best) {
            best = sum;
            peak = b;
        }
    }
    std::size_t lightAll = 0, lightThin = 0, dark = 0, ink = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ink += !light[i];
        if (hue[i] < 0 || !InHueClass(hue[i], peak))
            continue;
        if (!light[i])
            ++dark;
        else {
            ++lightAll;
            lightThin += thin[i];
        }
    }
    if (lightThin < MinGridPixels || static_cast<double>(lightThin) < MinGridShare * static_cast<double>(n) ||
        static_cast<double>(lightThin) < MinThinShare * static_cast<double>(lightAll) ||
        static_cast<double>(dark) > MostDarkShare * static_cast<double>(lightAll) ||
        static_cast<double>(ink) < MinInkShare * static_cast<double>(n))
        return plan;
    std::vector<std::uint8_t> lines(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        lines[i] = thin[i] && InHueClass(hue[i], peak);
    if (!LinesAtAPitch(lines, s.columns, s.rows))
        return plan;

    // The grid's density: the mean of its more saturated half (the lines'
    // cores, not their blurred edges).
    std::vector<float> chroma;
    for (std::size_t i = 0; i < n; ++i)
        if (thin[i] && InHueClass(hue[i], peak)) {
            float d[3];
            density(i, d);
            const Chroma c = ChromaOf(d);
            chroma.push_back(c.u * c.u + c.v * c.v); // squared: only their order counts
        }
    std::nth_element(chroma.begin(), chroma.begin() + static_cast<std::ptrdiff_t>(chroma.size() / 2), chroma.end());
    const float median = chroma[chroma.size() / 2];
    // Each against the paper beside it in its row (its neutral darkening
    // the least of the uncoloured pixels near), not the brightest paper: a
    // dimmer light is no part of the grid.
    std::vector<float> paperNear(n, 1e9f);
    for (std::size_t i = 0; i < n; ++i)
        if (hue[i] < 0 && light[i]) {
            float d[3];
            density(i, d);
            paperNear[i] = (d[0] + d[1] + d[2]) / 3.0f;
        }
    const std::int32_t reach = std::max(2, NearPaperPixels / s.columnStep);
    double gridSum[3] = {0, 0, 0};
    std::size_t gridCount = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (thin[i] && InHueClass(hue[i], peak)) {
            float d[3];
            density(i, d);
            const Chroma c = ChromaOf(d);
            if (c.u * c.u + c.v * c.v < median)
                continue;
            const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(s.columns));
            const std::size_t first = i - static_cast<std::size_t>(x);
            float near = 1e9f;
            for (std::int32_t k = std::max(0, x - reach); k <= std::min(s.columns - 1, x + reach); ++k)
                near = std::min(near, paperNear[first + static_cast<std::size_t>(k)]);
            if (near > 1e8f)
                continue;
            for (int k = 0; k < 3; ++k)
                gridSum[k] += d[k] - near;
            ++gridCount;
        }
    if (gridCount == 0)
        return plan;
    float g[3];
    for (int k = 0; k < 3; ++k)
        g[k] = static_cast<float>(gridSum[k] / static_cast<double>(gridCount));
    // The grid's chroma, neutral part removed: a pixel's share of the grid
    // is its own chroma projected on it, so that black, grey and a dimmer
    // paper (all neutral) hold none.
    const float mean = (g[0] + g[1] + g[2]) / 3.0f;
    const float cg[3] = {g[0] - mean, g[1] - mean, g[2] - mean};
    const float cg2 = cg[0] * cg[0] + cg[1] * cg[1] + cg[2] * cg[2];
    if (cg2 < MinChroma * MinChroma)
        return plan;
    plan.offset = 0.0f;
    for (int c = 0; c < 3; ++c) {
        plan.grid[static_cast<std::size_t>(c)] = g[c];
        plan.offset += cg[c] * paperLn[c] / cg2;
        for (int v = 0; v < 256; ++v)
            plan.share[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
                -cg[c] * ln[static_cast<std::size_t>(v)] / cg2;
    }
    std::vector<float> shares;
    for (std::size_t i = 0; i < n; ++i)
        if (thin[i] && InHueClass(hue[i], peak))
            shares.push_back(plan.offset + plan.share[0][s.rgb[3 * i]] + plan.share[1][s.rgb[3 * i + 1]] +
                             plan.share[2][s.rgb[3 * i + 2]]);
    const std::size_t at95 = shares.size() * 95 / 100;
    std::nth_element(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(at95), shares.end());
    plan.minShare = MinShare;
    plan.mostShare = std::max(1.0f, MostShareOverGrid * shares[at95]);
    {
        float paperRgb[3], gridRgb[3];
        for (int k = 0; k < 3; ++k) {
            paperRgb[k] = std::exp(paperLn[k]) - 1.0f;
            gridRgb[k] = std::exp(paperLn[k] - g[k]) - 1.0f;
        }
        const auto lumaOf = [](const float v[3]) { return 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2]; };
        plan.faintDensity = plan.mostShare * std::log(std::max(1.0f, lumaOf(paperRgb)) / std::max(1.0f, lumaOf(gridRgb)));
    }
    for (std::size_t k = 0; k <= GainSteps; ++k)
        for (std::size_t c = 0; c < 3; ++c)
            plan.gain[k][c] = std::exp(plan.mostShare * static_cast<float>(k) / GainSteps * plan.grid[c]);
    // The paper round each cell: the mean luma of its uncoloured light
    // pixels (the paper's grain; a grid's faint edges whose colour is lost
    // pull it a level or two down, the picture's own paper elsewhere).
    plan.cellsX = (width + plan.paperCell - 1) / plan.paperCell;
    plan.cellsY = (height + plan.paperCell - 1) / plan.paperCell;
    const auto cells = static_cast<std::size_t>(plan.cellsX) * static_cast<std::size_t>(plan.cellsY);
    const auto cellOf = [&](std::size_t i) {
        const std::size_t r = i / static_cast<std::size_t>(s.columns);
        const auto x = static_cast<std::int32_t>(i % static_cast<std::size_t>(s.columns)) * s.columnStep;
        return static_cast<std::size_t>(s.rowAt[r] / plan.paperCell) * static_cast<std::size_t>(plan.cellsX) +
               static_cast<std::size_t>(x / plan.paperCell);
    };
    std::vector<double> sum(cells, 0.0);
    std::vector<std::uint32_t> count(cells, 0);
    plan.paper.assign(cells, paperLuma);
    for (std::size_t i = 0; i < n; ++i)
        if (hue[i] < 0 && light[i]) {
            const std::size_t cell = cellOf(i);
            sum[cell] += luma[i];
            ++count[cell];
        }
    for (std::size_t k = 0; k < cells; ++k)
        if (count[k] > 0)
            plan.paper[k] = static_cast<float>(sum[k] / count[k]);
    plan.takesOutGrid = true;
    return plan;
}

void ColourRowToGrey(const GreyOfColour& plan, const ColourLayout& layout, std::int32_t y, const ColourRows& rows,
                     std::int32_t width, std::uint8_t* grey)
{
    const auto step = static_cast<std::size_t>(layout.bytesPerPixel);
    const std::uint8_t* p = rows.row;
    if (!plan.takesOutGrid) {
        constexpr ColourLayout Opaque32{4, Argb32Layout.red, Argb32Layout.green, Argb32Layout.blue, -1};
        if (layout.alpha < 0 && step == 4 && layout.red == Opaque32.red && layout.green == Opaque32.green &&
            layout.blue == Opaque32.blue)
            OpaqueRowToGrey<Opaque32>(p, width, grey); // a colour JPEG's: offsets the compiler knows
        else if (layout.alpha < 0) // opaque: compositing over white leaves the luma as it is
            for (std::int32_t x = 0; x < width; ++x, p += step)
                grey[x] = static_cast<std::uint8_t>((77u * p[layout.red] + 150u * p[layout.green] + 29u * p[layout.blue] + 128u) >> 8);
        else
            for (std::int32_t x = 0; x < width; ++x, p += step)
                grey[x] = Luma(p[layout.red], p[layout.green], p[layout.blue], p[layout.alpha]);
        return;
    }
    // Each pixel's share of the grid, the most over its 3 x 3 neighbours,
    // and the darkest plain luma among them.
    const auto w = static_cast<std::size_t>(width);
    std::vector<float> most(w, 0.0f), line(w);
    std::vector<std::uint8_t> darkest(w, 255), plainLine(w);
    for (const std::uint8_t* in : {rows.above, rows.row, rows.below}) {
        if (!in)
            continue;
        const std::uint8_t* q = in;
        for (std::size_t x = 0; x < w; ++x, q += step) {
            line[x] = plan.offset + plan.share[0][q[layout.red]] + plan.share[1][q[layout.green]] +
                      plan.share[2][q[layout.blue]];
            plainLine[x] = Luma(q[layout.red], q[layout.green], q[layout.blue], layout.alpha >= 0 ? q[layout.alpha] : 255u);
        }
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t left = x > 0 ? x - 1 : x, right = x + 1 < w ? x + 1 : x;
            most[x] = std::max(most[x], std::max(line[x], std::max(line[left], line[right])));
            darkest[x] = std::min(darkest[x], std::min(plainLine[x], std::min(plainLine[left], plainLine[right])));
        }
    }
    const float faintGain = std::exp(-plan.faintDensity);
    const std::size_t cellRow =
        static_cast<std::size_t>(std::clamp(y / plan.paperCell, 0, plan.cellsY - 1)) * static_cast<std::size_t>(plan.cellsX);
    for (std::int32_t x = 0; x < width; ++x, p += step) {
        const std::uint8_t r = p[layout.red], g = p[layout.green], b = p[layout.blue];
        const std::uint32_t a = layout.alpha >= 0 ? p[layout.alpha] : 255u;
        const std::uint8_t plain = Luma(r, g, b, a);
        const float share = most[static_cast<std::size_t>(x)];
        if (!(share > plan.minShare)) {
            grey[x] = plain;
            continue;
        }
        const float paper = plan.paper[cellRow + static_cast<std::size_t>(x / plan.paperCell)];
        // A JPEG keeps a thin line's colour at half strength, smeared: its
        // darkening, no more than the grid's, goes whole, unless ink twice
        // as dark lies beside it (the pixel is then the ink's edge).
        const float faint = (paper + 1.0f) * faintGain;
        if (static_cast<float>(plain) + 1.0f >= faint &&
            static_cast<float>(darkest[static_cast<std::size_t>(x)]) + 1.0f >= faint * faintGain) {
            grey[x] = std::max(plain, static_cast<std::uint8_t>(std::lround(paper)));
            continue;
        }
        const int k = static_cast<int>(std::min(share, plan.mostShare) / plan.mostShare * GainSteps + 0.5f);
        const std::array<float, 3>& f = plan.gain[static_cast<std::size_t>(k)];
        const auto lifted = [](std::uint8_t v, float by) {
            return static_cast<std::uint32_t>(std::clamp((static_cast<float>(v) + 1.0f) * by - 0.5f, 0.0f, 255.0f));
        };
        const std::uint8_t lift = Luma(lifted(r, f[0]), lifted(g, f[1]), lifted(b, f[2]), a);
        grey[x] = std::max(plain, std::min(lift, static_cast<std::uint8_t>(std::lround(paper))));
    }
}

bool ColourPictureToGrey(std::int32_t width, std::int32_t height, const ColourLayout& layout,
                         const ColourRowFn& rowAt, std::uint8_t* grey)
{
    const GreyOfColour plan = PlanGreyOfColour(width, height, layout, rowAt);
    const auto w = static_cast<std::size_t>(width);
    for (std::int32_t y = 0; y < height; ++y) {
        ColourRows rows;
        if (plan.takesOutGrid) { // in order, so that a ring of three rows serves
            rows.above = y > 0 ? rowAt(y - 1) : nullptr;
            rows.row = rowAt(y);
            rows.below = y + 1 < height ? rowAt(y + 1) : nullptr;
        } else {
            rows.row = rowAt(y);
        }
        if (!rows.row || (y > 0 && !rows.above && plan.takesOutGrid) ||
            (y + 1 < height && !rows.below && plan.takesOutGrid))
            return false;
        ColourRowToGrey(plan, layout, y, rows, width, grey + static_cast<std::size_t>(y) * w);
    }
    return true;
}

ColourRowRing::ColourRowRing(std::size_t rowBytes, FillFn fill) : m_rowBytes(rowBytes), m_fill(std::move(fill))
{
    try {
        m_rows.resize(3 * rowBytes);
    } catch (const std::bad_alloc&) {
        m_rows.clear();
    }
}

const std::uint8_t* ColourRowRing::Row(std::int32_t y)
{
    if (m_rows.empty())
        return nullptr;
    for (std::size_t k = 0; k < 3; ++k)
        if (m_y[k] == y)
            return m_rows.data() + k * m_rowBytes;
    std::uint8_t* row = m_rows.data() + m_next * m_rowBytes;
    m_y[m_next] = -1;
    if (!m_fill(y, row))
        return nullptr;
    m_y[m_next] = y;
    m_next = (m_next + 1) % 3;
    return row;
}

} // namespace tv

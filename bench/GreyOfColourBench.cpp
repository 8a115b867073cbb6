// A 4000 x 3000 colour photo made grey: the look at its colours, then the
// rows, on a page with a blue grid and on one without.
#include "picture/GreyOfColour.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t Width = 4000;
constexpr std::int32_t Height = 3000;
// Must agree with the bytes Photo writes: three a pixel, with no padding between rows.
constexpr tv::ColourLayout Rgb{3, 0, 1, 2, -1};

// Paper with a black ring of line and, with grid, blue millimetre lines.
std::vector<std::uint8_t> Photo(bool grid)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(Width) * Height * 3);
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            std::uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x));
            // The light grows from 200 at the top left to 249 at the bottom right, where (3999 +
            // 2999) * 50 / 7000 gives 49 in whole numbers.
            const std::uint8_t light = static_cast<std::uint8_t>(200 + (x + y) * 50 / (Width + Height));
            p[0] = p[1] = p[2] = light;
            // Lines one pixel wide and 12 apart that keep the paper's shading: where light is 200,
            // the three bytes become 94, 133 and 184.
            if (grid && (x % 12 == 0 || y % 12 == 0)) {
                p[0] = static_cast<std::uint8_t>(light * 120 / 255);
                p[1] = static_cast<std::uint8_t>(light * 170 / 255);
                p[2] = static_cast<std::uint8_t>(light * 235 / 255);
            }
            // Comes after the grid so that the ring covers it. Both bounds are strict: on the row
            // through the centre, only the pixels 1001 and 1002 away from it on either side are
            // ink.
            const std::int64_t dx = x - Width / 2, dy = y - Height / 2, r2 = dx * dx + dy * dy;
            if (r2 > 1000 * 1000 && r2 < 1003 * 1003)
                p[0] = p[1] = p[2] = 20;
        }
    return rgb;
}

void BM_GreyOfColour(benchmark::State& st)
{
    // Static, so both photos are built once, however often the library calls this function, and
    // outside the timed loop.
    static const std::vector<std::uint8_t> plain = Photo(false), gridded = Photo(true);
    const std::vector<std::uint8_t>& rgb = st.range(0) ? gridded : plain;
    const auto row = [&](std::int32_t y) { return rgb.data() + static_cast<std::size_t>(y) * Width * 3; };
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(Width) * Height);
    for (auto _ : st) {
        const tv::GreyOfColour plan = tv::PlanGreyOfColour(Width, Height, Rgb, row);
        // The first and the last row lack a neighbour on one side and pass null for it.
        for (std::int32_t y = 0; y < Height; ++y)
            tv::ColourRowToGrey(plan, Rgb, y, {y > 0 ? row(y - 1) : nullptr, row(y), y + 1 < Height ? row(y + 1) : nullptr},
                                Width, grey.data() + static_cast<std::size_t>(y) * Width);
        benchmark::DoNotOptimize(grey.data());
        st.counters["grid"] = plan.takesOutGrid ? 1 : 0;
    }
}
BENCHMARK(BM_GreyOfColour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Times the plan alone on the gridded photo; set against BM_GreyOfColour with argument 1, it shows
// how much of that time the rows take.
void BM_PlanGreyOfColour(benchmark::State& st)
{
    static const std::vector<std::uint8_t> gridded = Photo(true);
    const auto row = [&](std::int32_t y) { return gridded.data() + static_cast<std::size_t>(y) * Width * 3; };
    for (auto _ : st) {
        const tv::GreyOfColour plan = tv::PlanGreyOfColour(Width, Height, Rgb, row);
        benchmark::DoNotOptimize(plan.offset);
    }
}
BENCHMARK(BM_PlanGreyOfColour)->Unit(benchmark::kMillisecond);

} // namespace

// Fuzz target for the WNG reader, and the writer on what it read.
#include "core/ViewTransform.h"
#include "files/CoordinateFile.h"
#include "files/PercentProfile.h"
#include "files/WngFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// Reads the input as WNG text, writes the resulting Drawing as WNG text and reads that back, all
// at one scale. The reader leaves out the last third-column point, so the second read can give
// fewer points and is not compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::int16_t width = tv::fuzz::TakeClientWidth(data, size);
    const float k = tv::PercentScale(width, tv::ViewTransform{});
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto drawing = std::make_unique<tv::Drawing>();
    auto profile = std::make_unique<tv::NormalisedProfile>();
    const bool within = tv::ParseWngText(text, k, *drawing, *profile);
    if (drawing->count < 0 || drawing->count > tv::MaxPoints || profile->count != drawing->count)
        __builtin_trap();
    if (within) {
        std::string dat;
        tv::AppendDatLines(dat, *profile, drawing->count);
    }
    // Also runs after a refused read, on the second-column points kept by then.
    const std::string wng = tv::WngFileText(*drawing, k, "fuzz.WNG");
    tv::ParseWngText(wng, k, *drawing, *profile);
    return 0;
}

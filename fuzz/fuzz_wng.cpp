// Fuzz target for the WNG reader, and the writer on what it read.
#include "core/ViewTransform.h"
#include "files/CoordinateFile.h"
#include "files/PercentProfile.h"
#include "files/WngFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first two bytes pick the client width, so odd scales (zero,
    // negative) are explored too; the rest is the file.
    std::int16_t width = 800;
    if (size >= 2) {
        std::memcpy(&width, data, 2);
        data += 2;
        size -= 2;
    }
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
    const std::string wng = tv::WngFileText(*drawing, k, "fuzz.WNG");
    tv::ParseWngText(wng, k, *drawing, *profile);
    return 0;
}

// Fuzz target for the KOO and Kelmora profile reader and its output name.
#include "core/ViewTransform.h"
#include "files/CoordinateFile.h"
#include "files/ForeignProfile.h"
#include "files/PercentProfile.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// Parses the input as a foreign profile at a scale taken from its first two bytes, and writes and
// centres the result only when the parse accepts it. The count check follows either outcome, so a
// refused input must also leave Drawing and profile in step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::int16_t width = tv::fuzz::TakeClientWidth(data, size);
    const float k = tv::PercentScale(width, tv::ViewTransform{});
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto drawing = std::make_unique<tv::Drawing>();
    auto profile = std::make_unique<tv::NormalisedProfile>();
    if (tv::ParseForeignProfile(text, k, *drawing, *profile)) {
        std::string dat;
        tv::AppendDatLines(dat, *profile, drawing->count);
        tv::CentreDrawing(*drawing);
    }
    if (drawing->count < 0 || drawing->count > tv::MaxPoints || profile->count != drawing->count)
        __builtin_trap();
    const std::string out = tv::ForeignOutputName(text.substr(0, 300));
    // The size test comes first, since size() - 5 would wrap round for a shorter name.
    if (out.size() < 5 || out.compare(out.size() - 5, 5, "C.DAT") != 0)
        __builtin_trap();
    return 0;
}

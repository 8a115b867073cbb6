// Fuzz target for the coordinate-file reader: the first eight bytes choose the
// read scale, the rest is the file. Reading must not fault, must keep to
// MaxPoints, and the normalised lines written from the result must read back.
#include "core/Drawing.h"
#include "files/CoordinateFile.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"
#include "text/Messages.h"
#include "text/SilentUi.h"
#include "text/UserInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int64_t scale = 791;
    if (size >= 8) {
        std::memcpy(&scale, data, 8);
        data += 8;
        size -= 8;
    }
    tv::SilentUi ui;
    const int language = 2;
    const tv::Messenger messenger{ui, language};
    tv::Drawing drawing;
    tv::ParseDatPoints(drawing, messenger, std::string_view(reinterpret_cast<const char*>(data), size), scale);
    if (drawing.count < 0 || drawing.count > tv::MaxPoints)
        std::abort();
    if (drawing.count == 0)
        return 0;

    const tv::XExtent x = tv::ScanXExtent(drawing);
    const double c = static_cast<double>(x.max) - x.min;
    if (c == 0)
        return 0;
    tv::NormalisedProfile profile;
    for (const tv::DrawingPoint& p : drawing)
        profile.pairs[static_cast<std::size_t>(profile.count++)] = {static_cast<float>((p.x - static_cast<double>(x.min)) / c),
                                                                    static_cast<float>(p.y / c)};
    std::string text;
    tv::AppendDatLines(text, profile, profile.count);
    tv::LineReader reader(text);
    int lines = 0;
    while (auto line = reader.Next()) {
        float a = 0;
        float b = 0;
        if (tv::ScanFormat(*line, "%f %f", {&a, &b}) != 2 || a < 0.0f || a > 1.0f)
            std::abort();
        ++lines;
    }
    if (lines != profile.count)
        std::abort();
    return 0;
}

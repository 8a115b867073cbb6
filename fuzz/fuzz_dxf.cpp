// Fuzz target for the DXF import: reading, the joining walk and the scaling.
#include "core/ViewTransform.h"
#include "files/DxfImport.h"
#include "fuzz/FuzzSupport.h"
#include "text/Messages.h"
#include "text/SilentUi.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// Runs the same bytes through the segment reader alone and then through the full import, trapping
// when a result breaks a limit. The first two bytes, when there are that many, set the client
// width and the rest is the DXF text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::int16_t width = tv::fuzz::TakeClientWidth(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<tv::DxfSegment> segments;
    // ParseDxf hands back only a Drawing, so the segment limit and the finite end points can be
    // checked only on a separate read.
    tv::ReadDxfSegments(text, segments);
    if (segments.size() > static_cast<std::size_t>(tv::MaxDxfSegments))
        __builtin_trap();
    for (const tv::DxfSegment& s : segments) {
        if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) || !std::isfinite(s.y2))
            __builtin_trap();
    }

    tv::SilentUi ui;
    const int language = 2;
    const tv::Messenger messenger{ui, language};
    auto drawing = std::make_unique<tv::Drawing>();
    tv::ParseDxf(*drawing, tv::ViewTransform{}, messenger, text, width);
    if (drawing->count < 0 || drawing->count > tv::MaxPoints)
        __builtin_trap();
    // Centring leaves the leftmost point at x = 0.
    if (drawing->count > 0) {
        // Starts from a real point, so the minimum is right even when every x is positive.
        std::int32_t minX = (*drawing)[0].x;
        for (const tv::DrawingPoint& p : *drawing)
            minX = p.x < minX ? p.x : minX;
        if (minX != 0)
            __builtin_trap();
    }
    return 0;
}

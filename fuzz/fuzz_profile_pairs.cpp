// Fuzz target for the .DAT read as a profile to match or blend to: the first
// byte chooses the blend, the rest is the file. Reading must keep to
// MaxPoints; a match must give one point per pair, every station on the
// chord, whatever the numbers read.
#include "core/Drawing.h"
#include "files/ProfilePairs.h"
#include "transform/StationMatch.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double blend = 0.0;
    if (size >= 1) {
        blend = data[0] / 255.0;
        ++data;
        --size;
    }
    const tv::ProfilePairs read = tv::ParseProfilePairs(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.pairs.size() > static_cast<std::size_t>(tv::MaxPoints) || (read.tooMany && read.pairs.size() != tv::MaxPoints))
        std::abort();
    tv::Drawing outline;
    const tv::DrawingPoint points[] = {{1000, 0}, {700, 60}, {300, 80}, {0, 0}, {300, -40}, {700, -30}};
    for (const tv::DrawingPoint& p : points)
        outline[outline.count++] = p;
    const tv::MatchedOutline m = tv::MatchStations(outline, read.pairs, blend);
    if (!m.drawing)
        return 0;
    if (m.drawing->count != static_cast<int>(read.pairs.size()))
        std::abort();
    for (const tv::DrawingPoint& p : *m.drawing)
        if (p.x < 0 || p.x > tv::MatchedChord)
            std::abort();
    return 0;
}

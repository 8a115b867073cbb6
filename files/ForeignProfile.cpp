// Reading KOO and Kelmora profiles into the Drawing and a coordinate file.
#include "files/ForeignProfile.h"

#include "files/PercentProfile.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"
#include "files/FileNames.h"
#include "files/SafeWriter.h"
#include "text/Messages.h"

#include <algorithm>

namespace tv {

std::string ForeignOutputName(std::string_view inputPath)
{
    const std::size_t nameStart = FileNameStart(inputPath);
    const std::size_t keep = inputPath.size() - nameStart >= 4 ? inputPath.size() - 4 : nameStart;
    std::string out(inputPath.substr(0, keep));
    out += "C.DAT";
    return out;
}

bool ParseForeignProfile(std::string_view text, float k, Drawing& drawing, NormalisedProfile& profile)
{
    ClearDrawing(drawing);
    profile.count = 0;
    bool begun = false;
    LineReader lines(text);
    std::string line;
    while (std::optional<std::string_view> piece = lines.Next()) {
        line.assign(*piece);
        std::replace(line.begin(), line.end(), ',', ' ');
        float x = 0.0f, y = 0.0f;
        if (ScanFormat(line, "%f %f", {&x, &y}) != 2)
            continue;
        // Whatever precedes the trailing edge (a title, a point count, other
        // data) is not part of the profile.
        if (x == 100.0f && y == 0.0f)
            begun = true;
        if (!begun)
            continue;
        if (drawing.count == MaxPoints)
            return false;
        AppendPercentPoint(drawing, profile, ToPercentPoint(x, y, k));
    }
    return true;
}

bool ImportForeignProfile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                          std::int16_t clientWidth, std::string_view extension)
{
    // This import reports a coordinate file it cannot create as not written.
    return ImportPercentFile(drawing, view, messenger, name, clientWidth, extension, ParseForeignProfile,
                             [](std::string& input) { return ForeignOutputName(input); }, WriteFailure::CannotWrite);
}

} // namespace tv

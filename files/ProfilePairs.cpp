// Reading a .DAT's pairs in chords.
#include "files/ProfilePairs.h"

#include "files/FileNames.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"

#include <new>

namespace tv {

ProfilePairs ParseProfilePairs(std::string_view text)
{
    ProfilePairs out;
    LineReader lines(text);
    while (std::optional<std::string_view> line = lines.Next()) {
        float x = 0.0f, y = 0.0f;
        if (ScanFormat(*line, "%f %f", {&x, &y}) != 2)
            continue;
        if (out.pairs.size() == static_cast<std::size_t>(MaxPoints)) {
            out.tooMany = true;
            break;
        }
        out.pairs.push_back({x, y});
    }
    return out;
}

std::optional<ProfilePairs> ReadProfilePairs(std::string& name)
{
    // Memory running out on the way is a file that could not be read, as
    // for every reader.
    try {
        const std::optional<std::string> text = ReadForcedFile(name, "DAT");
        if (!text)
            return std::nullopt;
        return ParseProfilePairs(*text);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace tv

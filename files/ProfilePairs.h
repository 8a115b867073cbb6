// A coordinate file (.DAT) read as it stands, in chords: the profile another outline is matched or blended to.
#pragma once

#include "files/CoordinateFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct ProfilePairs {
    std::vector<ProfilePair> pairs;
    bool tooMany = false; // more point lines than a Drawing holds; pairs keeps the first MaxPoints
};

// The point lines of text, read as the .DAT import reads them ("%f %f" at
// the start of a line; title lines and decimal commas skipped), without any
// scaling to pixels.
ProfilePairs ParseProfilePairs(std::string_view text);

// The same from a file; name takes the extension "DAT" and is found as the
// readers find theirs. nullopt when it cannot be opened, or memory runs out
// reading it.
std::optional<ProfilePairs> ReadProfilePairs(std::string& name);

} // namespace tv

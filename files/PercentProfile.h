// Profiles read in percent of the chord (WNG, KOO and Kelmora files): the
// scale, each value in pixels and in chords, and the coordinate file that
// such an import writes beside its input.
#pragma once

#include "core/Drawing.h"
#include "files/CoordinateFile.h"
#include "files/SafeWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

struct Messenger;
struct ViewTransform;

// k = S / 100 in single precision, S being the ReadScale.
float PercentScale(std::int16_t clientWidth, const ViewTransform& view);

// One point of a percent file in both forms the imports keep.
struct PercentPoint {
    DrawingPoint pixel; // (trunc(x * k), trunc(y * k)), the products in double precision
    ProfilePair chord;  // (x / 100, y / 100) in single precision
};
PercentPoint ToPercentPoint(float x, float y, float k);

// Appends point to the Drawing and the profile, which the percent readers keep
// pair for pair (profile.count == drawing.count). The Drawing must not be full.
void AppendPercentPoint(Drawing& drawing, NormalisedProfile& profile, const PercentPoint& point);

// The last step of a percent import once its input is parsed within the
// point limit: writes the profile's first drawing.count pairs to datPath (no
// rotation, no closing line) and centres the Drawing. A file that cannot be
// created is reported as createFailure with datPath, a failed write as
// MsgCannotWrite; either leaves the Drawing uncentred and any earlier file
// intact. A Drawing without a point writes nothing and leaves any file at
// datPath as it is. Returns true when the file was written completely.
bool WriteProfileAndCentre(Drawing& drawing, const NormalisedProfile& profile, const Messenger& messenger,
                           const std::string& datPath, WriteFailure createFailure);

// A percent reader's parse: fills the Drawing and the profile pair for pair;
// false when the text holds more than the point limit.
using PercentParser = bool (*)(std::string_view text, float k, Drawing& drawing, NormalisedProfile& profile);

// The whole of a percent import: reads name with extension forced onto it,
// parses it (the point-limit message when parse says so), then writes the
// coordinate file datPath(name) and centres, as WriteProfileAndCentre does.
// Returns whether the file was opened; memory running out on the way is a
// file not read, with the Drawing put back.
bool ImportPercentFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                       std::int16_t clientWidth, std::string_view extension, PercentParser parse,
                       const std::function<std::string(std::string& name)>& datPath, WriteFailure createFailure);

} // namespace tv

// The rib at its real size: the outline as a DXF drawing (R12) or an SVG picture, in millimetres.
#pragma once

#include "core/Drawing.h"
#include "files/CoordinateFile.h"

#include <string>
#include <string_view>

namespace tv {

struct Messenger;

enum class RibFormat { Dxf, Svg };

// The chords a rib may have, in millimetres: from a hundredth of a
// millimetre to a hundred metres.
constexpr double MinRibChordMm = 0.01;
constexpr double MaxRibChordMm = 100000.0;

// The extension a rib file is written with ("DXF", "SVG").
std::string_view RibExtension(RibFormat format);

// The outline as the .DAT holds it (from the trailing edge, in chords),
// scaled by chordMm: the leading edge at x = 0, the trailing edge at x =
// chordMm, y up. One closed POLYLINE of the profile's vertices on layer 0,
// the drawing's units millimetres; lines end in CR LF.
std::string RibDxfText(const NormalisedProfile& profile, double chordMm);
// The same as one closed path, black hairline, no fill; width and height in
// mm with a viewBox in mm (one user unit a millimetre) and a margin of 2 mm
// all round, y turned down as SVG wants it.
std::string RibSvgText(const NormalisedProfile& profile, double chordMm);

// Writes the Drawing (not changed) as a rib of chordMm millimetres through
// the safe writer: name takes the format's extension (ForceExtension). A
// Drawing without a chord (empty, or every point on one x) writes nothing
// and returns false; a file that cannot be created or written shows its
// message and returns false.
bool ExportRibFile(const Drawing& drawing, const Messenger& messenger, std::string& name, RibFormat format,
                   double chordMm);

} // namespace tv

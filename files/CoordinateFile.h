// The coordinate file (.DAT): one "x y" line per point, in chords.
#pragma once

#include "core/Drawing.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

struct Document;
struct Messenger;
struct ViewTransform;
class TextFileWriter;

struct ProfilePair {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const ProfilePair&, const ProfilePair&) = default;
};

// Pairs in chords; one slot more than a Drawing for the closing copy.
struct NormalisedProfile {
    std::array<ProfilePair, MaxPoints + 1> pairs{};
    int count = 0;
};

// Pixel length of one chord when a chord-unit file is read: W - Ox + 1.
std::int64_t ReadScale(std::int16_t clientWidth, const ViewTransform& view);

// One "%7.5f %7.5f" line (CR LF) per pair, for the first count pairs.
void AppendDatLines(std::string& out, const NormalisedProfile& profile, int count);
// Writes those lines; false at the first line that cannot be written.
bool WriteDatLines(TextFileWriter& file, const NormalisedProfile& profile, int count);

// The name ExportDatFile writes: the chosen name with the extension "DAT"
// (ForceExtension).
std::string DatExportName(const std::string& chosen);

// Rotates the Drawing to start at its first point of largest x.
void RotateToTrailingEdge(Drawing& drawing);
// The points in chords, as the .DAT holds them: x from the smallest x, both
// coordinates divided by the extent along x. Empty (count 0) when every
// point shares one x.
NormalisedProfile NormaliseByChord(const Drawing& drawing);

// Rotates the Drawing to start at its first point of largest x, normalises it
// by the chord and writes the .DAT file (see DatExportName), closing the
// outline in the file only. When every point shares one x the chord is 0 and
// nothing can be normalised: the file is then created empty, holding no point
// rather than a made-up one. name becomes the .DAT name, and once the file is
// created it takes the extension "TVL". Returns true when the file was written
// completely, or when an empty Drawing left nothing to write.
bool ExportDatFile(Drawing& drawing, const Messenger& messenger, std::string& name);

// Replaces the Drawing by the point lines of text, each (trunc(S * x), trunc(S * y)).
void ParseDatPoints(Drawing& drawing, const Messenger& messenger, std::string_view text, std::int64_t scale);
// The same from a file; name takes the extension "DAT".
// A file that cannot be opened changes nothing and says nothing. Returns
// whether the file was opened (false: not found, or not a regular file).
bool ImportDatFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth);

// v * scale in double precision, truncated toward zero (saturating).
std::int32_t ScaleToPixel(float v, double scale);

} // namespace tv

// Import of the percent-of-chord profiles of other airfoil programs: WinFoil
// .KOO files and Kelmora .DAT files.
#pragma once

#include "core/Drawing.h"
#include "files/CoordinateFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

struct Messenger;
struct ViewTransform;

// The coordinate file an import of inputPath writes: the path with the last
// four characters of its final component replaced by "C.DAT" (wing.KOO gives
// wingC.DAT). A final component shorter than four characters is replaced
// whole, so the output stays in the input's folder; it never names the input.
std::string ForeignOutputName(std::string_view inputPath);

// Replaces the Drawing by the profile of text at scale k: the point lines
// ("x y", a comma read as a separator) from the first one that is exactly
// (100, 0) to the end. profile receives the same points in chords, pair for
// pair. Returns false when a point would be taken beyond MaxPoints: the
// Drawing then holds the first MaxPoints points.
bool ParseForeignProfile(std::string_view text, float k, Drawing& drawing, NormalisedProfile& profile);

// Reads a WinFoil (extension "KOO") or Kelmora ("DAT") profile, forcing the
// extension onto name, writes it as the coordinate file ForeignOutputName
// names and centres the Drawing. A file that cannot be opened changes nothing
// and says nothing; the point limit shows its message and writes no file; an
// output that cannot be created or written shows MsgCannotWrite and leaves the
// Drawing uncentred. A file without the (100, 0) line gives an empty Drawing
// and an empty coordinate file. Returns whether the file was opened.
bool ImportForeignProfile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                          std::int16_t clientWidth, std::string_view extension);

} // namespace tv

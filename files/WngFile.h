// The WNG file: a table of profile rows in percent, wrapped in the header
// lines of a mail attachment.
#pragma once

#include "core/Drawing.h"
#include "files/CoordinateFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

struct Messenger;
struct ViewTransform;

// Marks a column of a WngRow that holds no value; written as "*".
constexpr float WngNoValue = 9999.0f;

struct WngRow {
    float x = 0.0f;
    float second = WngNoValue; // points whose x falls below the previous point's
    float third = WngNoValue;  // the others
};

// The whole file (CR LF lines) for the Drawing at scale k (pixels per
// percent), fileName standing in the header. Rows of equal x are merged; the
// count line still gives the number of points.
std::string WngFileText(const Drawing& drawing, float k, std::string_view fileName);

// The name ExportWngFile writes for a chosen name: it takes the extension
// "WNG" (ForceExtension).
std::string WngExportName(const std::string& chosen);

// Writes the Drawing as a WNG file under WngExportName(name), which name takes. The Drawing is not changed. A failure shows MsgCannotCreate or
// MsgCannotWrite with the path and leaves any earlier file intact. Returns
// true when the file was written completely.
bool ExportWngFile(const Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth);

// Replaces the Drawing by the outline of WNG text at scale k: the
// second-column points in file order, then the third-column points in
// reverse order without the one read last; profile receives the same points
// in chords, pair for pair. Returns false when the two columns together
// would exceed MaxPoints: the Drawing then holds the second-column points
// read so far.
bool ParseWngText(std::string_view text, float k, Drawing& drawing, NormalisedProfile& profile);

// Reads a WNG file (name takes the extension "WNG"), writes
// its outline as the coordinate file beside it (name then ends in "DAT") and
// centres the Drawing. A file that cannot be opened changes nothing and says
// nothing; the point limit shows its message and writes no file; a coordinate
// file that cannot be created or written is reported and leaves the Drawing
// uncentred. Returns whether the file was opened.
bool ImportWngFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth);

} // namespace tv

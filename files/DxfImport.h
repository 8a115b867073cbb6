// Import of ASCII DXF drawings: the straight pieces of the ENTITIES section
// joined into one outline, scaled to the window width and centred.
#pragma once

#include "core/Drawing.h"
#include "files/CoordinateFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct Messenger;
struct ViewTransform;

// One straight piece in the units of the DXF file.
struct DxfSegment {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    friend bool operator==(const DxfSegment&, const DxfSegment&) = default;
};

constexpr int MaxDxfSegments = MaxPoints;

enum class DxfReadEnd {
    EndSec,       // the ENTITIES section ended
    EndOfData,    // the text ended first (before ENTITIES or before its ENDSEC)
    SegmentLimit, // a segment was to be opened when MaxDxfSegments existed
};

// Appends to segments (expected empty) the pieces of the LINE, LWPOLYLINE,
// POLYLINE/VERTEX, ARC and CIRCLE entities of text's ENTITIES section, in
// file order; never more than MaxDxfSegments. Every coordinate appended is
// finite. Says how reading ended.
DxfReadEnd ReadDxfSegments(std::string_view text, std::vector<DxfSegment>& segments);

// Walks the segments into outline: the first segment as read, then always the
// far end of the remaining segment with the end point nearest to the last
// point (squared Euclidean distance in double precision; ties go to the lowest
// segment index, then to its first end point). Writes segments.size() + 1
// pairs, or none for no segment. Needs segments.size() <= MaxDxfSegments and
// finite coordinates.
void JoinDxfSegments(std::span<const DxfSegment> segments, NormalisedProfile& outline);

// Replaces the Drawing by the outline of the DXF text, scaled so that its x
// extent spans clientWidth - 2 - the origin x, then centred. A text whose
// segments pass the limit shows the point-limit message and leaves the
// Drawing empty; one that yields MaxPoints + 1 outline points shows the same
// message and keeps the first MaxPoints. The view is not changed.
void ParseDxf(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string_view text,
              std::int16_t clientWidth);

// Forces the extension "DXF" onto name and imports that file with ParseDxf.
// A file that cannot be opened changes nothing and says nothing. Returns
// whether the file was opened.
bool ImportDxfFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth);

} // namespace tv

// Reading the entities of a DXF drawing, walking them into one outline and
// scaling it into the Drawing.
#include "files/DxfImport.h"

#include "core/Numeric.h"
#include "core/ViewTransform.h"
#include "files/LinePieces.h"
#include "files/ScanFormat.h"
#include "files/FileNames.h"
#include "text/Messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace tv {

namespace {

constexpr std::size_t DxfLineMax = 255;
constexpr double DxfPi = 3.1415926535;
// A code line that holds no integer: it matches no code, so its pair is passed over.
constexpr std::int32_t NoGroupCode = Int32Min;

// How a reading step ended; Pair only from NextEntityPair, for a pair read.
enum class Step { Continue, EndOfData, SegmentLimit, Pair };

struct FloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// What the handlers read. A code an entity does not give keeps the value the
// previous entity of the same kind left; every value is 0 at the start of an
// import.
struct LineValues {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};
struct ArcValues {
    float cx = 0.0f, cy = 0.0f, r = 0.0f, start = 0.0f, end = 0.0f;
};
struct CircleValues {
    float cx = 0.0f, cy = 0.0f, r = 0.0f;
};

struct DxfContext {
    // Pieces of DxfLineMax, empty lines included: a DXF value may be empty (an
    // unnamed layer, an empty header string) and skipping it would pair each
    // following code with the wrong line.
    LineReader lines;
    std::vector<DxfSegment>& segments;
    FloatPoint opened; // first end point of the segment being built
    LineValues line;
    FloatPoint vertex; // the polyline's 10 and 20
    ArcValues arc;
    CircleValues circle;
};

// The first word of a line, as "%s" reads it; empty for a blank line.
std::string_view FirstWord(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && IsCSpace(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !IsCSpace(line[end]))
        ++end;
    return line.substr(start, end - start);
}

bool BeginsWith(std::string_view text, std::string_view keyword)
{
    return text.substr(0, keyword.size()) == keyword;
}

std::int32_t GroupCode(std::string_view line)
{
    std::int32_t code = 0;
    return ParseInt(line, code) > 0 ? code : NoGroupCode;
}

// Reads a number into value. A line without a number, or with one that is not
// finite (nan, inf, or too large for single precision), counts as a code not
// given: value keeps what it held. So no NaN or infinity ever reaches a segment.
void ReadNumber(std::string_view line, float& value)
{
    float v = 0.0f;
    if (ParseFloat(line, v) > 0 && std::isfinite(v))
        value = v;
}

// Opens a segment at p; false when MaxDxfSegments segments exist already.
bool OpenSegment(DxfContext& c, FloatPoint p)
{
    if (c.segments.size() >= static_cast<std::size_t>(MaxDxfSegments))
        return false;
    c.opened = p;
    return true;
}

void CloseSegment(DxfContext& c, FloatPoint p)
{
    c.segments.push_back({c.opened.x, c.opened.y, p.x, p.y});
}

// Reads the code line of the next pair; false when the text ends there.
bool NextCode(DxfContext& c, std::int32_t& code)
{
    const std::optional<std::string_view> line = c.lines.NextRaw();
    if (!line)
        return false;
    code = GroupCode(*line);
    return true;
}

// Reads the value line of a pair whose code line was read.
bool NextValue(DxfContext& c, std::string_view& value)
{
    const std::optional<std::string_view> line = c.lines.NextRaw();
    if (!line)
        return false;
    value = *line;
    return true;
}

bool ReadPair(DxfContext& c, std::int32_t& code, std::string_view& value)
{
    return NextCode(c, code) && NextValue(c, value);
}

// The next pair of an entity: Step::Pair, or Step::Continue once the code
// line of the next code 0 is read (the entity ends), or Step::EndOfData.
Step NextEntityPair(DxfContext& c, std::int32_t& code, std::string_view& value)
{
    if (!NextCode(c, code))
        return Step::EndOfData;
    if (code == 0)
        return Step::Continue;
    return NextValue(c, value) ? Step::Pair : Step::EndOfData;
}

// The LINE handler: pairs up to and including the code line of the next code 0.
Step ReadLineEntity(DxfContext& c)
{
    LineValues& v = c.line;
    for (;;) {
        std::int32_t code = 0;
        std::string_view value;
        if (const Step end = NextEntityPair(c, code, value); end != Step::Pair)
            return end;
        switch (code) {
        case 10: ReadNumber(value, v.x1); break;
        case 20: ReadNumber(value, v.y1); break;
        case 11: ReadNumber(value, v.x2); break;
        case 21:
            ReadNumber(value, v.y2);
            if (v.x1 != v.x2 || v.y1 != v.y2) {
                if (!OpenSegment(c, {v.x1, v.y1}))
                    return Step::SegmentLimit;
                CloseSegment(c, {v.x2, v.y2});
            }
            break;
        default: break;
        }
    }
}

// One polyline vertex. A vertex equal to the previous one adds nothing; after
// the (0, 0) the polyline starts from, the piece to the vertex is of zero length.
Step AddVertex(DxfContext& c, FloatPoint& previous)
{
    const FloatPoint v = c.vertex;
    if (v.x == previous.x && v.y == previous.y)
        return Step::Continue;
    if (previous.x == 0.0f && previous.y == 0.0f)
        previous = v;
    if (!OpenSegment(c, previous))
        return Step::SegmentLimit;
    CloseSegment(c, v);
    previous = v;
    return Step::Continue;
}

// The LWPOLYLINE and POLYLINE handler, VERTEX entities included. nextName
// receives the line after the code 0 that ends the polyline: the name of the
// next entity.
Step ReadPolyline(DxfContext& c, std::string_view& nextName)
{
    FloatPoint previous{0.0f, 0.0f};
    for (;;) {
        std::int32_t code = 0;
        std::string_view value;
        if (!NextCode(c, code))
            return Step::EndOfData;
        if (!NextValue(c, value))
            return Step::EndOfData;
        if (code == 0) {
            if (BeginsWith(value, "VERTEX"))
                continue;
            nextName = value;
            return Step::Continue;
        }
        if (code == 10) {
            ReadNumber(value, c.vertex.x);
        } else if (code == 20) {
            ReadNumber(value, c.vertex.y);
            if (const Step s = AddVertex(c, previous); s != Step::Continue)
                return s;
        }
    }
}

// The point at angle a (degrees) of the circle (cx, cy, r).
FloatPoint CirclePoint(float cx, float cy, float r, float a)
{
    const double t = static_cast<double>(a) * DxfPi / 180.0;
    return {static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t))};
}

// A negative radius gives no circle: its steps would run backward for ever.
// Nor does one whose points would not fit single precision, so every point
// built stays finite. A radius of 0 steps by infinity: its centre, twice.
bool UsableCircle(float cx, float cy, float r)
{
    constexpr double largest = std::numeric_limits<float>::max();
    return r >= 0.0f && std::fabs(double{cx}) + r <= largest && std::fabs(double{cy}) + r <= largest;
}

// Pieces from p(start) over p(start), p(start + step), ... while the angle is
// below (or, with inclusive, up to) end, then to p(end). A step that no longer
// advances the angle (a huge angle, a tiny step) ends the walk there instead
// of repeating one point until the segment limit. The segment limit bounds
// the walk of a large radius, whose pieces number about r (arc) or 4 r (circle).
Step AddCirclePieces(DxfContext& c, float cx, float cy, float r, float start, float end, float step, bool inclusive)
{
    if (!OpenSegment(c, CirclePoint(cx, cy, r, start)))
        return Step::SegmentLimit;
    for (float a = start; inclusive ? a <= end : a < end;) {
        const FloatPoint p = CirclePoint(cx, cy, r, a);
        CloseSegment(c, p);
        if (!OpenSegment(c, p))
            return Step::SegmentLimit;
        const float next = a + step;
        if (!(next > a))
            break;
        a = next;
    }
    CloseSegment(c, CirclePoint(cx, cy, r, end));
    return Step::Continue;
}

Step AddArc(DxfContext& c)
{
    const ArcValues& v = c.arc;
    float end = v.end;
    if (end == 0.0f)
        end = 360.0f;
    if (end < v.start)
        end += 360.0f;
    if (v.start == end || !UsableCircle(v.cx, v.cy, v.r))
        return Step::Continue;
    // About r pieces whatever the sweep. An end still below the start (a start
    // beyond 360) runs no step: the arc is then the one piece p(start)-p(end).
    const float step = (end - v.start) / v.r;
    return AddCirclePieces(c, v.cx, v.cy, v.r, v.start, end, step, true);
}

Step AddCircle(DxfContext& c)
{
    const CircleValues& v = c.circle;
    if (!UsableCircle(v.cx, v.cy, v.r))
        return Step::Continue;
    const float step = 360.0f / v.r / 4.0f;
    return AddCirclePieces(c, v.cx, v.cy, v.r, 0.0f, 360.0f, step, false);
}

// The ARC and CIRCLE handlers: pairs up to and including the code line of the
// next code 0; the piece is built when the code that closes it (51, 40) is read.
Step ReadArcEntity(DxfContext& c, bool circle)
{
    for (;;) {
        std::int32_t code = 0;
        std::string_view value;
        if (const Step end = NextEntityPair(c, code, value); end != Step::Pair)
            return end;
        Step s = Step::Continue;
        if (circle) {
            switch (code) {
            case 10: ReadNumber(value, c.circle.cx); break;
            case 20: ReadNumber(value, c.circle.cy); break;
            case 40:
                ReadNumber(value, c.circle.r);
                s = AddCircle(c);
                break;
            default: break;
            }
        } else {
            switch (code) {
            case 10: ReadNumber(value, c.arc.cx); break;
            case 20: ReadNumber(value, c.arc.cy); break;
            case 40: ReadNumber(value, c.arc.r); break;
            case 50: ReadNumber(value, c.arc.start); break;
            case 51:
                ReadNumber(value, c.arc.end);
                s = AddArc(c);
                break;
            default: break;
            }
        }
        if (s != Step::Continue)
            return s;
    }
}

// Finds the ENTITIES section and gives the name of its first entity; false
// when the text ends first.
bool FindEntities(DxfContext& c, std::string_view& firstName)
{
    std::int32_t code = 0;
    std::string_view value;
    do {
        if (!ReadPair(c, code, value))
            return false;
    } while (code != 0 && !BeginsWith(FirstWord(value), "SECTION"));
    do {
        if (!ReadPair(c, code, value))
            return false;
    } while (!BeginsWith(FirstWord(value), "ENTITIES"));
    if (!ReadPair(c, code, value))
        return false;
    firstName = value;
    return true;
}

} // namespace

DxfReadEnd ReadDxfSegments(std::string_view text, std::vector<DxfSegment>& segments)
{
    DxfContext c{LineReader(text, DxfLineMax), segments, {}, {}, {}, {}, {}};
    std::string_view name;
    if (!FindEntities(c, name))
        return DxfReadEnd::EndOfData;
    // A line that names no handled entity is passed over one line at a time,
    // which skips the pairs of TEXT, POINT, SEQEND and the like.
    for (;;) {
        const std::string_view word = FirstWord(name);
        if (BeginsWith(word, "ENDSEC"))
            return DxfReadEnd::EndSec;
        Step s = Step::Continue;
        std::optional<std::string_view> next;
        if (BeginsWith(word, "LINE")) {
            s = ReadLineEntity(c);
        } else if (BeginsWith(word, "LWPOLYLINE") || BeginsWith(word, "POLYLINE")) {
            std::string_view after;
            s = ReadPolyline(c, after);
            next = after;
        } else if (BeginsWith(word, "ARC")) {
            s = ReadArcEntity(c, false);
        } else if (BeginsWith(word, "CIRCLE")) {
            s = ReadArcEntity(c, true);
        }
        if (s == Step::SegmentLimit)
            return DxfReadEnd::SegmentLimit;
        if (s == Step::EndOfData)
            return DxfReadEnd::EndOfData;
        if (!next)
            next = c.lines.NextRaw();
        if (!next)
            return DxfReadEnd::EndOfData;
        name = *next;
    }
}

void JoinDxfSegments(std::span<const DxfSegment> segments, NormalisedProfile& outline)
{
    outline.count = 0;
    if (segments.empty())
        return;
    const DxfSegment& first = segments.front();
    outline.pairs[0] = {first.x1, first.y1};
    outline.pairs[1] = {first.x2, first.y2};
    int count = 2;
    // The segments not yet walked, in their original order: the nearest end
    // point is the first one met at the smallest distance, which is the lowest
    // segment and its first end on a tie. Squared distances in double
    // precision: single precision would call 4096^2 and 4096^2 + 1 a tie and
    // could walk to the farther end. Held as doubles (exactly the floats read)
    // so the loop converts nothing.
    struct Ends {
        double x1, y1, x2, y2;
    };
    std::vector<Ends> rest;
    rest.reserve(segments.size() - 1);
    for (const DxfSegment& s : segments.subspan(1))
        rest.push_back({s.x1, s.y1, s.x2, s.y2});
    while (!rest.empty()) {
        const ProfilePair last = outline.pairs[static_cast<std::size_t>(count - 1)];
        const double lx = last.x, ly = last.y;
        double best = std::numeric_limits<double>::infinity();
        std::size_t hit = 0;
        bool reachedFirstEnd = true;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const Ends& e = rest[i];
            const double a = (e.x1 - lx) * (e.x1 - lx) + (e.y1 - ly) * (e.y1 - ly);
            const double b = (e.x2 - lx) * (e.x2 - lx) + (e.y2 - ly) * (e.y2 - ly);
            const double nearest = b < a ? b : a;
            if (nearest < best) {
                best = nearest;
                hit = i;
                reachedFirstEnd = !(b < a);
            }
        }
        // The walk goes on from the far end of the segment it reached.
        const Ends& e = rest[hit];
        outline.pairs[static_cast<std::size_t>(count++)] =
            reachedFirstEnd ? ProfilePair{static_cast<float>(e.x2), static_cast<float>(e.y2)}
                            : ProfilePair{static_cast<float>(e.x1), static_cast<float>(e.y1)};
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(hit));
    }
    outline.count = count;
}

void ParseDxf(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string_view text,
              std::int16_t clientWidth)
{
    ClearDrawing(drawing);
    std::vector<DxfSegment> segments;
    segments.reserve(static_cast<std::size_t>(MaxDxfSegments));
    // A text that ends early (before ENTITIES, or before its ENDSEC) is not
    // waited on: what was collected up to its end is the outline, and before
    // ENTITIES nothing is.
    if (ReadDxfSegments(text, segments) == DxfReadEnd::SegmentLimit) {
        // The Drawing stays empty: no part of an unfinished walk is shown.
        ShowPointLimitMessage(messenger);
        return;
    }
    if (segments.empty())
        return;

    float xMin = segments.front().x1, xMax = xMin;
    for (const DxfSegment& s : segments) {
        xMin = std::fmin(xMin, std::fmin(s.x1, s.x2));
        xMax = std::fmax(xMax, std::fmax(s.x1, s.x2));
    }
    auto outline = std::make_unique<NormalisedProfile>();
    JoinDxfSegments(segments, *outline);

    // When every end point shares one x the scale is undefined; the outline
    // then keeps the file's units (scale 1). So it does when the x extent is
    // so narrow that the scale overflows single precision.
    float s = 1.0f;
    if (xMax != xMin) {
        const long double span = static_cast<long double>(clientWidth) - 2 - view.originX;
        const float scaled = static_cast<float>(span / (static_cast<long double>(xMax) - xMin));
        if (std::isfinite(scaled))
            s = scaled;
    }
    // 3000 segments walk into 3001 points, one more than the Drawing holds:
    // the last is dropped and the user told, as any reader that meets too
    // many points does.
    const bool tooMany = outline->count > MaxPoints;
    const int count = tooMany ? MaxPoints : outline->count;
    for (int i = 0; i < count; ++i) {
        const ProfilePair p = outline->pairs[static_cast<std::size_t>(i)];
        // x passes through single precision before it is cut, y does not.
        drawing[i].x = TruncToInt32(static_cast<float>(double{s} * p.x));
        drawing[i].y = TruncToInt32(double{s} * p.y);
    }
    drawing.count = count;
    CentreDrawing(drawing);
    if (tooMany)
        ShowPointLimitMessage(messenger);
}

bool ImportDxfFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth)
{
    const std::optional<std::string> text = ReadForcedFile(name, "DXF");
    if (!text)
        return false;
    const Drawing before = drawing;
    return ParseOrRestore(
        [&] {
            ParseDxf(drawing, view, messenger, *text, clientWidth);
            return true;
        },
        [&] { drawing = before; });
}

} // namespace tv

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
    std::string_view text;
    std::size_t pos = 0;     // where the next piece starts
    bool pieceFull = false;  // the last piece filled DxfLineMax without reaching its newline
    std::vector<DxfSegment>& segments;
    FloatPoint opened; // first end point of the segment being built
    LineValues line;
    FloatPoint vertex; // the polyline's 10 and 20
    ArcValues arc;
    CircleValues circle;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first word of a line, as "%s" reads it; empty for a blank line.
std::string_view FirstWord(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    return line.substr(start, end - start);
}

bool BeginsWith(std::string_view text, std::string_view keyword)
{
    return text.substr(0, keyword.size()) == keyword;
}

// The next line, split as LineReader splits text into pieces of DxfLineMax,
// except that empty lines count: a DXF value may be empty (an unnamed layer,
// an empty header string) and skipping it would pair each following code with
// the wrong line. The newline left over from a line that filled a whole piece
// is no line of its own, or a line of 255 characters would shift the pairs.
std::optional<std::string_view> NextLine(DxfContext& c)
{
    for (;;) {
        if (c.pos >= c.text.size())
            return std::nullopt;
        const std::size_t start = c.pos;
        const std::size_t limit = std::min(c.text.size(), start + DxfLineMax);
        const std::size_t newline = c.text.substr(start, limit - start).find('\n');
        const std::size_t end = newline == std::string_view::npos ? limit : start + newline;
        const bool afterFullPiece = c.pieceFull;
        c.pieceFull = end == limit;
        c.pos = end < limit ? end + 1 : end;
        std::string_view piece = c.text.substr(start, end - start);
        piece = piece.substr(0, piece.find('\0')); // a C string stops at its first NUL
        while (!piece.empty() && static_cast<unsigned char>(piece.back()) < 32)
            piece.remove_suffix(1);
        if (!(afterFullPiece && piece.empty()))
            return piece;
    }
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
    const std::optional<std::string_view> line = NextLine(c);
    if (!line)
        return false;
    code = GroupCode(*line);
    return true;
}

// Reads the value line of a pair whose code line was read.
bool NextValue(DxfContext& c, std::string_view& value)
{
    const std::optional<std::string_view> line = NextLine(c);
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
    DxfContext c{text, 0, false, segments, {}, {}, {}, {}, {}};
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
            next = NextLine(c);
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
    // The segments not yet walked, column by column, kept in their original
    // order: the nearest end point is then the first one in that order whose
    // distance equals the smallest, which is the lowest segment and its first
    // end on a tie. Squared distances in double precision: single precision
    // would call 4096^2 and 4096^2 + 1 a tie and could walk to the farther end.
    constexpr std::size_t Lanes = 8;
    auto wholeLanes = [](std::size_t k) { return (k + Lanes - 1) / Lanes * Lanes; };
    std::size_t n = segments.size() - 1;
    const std::size_t capacity = wholeLanes(n) + Lanes;
    // Held as doubles (exactly the floats read) so the hot loop converts nothing.
    std::vector<double> x1(capacity), y1(capacity), x2(capacity), y2(capacity);
    std::vector<double> d1(capacity), dm(capacity);
    const std::array<std::vector<double>*, 4> columns{&x1, &y1, &x2, &y2};
    // The distances are taken over whole lanes; the slots past the live
    // segments repeat the first one, which ties with it and loses on order.
    auto pad = [&] {
        for (std::vector<double>* column : columns)
            std::fill(column->begin() + static_cast<std::ptrdiff_t>(n),
                      column->begin() + static_cast<std::ptrdiff_t>(wholeLanes(n)), (*column)[0]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const DxfSegment& s = segments[i + 1];
        x1[i] = s.x1;
        y1[i] = s.y1;
        x2[i] = s.x2;
        y2[i] = s.y2;
    }
    pad();
    while (n > 0) {
        const ProfilePair last = outline.pairs[static_cast<std::size_t>(count - 1)];
        const double lx = last.x, ly = last.y;
        const std::size_t padded = wholeLanes(n);
        for (std::size_t i = 0; i < padded; ++i) {
            const double dx1 = x1[i] - lx, dy1 = y1[i] - ly;
            const double dx2 = x2[i] - lx, dy2 = y2[i] - ly;
            const double a = dx1 * dx1 + dy1 * dy1;
            const double b = dx2 * dx2 + dy2 * dy2;
            d1[i] = a;
            dm[i] = b < a ? b : a;
        }
        // The smallest distance, lane by lane so that no long chain of
        // comparisons waits on itself; then its first place.
        double lane[Lanes];
        std::copy(dm.begin(), dm.begin() + Lanes, lane);
        for (std::size_t i = Lanes; i < padded; i += Lanes) {
            for (std::size_t j = 0; j < Lanes; ++j)
                lane[j] = dm[i + j] < lane[j] ? dm[i + j] : lane[j];
        }
        double best = lane[0];
        for (std::size_t j = 1; j < Lanes; ++j)
            best = lane[j] < best ? lane[j] : best;
        std::size_t hit = 0;
        while (hit + 1 < n && dm[hit] != best)
            ++hit;
        // The walk goes on from the far end of the segment it reached.
        outline.pairs[static_cast<std::size_t>(count++)] =
            d1[hit] == dm[hit] ? ProfilePair{static_cast<float>(x2[hit]), static_cast<float>(y2[hit])}
                               : ProfilePair{static_cast<float>(x1[hit]), static_cast<float>(y1[hit])};
        for (std::vector<double>* column : columns)
            std::copy(column->begin() + static_cast<std::ptrdiff_t>(hit + 1),
                      column->begin() + static_cast<std::ptrdiff_t>(n), column->begin() + static_cast<std::ptrdiff_t>(hit));
        --n;
        pad();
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

void ImportDxfFile(Drawing& drawing, const ViewTransform& view, const Messenger& messenger, std::string& name,
                   std::int16_t clientWidth)
{
    const std::optional<std::string> text = ReadForcedFile(name, "DXF");
    if (!text)
        return;
    ParseDxf(drawing, view, messenger, *text, clientWidth);
}

} // namespace tv

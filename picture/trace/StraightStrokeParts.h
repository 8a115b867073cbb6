// The pieces the straight-stroke stage is made of, shared by its files: the
// straight edges of the loops, the lines gathered from them, and a line
// followed along the picture. Only the stage's own files include this.
#pragma once

#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"
#include "picture/trace/TraceTuning.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tv::strokes {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// The picture's ink, read at points in picture pixels.
class Ink {
public:
    explicit Ink(const TracePicture& p)
        : m_picture(p), m_width(p.Width()), m_height(p.Height()), m_packed(p.bits.width > 0)
    {
    }

    // The pixel under a point; outside the picture is paper.
    bool At(Vec2 p) const
    {
        // Inside, the point is not negative: the cast is its floor.
        if (!Inside(p))
            return false;
        const auto x = static_cast<std::int32_t>(p.x), y = static_cast<std::int32_t>(p.y);
        if (m_packed) {
            const PackedInkPage& bits = m_picture.bits;
            return ((bits.words[static_cast<std::size_t>(y) * bits.wordsPerRow + (static_cast<std::size_t>(x) >> 6)] >>
                     (63 - (x & 63))) &
                    1u) != 0;
        }
        const GreyImage& g = m_picture.grey;
        return g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] <=
               m_picture.threshold;
    }
    bool Inside(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height; }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }

private:
    const TracePicture& m_picture;
    std::int32_t m_width, m_height;
    bool m_packed;
};

// A straight stretch of a loop: its ends and its points.
struct Edge {
    Vec2 a, b;
    double length = 0.0;
    const InkLoop* loop = nullptr;
    std::size_t first = 0, last = 0; // its points, last may pass the loop's end
};

struct StraightEdges {
    std::vector<Edge> edges; // longest first
    bool cancelled = false;
    bool gaveUp = false; // more edges than the tuning allows
};

// The longest straight stretches of every loop worth looking at, each point
// within the tuning's tolerance of its stretch. Linear in the loops' points.
StraightEdges FindStraightEdges(const std::vector<InkLoop>& loops, const StraightStrokeTuning& tuning,
                                const std::function<bool()>& goOn);

// A straight line of ink: its centre line through origin along direction,
// its width, and the stretch of it its edges cover.
struct Line {
    Vec2 origin, along, across; // across = along turned a quarter
    double width = 0.0;
    double from = 0.0, to = 0.0;
    double evidence = 0.0; // the length of its edges
};

struct FoundLines {
    std::vector<Line> lines;
    bool cancelled = false;
    bool gaveUp = false;
};

// The edges that are one side of a stroke of one width, collinear ones (both
// sides of a line, its pieces between the places it crosses) gathered into
// one line each, every line fitted to all its edges. Near-linear in the
// edges: a cell index keeps each edge to the lines passing near it.
FoundLines GatherLines(const Ink& ink, const std::vector<Edge>& edges, const StraightStrokeTuning& tuning,
                       const std::function<bool()>& goOn);

// What the line's band holds at one place along it.
enum class State : std::uint8_t { Empty, Alone, Touched };

struct Section {
    State state = State::Empty;
    double up = 0.0, down = 0.0; // how far ink joined to the band reaches beyond it, each side
    double centre = 0.0;         // of the band's ink, across the line
    double inked = 0.0;          // px of ink across the band
};

// The line's band read across at places along it.
class LineWalk {
public:
    LineWalk(const Ink& ink, const Line& line, const StraightStrokeTuning& tuning)
        : m_ink(ink), m_line(line), m_band(line.width / 2 + tuning.bandMargin),
          m_beside(std::max(2.0, tuning.besideWidths * line.width))
    {
    }

    double Band() const { return m_band; }
    double Reach() const { return m_beside; }

    Vec2 At(double t, double s) const { return m_line.origin + t * m_line.along + s * m_line.across; }
    bool InPicture(double t) const { return m_ink.Inside(At(t, 0.0)); }

    // Whether anything is inked across the band and beside it.
    bool AnyInk(double t) const;
    Section Across(double t) const;

private:
    const Ink& m_ink;
    const Line& m_line;
    double m_band;
    double m_beside;
};

// A line followed on the picture: what its band holds at each pixel step
// along it, from origin on.
struct Followed {
    enum Outcome { Ok, Cancelled, TooMuch };
    Line line; // refitted
    std::vector<Section> sections;
    double origin = 0.0;
    Outcome outcome = Ok;
};

// The band followed from its edges' stretch out both ways to where it holds
// no ink for a few pixels; then the line refitted to the middle of its lone
// ink there and followed again, as the edges' fit may be a few hundredths
// of a degree off. walked counts the places followed, against the tuning's
// bound, over all lines. Linear in the places followed.
Followed FollowLine(const Ink& ink, Line line, const StraightStrokeTuning& tuning, std::size_t& walked,
                    const std::function<bool()>& goOn);

} // namespace tv::strokes

// A line followed along the picture: what its band holds at each place,
// and the line refitted to the middle of its own ink.
#include "picture/trace/StraightStrokeParts.h"

#include <algorithm>

namespace tv::strokes {

// The samples across are taken from the place on the centre line, as
// At(t, s) adds them: the same points, a sum fewer each.
bool LineWalk::AnyInk(double t) const
{
    // The samples run half a pixel apart over the band and m_beside on either side of it; the 1e-9
    // keeps the last one when the steps' sum lands a hair past the limit.
    const Vec2 centre = m_line.origin + t * m_line.along;
    for (double s = -(m_band + m_beside); s <= m_band + m_beside + 1e-9; s += 0.5)
        if (m_ink.At(centre + s * m_line.across))
            return true;
    return false;
}

// Takes one section square to the line. The state comes from the line's own width, while the
// centre and the inked length come from the whole band, so an Empty section can still carry a
// centre other than zero.
Section LineWalk::Across(double t) const
{
    const Vec2 centre = m_line.origin + t * m_line.along;
    const auto inkAt = [&](double s) { return m_ink.At(centre + s * m_line.across); };
    Section section;
    int inked = 0, samples = 0;
    for (double s = -m_line.width / 2; s <= m_line.width / 2 + 1e-9; s += 0.5) {
        inked += inkAt(s);
        ++samples;
    }
    // Measures the unbroken ink that starts half a pixel outside the band on one side. The first
    // blank sample ends it, so a stroke that lies beside the line with a gap between counts as 0.
    const auto beyond = [&](double sign) {
        double reach = 0.0;
        for (double s = 0.5; s <= m_beside + 1e-9; s += 0.5) {
            if (!inkAt(sign * (m_band + s)))
                break;
            reach = s;
        }
        return reach;
    };
    section.up = beyond(1.0);
    section.down = beyond(-1.0);
    double sum = 0;
    int count = 0;
    for (double s = -m_band; s <= m_band + 1e-9; s += 0.5)
        if (inkAt(s)) {
            sum += s;
            ++count;
        }
    section.centre = count > 0 ? sum / count : 0.0;
    section.inked = 0.5 * count;
    // Fewer than half the samples inked makes it Empty: a width of 3 gives 7 samples, so 3 inked
    // are Empty and 4 are not.
    if (2 * inked < samples)
        section.state = State::Empty;
    else
        section.state = section.up >= 1.0 || section.down >= 1.0 ? State::Touched : State::Alone;
    return section;
}

// Walks the line, fits a new one through the centres of its clean sections and walks again, three
// passes at most. In an Ok result sections[k] lies at t = origin + k and was measured from the
// returned line; from and to stay as given, even where the ink was followed past them.
Followed FollowLine(const Ink& ink, Line line, const StraightStrokeTuning& tuning, std::size_t& walked,
                    const std::function<bool()>& goOn)
{
    std::vector<Section> sections;
    double origin = 0.0;
    Line previous = line;
    std::vector<Section> previousSections;
    double previousOrigin = 0.0;
    std::size_t previousInk = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const LineWalk walk(ink, line, tuning);
        const auto first = static_cast<std::ptrdiff_t>(std::floor(line.from));
        const auto last = static_cast<std::ptrdiff_t>(std::ceil(line.to));
        std::vector<Section> middle;
        middle.reserve(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, last - first + 1)));
        for (std::ptrdiff_t t = first; t <= last; ++t)
            middle.push_back(walk.Across(static_cast<double>(t)));
        // Gaps of one or two empty sections are bridged and the third in a row stops the walk; the
        // empty ones at the tail are then dropped, so that out ends on ink.
        const auto extend = [&](std::ptrdiff_t from, std::ptrdiff_t step, std::vector<Section>& out) {
            int empty = 0;
            for (std::ptrdiff_t t = from; walk.InPicture(static_cast<double>(t)) && empty < 3; t += step) {
                out.push_back(walk.Across(static_cast<double>(t)));
                empty = out.back().state == State::Empty ? empty + 1 : 0;
            }
            while (!out.empty() && out.back().state == State::Empty)
                out.pop_back();
        };
        std::vector<Section> before, after;
        extend(first - 1, -1, before);
        extend(last + 1, 1, after);
        walked += middle.size() + before.size() + after.size();
        // The caller's running total decides when goOn is asked, once it passes a multiple of
        // 100,000: going from 99,950 to 100,070 asks, going on to 100,190 does not.
        if (walked / 100'000 != (walked - middle.size() - before.size() - after.size()) / 100'000 && !goOn())
            return {line, {}, 0.0, Followed::Cancelled};
        // More line than any plan holds (a page of grid paper cut as
        // ink): the picture is left as it is.
        if (static_cast<double>(walked) > tuning.mostLinePixels)
            return {line, {}, 0.0, Followed::TooMuch};
        // The sections before were gathered walking outwards, so they are reversed to keep t
        // rising by one.
        sections.assign(before.rbegin(), before.rend());
        sections.insert(sections.end(), middle.begin(), middle.end());
        sections.insert(sections.end(), after.begin(), after.end());
        origin = static_cast<double>(first) - static_cast<double>(before.size());
        // A refit that follows the line less far is undone.
        const auto inked = static_cast<std::size_t>(
            std::count_if(sections.begin(), sections.end(), [](const Section& c) { return c.state != State::Empty; }));
        // An equal count is undone too. Line, sections and origin go back together, since the
        // centres are offsets from the line they were walked on.
        if (pass > 0 && inked <= previousInk) {
            line = previous;
            sections = std::move(previousSections);
            origin = previousOrigin;
            break;
        }
        previous = line;
        previousOrigin = origin;
        previousInk = inked;
        // Kept aside without a copy; the walk's next pass fills sections anew.
        std::swap(previousSections, sections);
        // From here the newest sections are in previousSections, so each way out below must move
        // them back.
        const std::vector<Section>& current = previousSections;
        double n = 0, st = 0, sc = 0, stt = 0, stc = 0;
        for (std::size_t k = 0; k < current.size(); ++k)
            if (current[k].state == State::Alone && current[k].up == 0 && current[k].down == 0) {
                const double t = origin + static_cast<double>(k), c = current[k].centre;
                n += 1;
                st += t;
                sc += c;
                stt += t * t;
                stc += t * c;
            }
        const double d = n * stt - st * st;
        // Too few clean sections to trust a slope: the line stays as it was walked.
        if (n < 8 || d <= 0) {
            sections = std::move(previousSections);
            break;
        }
        const double slope = (n * stc - st * sc) / d, at = (sc - slope * st) / n;
        const double ends = std::max(std::abs(at + slope * origin),
                                     std::abs(at + slope * (origin + static_cast<double>(current.size()))));
        // A shift under a quarter pixel at both ends ends the passes, and the last pass never
        // refits, as its new line would go unwalked.
        if (ends < 0.25 || pass == 2) {
            sections = std::move(previousSections);
            break;
        }
        // The origin moves along the old across, so this comes before the directions change.
        // Scaling along back to length 1 keeps t in pixels.
        line.origin = line.origin + at * line.across;
        const Vec2 along = line.along + slope * line.across;
        line.along = (1.0 / Length(along)) * along;
        line.across = {-line.along.y, line.along.x};
    }
    return {line, std::move(sections), origin, Followed::Ok};
}

} // namespace tv::strokes

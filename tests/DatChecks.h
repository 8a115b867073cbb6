// A written .DAT read back as plain pairs, and its distance to the true curve it was traced from.
#pragma once

#include "tests/ProfileCurve.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tv::test {

inline std::vector<Vec> DatPoints(const std::string& text)
{
    std::vector<Vec> points;
    std::istringstream in(text);
    Vec p;
    while (in >> p.x >> p.y)
        points.push_back(p);
    return points;
}

struct DatFit {
    double worst = 0.0;
    double rms = 0.0;
};

// Each pair, in chords from the leading edge along the chord, put back on
// the true curve through its own leading and trailing edges: the distance
// in the curve's pixels.
inline DatFit FitInChords(const std::vector<Vec>& chords, const TrueCurve& truth)
{
    const Vec le = truth.LeadingEdge(), te = truth.TrailingEdge();
    const double chord = std::hypot(te.x - le.x, te.y - le.y);
    const Vec along{(te.x - le.x) / chord, (te.y - le.y) / chord};
    const Vec up{along.y, -along.x}; // the picture's y runs down
    DatFit fit;
    for (const Vec& p : chords) {
        const double d = truth.Distance(le.x + chord * (p.x * along.x + p.y * up.x), le.y + chord * (p.x * along.y + p.y * up.y));
        fit.worst = std::max(fit.worst, d);
        fit.rms += d * d;
    }
    fit.rms = chords.empty() ? 1e9 : std::sqrt(fit.rms / static_cast<double>(chords.size()));
    return fit;
}

} // namespace tv::test

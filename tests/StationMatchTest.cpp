// Matching an outline to another profile's stations and blending the two: counts, stations, surfaces, shapes.
#include "ProfileCurve.h"
#include "TestSupport.h"

#include "core/Numeric.h"
#include "files/ProfilePairs.h"
#include "transform/StationMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::TrueCurve;
using test::Vec;

// The true curve as a Drawing of n points from the trailing edge (the
// picture's y turned up), closer at both edges as a trace spaces them: each
// surface at cosine steps of its arc.
Drawing DrawingOf(const TrueCurve& truth, int n, bool reversed = false)
{
    const std::vector<Vec>& p = truth.Points();
    std::size_t lead = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
        if (std::hypot(p[k].x - truth.LeadingEdge().x, p[k].y - truth.LeadingEdge().y) <
            std::hypot(p[lead].x - truth.LeadingEdge().x, p[lead].y - truth.LeadingEdge().y))
            lead = k;
    Drawing d;
    const int half = n / 2;
    for (int i = 0; i < n; ++i) {
        const int j = reversed ? (n - i) % n : i;
        const bool first = j < half;
        const double f = (1.0 - std::cos(std::numbers::pi * (first ? j : j - half) / (first ? half : n - half))) / 2.0;
        const double k = first ? f * static_cast<double>(lead)
                               : static_cast<double>(lead) + f * static_cast<double>(p.size() - lead);
        const Vec& q = p[std::min(p.size() - 1, static_cast<std::size_t>(k))];
        d[d.count++] = {RoundHalfUp(q.x), RoundHalfUp(-q.y)};
    }
    return d;
}

std::vector<ProfilePair> PairsOf(const std::string& file)
{
    std::vector<ProfilePair> pairs;
    for (const Vec& v : test::AirfoilInChords(file))
        pairs.push_back({static_cast<float>(v.x), static_cast<float>(v.y)});
    return pairs;
}

// The station of each pair, as the match reads it: x from the smallest, in
// units of the extent along x.
std::vector<double> StationsOf(const std::vector<ProfilePair>& pairs)
{
    double lo = pairs[0].x, hi = pairs[0].x;
    for (const ProfilePair& p : pairs) {
        lo = std::min(lo, static_cast<double>(p.x));
        hi = std::max(hi, static_cast<double>(p.x));
    }
    std::vector<double> s;
    for (const ProfilePair& p : pairs)
        s.push_back((p.x - lo) / (hi - lo));
    return s;
}

// The farthest any matched point lies from the true curve, in the curve's
// pixels, once put back through the curve's leading and trailing edges.
double WorstDistance(const Drawing& matched, const TrueCurve& truth)
{
    const Vec le = truth.LeadingEdge(), te = truth.TrailingEdge();
    const double chord = std::hypot(te.x - le.x, te.y - le.y);
    const Vec along{(te.x - le.x) / chord, (te.y - le.y) / chord};
    const Vec up{along.y, -along.x};
    double worst = 0.0;
    for (const DrawingPoint& q : matched) {
        const double u = static_cast<double>(q.x) / MatchedChord, v = static_cast<double>(q.y) / MatchedChord;
        const double d = truth.Distance(le.x + chord * (u * along.x + v * up.x), le.y + chord * (u * along.y + v * up.y));
        worst = std::max(worst, d);
    }
    return worst;
}

struct MatchCase {
    const char* outlineFile;
    double chord;
    double turnDegrees;
    int points;
    bool reversed; // the outline runs round the lower surface first
    const char* profileFile;
};

TEST(StationMatch, TheOutlineTakesTheProfilesCountAndStationsAndKeepsItsShape)
{
    const MatchCase cases[] = {
        {"e387.dat", 1800, 3.0, 160, false, "naca2412.dat"},
        {"sd7062.dat", 1100, -2.0, 240, true, "clarky.dat"},
        {"naca2412.dat", 3000, 0.0, 400, false, "s1223.dat"},
        {"rg15.dat", 1000, 10.0, 120, false, "rg15.dat"},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.outlineFile) + " to " + c.profileFile);
        test::Placement place;
        place.chord = c.chord;
        place.turnDegrees = c.turnDegrees;
        place.left = 300;
        place.middle = 700;
        const TrueCurve truth(test::ReadProfileFile(c.outlineFile), place);
        const std::vector<ProfilePair> profile = PairsOf(c.profileFile);
        const MatchedOutline m = MatchStations(DrawingOf(truth, c.points, c.reversed), profile);
        ASSERT_TRUE(m.drawing);
        ASSERT_EQ(m.drawing->count, static_cast<int>(profile.size()));
        const std::vector<double> s = StationsOf(profile);
        for (int j = 0; j < m.drawing->count; ++j)
            EXPECT_NEAR(static_cast<double>((*m.drawing)[j].x) / MatchedChord, s[static_cast<std::size_t>(j)], 5e-7) << j;
        // Each surface on its own side: the profile's first points above the
        // chord are the outline's upper surface, whichever way it ran.
        const int lead = static_cast<int>(std::min_element(s.begin(), s.end()) - s.begin());
        EXPECT_GT((*m.drawing)[lead / 2].y, 0);
        EXPECT_LT((*m.drawing)[lead + (m.drawing->count - lead) / 2].y, 0);
        // Read on a curve between whole-pixel points: within a pixel of the
        // true curve (straight pieces cut the nose by up to 5 px here).
        EXPECT_LT(WorstDistance(*m.drawing, truth), 1.0);
    }
}

TEST(StationMatch, BlendingGivesTheOutlineAtZeroTheProfileAtOneAndTheMiddleBetween)
{
    test::Placement place;
    place.chord = 1500;
    place.turnDegrees = 1.0;
    const TrueCurve truth(test::ReadProfileFile("sd7062.dat"), place);
    const Drawing outline = DrawingOf(truth, 200);
    const std::vector<ProfilePair> profile = PairsOf("naca2412.dat");

    const MatchedOutline matched = MatchStations(outline, profile);
    const MatchedOutline zero = MatchStations(outline, profile, 0.0);
    const MatchedOutline one = MatchStations(outline, profile, 1.0);
    const MatchedOutline half = MatchStations(outline, profile, 0.5);
    ASSERT_TRUE(matched.drawing && zero.drawing && one.drawing && half.drawing);
    EXPECT_EQ(test::Points(*zero.drawing), test::Points(*matched.drawing));
    const std::vector<double> s = StationsOf(profile);
    for (int j = 0; j < one.drawing->count; ++j) {
        const ProfilePair& p = profile[static_cast<std::size_t>(j)];
        // The profile's own pairs, exactly as a million units hold them.
        EXPECT_EQ((*one.drawing)[j], (DrawingPoint{RoundHalfUp(s[static_cast<std::size_t>(j)] * MatchedChord),
                                                   RoundHalfUp(static_cast<double>(p.y) * MatchedChord)}));
        EXPECT_EQ((*half.drawing)[j].x, (*one.drawing)[j].x);
        EXPECT_NEAR((*half.drawing)[j].y, ((*zero.drawing)[j].y + (*one.drawing)[j].y) / 2.0, 1.0);
    }
}

TEST(StationMatch, NoOutlineOrNoProfileIsRefusedByName)
{
    const Drawing outline = test::MakeDrawing({{100, 0}, {50, 10}, {0, 0}, {50, -8}});
    const std::vector<ProfilePair> good{{1, 0}, {0.5f, 0.05f}, {0, 0}, {0.5f, -0.04f}, {1, 0}};
    EXPECT_EQ(MatchStations(Drawing{}, good).problem, StationProblem::NoOutline);
    EXPECT_EQ(MatchStations(test::MakeDrawing({{5, 5}, {5, 5}}), good).problem, StationProblem::NoOutline);
    ASSERT_TRUE(MatchStations(outline, good).drawing);

    const std::vector<std::vector<ProfilePair>> bad{
        {},
        {{1, 0}, {0, 0}},                                    // two points
        {{0.5f, 0}, {0.5f, 0.1f}, {0.5f, -0.1f}},            // no extent along x
        {{1, 0}, {0.5f, NAN}, {0, 0}},                       // not a number
        {{1, 0}, {0.5f, 0.05f}, {-INFINITY, 0}, {0.5f, -0.04f}},
    };
    for (const std::vector<ProfilePair>& profile : bad) {
        const MatchedOutline m = MatchStations(outline, profile);
        EXPECT_FALSE(m.drawing);
        EXPECT_EQ(m.problem, StationProblem::NoProfile);
    }
}

TEST(ProfilePairs, ReadAsTheDatImportReadsAndStopAtTheDrawingsLimit)
{
    const ProfilePairs p = ParseProfilePairs("NACA 0012\r\n1.0 0.0\r\n  0.5 0.06 extra\r\n0,5 0,06\r\n0.0 0.0\r\n");
    EXPECT_FALSE(p.tooMany);
    EXPECT_EQ(p.pairs, (std::vector<ProfilePair>{{1.0f, 0.0f}, {0.5f, 0.06f}, {0.0f, 0.0f}}));
    std::string many;
    for (int i = 0; i <= MaxPoints; ++i)
        many += "0.5 0.1\n";
    const ProfilePairs over = ParseProfilePairs(many);
    EXPECT_TRUE(over.tooMany);
    EXPECT_EQ(over.pairs.size(), static_cast<std::size_t>(MaxPoints));
}

} // namespace
} // namespace tv

// Re-stationing an outline at the chordwise stations of another profile, and the profiles between the two.
#pragma once

#include "core/Drawing.h"
#include "files/CoordinateFile.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tv {

// The chord of a matched outline in drawing units. Whole drawing units at a
// traced picture's scale (a chord of 1000 to 3000 pixels) cannot hold a
// station closer than 1/chord; a million units hold every station of a .DAT
// (five decimals) exactly, so two outlines matched to one profile write the
// same stations, digit for digit.
constexpr std::int32_t MatchedChord = 1'000'000;

enum class StationProblem {
    NoOutline, // the Drawing has no chord (fewer than two distinct points)
    NoProfile, // the profile has fewer than three points, no extent along x, or a number that is not finite
};

struct MatchedOutline {
    std::optional<Drawing> drawing;
    StationProblem problem = StationProblem::NoOutline; // when there is no drawing
};

// The outline re-stationed at the profile's stations, point for point in the
// profile's order: as many points, each at the profile's x/c (from its
// smallest x, in units of its extent along x, the rule of the .DAT export) on
// the same surface (upper or lower, by the side of the chord each surface
// lies on), the leading edge at the leading edge, the trailing edge at the
// trailing edge. The outline's own chord runs from the leading edge to the
// middle of the tail, found between the grid points (FindChordLine); its
// height at a station is read on the surface between its points. blend (0 to
// 1) moves each height that share of the way towards the profile's own: 0
// keeps the outline's shape, 1 gives the profile's (its y as the file has it, in units of its
// extent along x: a .DAT's chord is its x axis). The result lies as the chord on the axis puts
// an outline: leading edge at the origin, trailing edge at (MatchedChord, 0),
// each coordinate rounded half up. O(n * m) in the outline's n and the
// profile's m points (at most 3000 each: a few milliseconds).
MatchedOutline MatchStations(const Drawing& outline, std::span<const ProfilePair> profile, double blend = 0.0);

} // namespace tv

// What the status bar shows as the pointer moves, and the hover sound.
#pragma once

#include "text/UserInterface.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

struct AppState;

// Right edges of parts 0, 1 and 2 for a client width; part 3 runs to the edge.
std::array<int, 3> StatusPartEdges(int clientWidth);

// The status texts of one pointer position. part2 is nullopt while
// OutlineMaxX is 0: the part keeps its text then. Part 0 is emptied at
// every move.
struct StatusTexts {
    std::string part1;
    std::optional<std::string> part2;
    std::string part3;
    int hitPoint = -1; // the point under the pointer; the hover sound plays when it is not -1
};

// For the pointer at client pixel (wx, wy). Numbers use '.' whatever the locale.
StatusTexts StatusUpdate(const AppState& state, std::int32_t wx, std::int32_t wy);

// The sound of a SON value (1 to 6), or nullopt for 0 and any other value.
std::optional<SystemSound> HoverSoundFor(int son);

} // namespace tv

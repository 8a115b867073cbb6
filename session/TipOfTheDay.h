// The tip of the day's rotation through the fifteen tips.
#pragma once

#include <cstdint>

namespace tv {

enum : int {
    TipOkButton = 1,
    TipNextButton = 1012,
    TipStartupBox = 1013,
    TipField = 101,
};

// The tip number to start from for a stored NumTip: the number itself when it
// names a tip, else 0, so a hand-edited value starts the round again at the
// first tip.
int TipNumberFromSetting(std::int32_t stored);

// The number after n: n + 1, and 0 after the last tip.
int NextTipNumber(int number);

} // namespace tv

// Rotation of the tip of the day.
#include "session/TipOfTheDay.h"

#include "text/Tips.h"

namespace tv {

int TipNumberFromSetting(std::int32_t stored)
{
    return stored >= 0 && stored < TipCount ? static_cast<int>(stored) : 0;
}

int NextTipNumber(int number)
{
    const int next = number + 1;
    return next >= TipCount ? 0 : next;
}

} // namespace tv

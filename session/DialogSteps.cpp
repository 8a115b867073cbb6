// The dialogs' step deltas and integer fields.
#include "session/DialogSteps.h"

#include <charconv>

namespace tv {

std::int32_t StepDelta(BarStep step, std::int32_t page)
{
    switch (step) {
    case BarStep::LineBack:
        return -1;
    case BarStep::LineForth:
        return 1;
    case BarStep::PageBack:
        return -page;
    case BarStep::PageForth:
        return page;
    case BarStep::Other:
        break;
    }
    return 0;
}

std::int32_t ReadDialogInteger(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return 0;
    text.remove_prefix(first);
    // from_chars takes the minus sign but, like the dialog, no plus sign.
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

std::string FormatDialogInteger(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace tv

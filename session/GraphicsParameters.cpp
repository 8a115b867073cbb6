// Steps, fields and preview of the graphics parameters dialog.
#include "session/GraphicsParameters.h"

#include "core/Numeric.h"

#include <algorithm>

namespace tv {
namespace {

// Works out the numbers, texts and preview lines of the graphics parameters dialog without keeping
// any state: a value comes in with a bar step and the new one is returned. Two kinds of stepping
// exist side by side. The mark size is held by its own table of limits and feeds the preview,
// while the four values in this array are found by bar id, stepped without regard to their range
// and turned into field text.
constexpr StepValue Values[] = {
    {108, 109, "ZOOM_GRAND", 110, 1, 500, ValueUnit::Percent, true},
    {110, 111, "ZOOM_PETIT", 105, 1, 500, ValueUnit::Percent, false},
    {112, 114, "DEP_GRAND", 10, 1, 100, ValueUnit::Points, true},
    {115, 116, "DEP_PETIT", 1, 1, 100, ValueUnit::Points, false},
};

} // namespace

// The page cases land on the end itself when a full step would pass it: 3 back gives 1 and 19
// forth gives 20. From 50, a page forth gives 20 but a line forth keeps 50.
std::int32_t StepMarkSize(std::int32_t size, BarStep step)
{
    switch (step) {
    case BarStep::LineBack:
        return size > 1 ? size - 1 : size;
    case BarStep::LineForth:
        return size < 20 ? size + 1 : size;
    case BarStep::PageBack:
        return size > 3 ? size - 2 : 1;
    case BarStep::PageForth:
        return size < 19 ? size + 2 : 20;
    case BarStep::Other:
        break;
    }
    return size;
}

std::span<const StepValue> StepValues()
{
    return Values;
}

const StepValue* FindStepValue(int barId)
{
    for (const StepValue& v : Values) {
        if (v.barId == barId)
            return &v;
    }
    return nullptr;
}

std::optional<std::int32_t> StepValueAfter(std::int32_t value, BarStep step)
{
    if (step == BarStep::Other)
        return std::nullopt;
    // The sum is made in 64 bits, so 2147483647 plus a page is cut back to 2147483647 instead of
    // overflowing.
    return SaturateToInt32(std::int64_t{value} + StepDelta(step, 5));
}

std::string_view ValuePrefix(int language, bool large)
{
    if (language == 1)
        return {};
    return large ? "Big" : "Small";
}

// "Big" with 110 percent gives "Big : 110%"; an empty prefix still leaves the leading space, " :
// 110%".
std::string ValueFieldText(std::string_view prefix, std::int32_t value, ValueUnit unit)
{
    std::string text(prefix);
    text += " : ";
    text += std::to_string(value);
    text += unit == ValueUnit::Percent ? "%" : " point(s)";
    return text;
}

std::array<PreviewLine, 9> PreviewPlan(std::int32_t markSize)
{
    // Kept within what a pixel coordinate can hold; a hand-edited size is drawn as read.
    const int s = static_cast<int>(std::max<std::int32_t>(-100000, std::min<std::int32_t>(markSize, 100000)));
    // The marks are centred on (230, 23) and (280, 50); size 5 draws the end mark from (230, 18)
    // to (230, 28) and from (225, 23) to (235, 23). The white arms reach 20 pixels each way and
    // must come before their mark, or they would cover it.
    return {{
        {PreviewPen::White, 230, 3, 230, 43},
        {PreviewPen::White, 210, 23, 250, 23},
        {PreviewPen::EndMark, 230, 23 - s, 230, 23 + s},
        {PreviewPen::EndMark, 230 - s, 23, 230 + s, 23},
        {PreviewPen::White, 280, 30, 280, 70},
        {PreviewPen::White, 260, 50, 300, 50},
        {PreviewPen::PointMark, 280, 50 - s, 280, 50 + s},
        {PreviewPen::PointMark, 280 - s, 50, 280 + s, 50},
        {PreviewPen::Line, 230, 80, 310, 80},
    }};
}

} // namespace tv

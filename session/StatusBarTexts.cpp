// The status bar's texts and the hover sound.
#include "session/StatusBarTexts.h"

#include "core/Drawing.h"
#include "core/ViewTransform.h"
#include "files/NumberFormat.h"
#include "state/AppState.h"

#include <cstdio>

namespace tv {

namespace {

// printf's "%05d": the sign takes one of the five places.
std::string FiveDigits(std::int64_t v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%05lld", static_cast<long long>(v));
    return text;
}

} // namespace

std::array<int, 3> StatusPartEdges(int clientWidth)
{
    return {clientWidth / 4, clientWidth / 2, clientWidth - clientWidth / 4};
}

StatusTexts StatusUpdate(const AppState& state, std::int32_t wx, std::int32_t wy)
{
    const ViewTransform& view = state.doc.view;
    const DrawingPos d = WindowToDrawing(view, wx, wy);
    // 64-bit: x - origin x may leave the int32 range.
    const std::int64_t x = std::int64_t{d.x} - view.originX;

    StatusTexts texts;
    texts.part1 = "     x : " + FiveDigits(x) + "    y : " + FiveDigits(d.y);
    const float m = state.outlineMaxXFloat;
    if (m != 0.0f) {
        std::string part2 = "x : ";
        AppendFixed(part2, static_cast<float>(x) / m, 1, 5);
        part2 += "    y : ";
        AppendFixed(part2, static_cast<float>(d.y) / m, 1, 5);
        texts.part2 = part2;
    }
    texts.hitPoint = HitTestPoint(state.doc.drawing, d.x, d.y);
    if (texts.hitPoint != -1)
        texts.part3 = "Point n° " + FiveDigits(std::int64_t{texts.hitPoint} + 1);
    return texts;
}

std::optional<SystemSound> HoverSoundFor(int son)
{
    switch (son) {
    case 1: return SystemSound::SimpleBeep;
    case 2: return SystemSound::Asterisk;
    case 3: return SystemSound::Exclamation;
    case 4: return SystemSound::Hand;
    case 5: return SystemSound::Question; // the button labelled "OK" stores 5
    case 6: return SystemSound::Default;  // and the one labelled "Question" 6
    default: return std::nullopt;
    }
}

} // namespace tv

// The graphics parameters dialog's rules: the mark-size steps and their
// clamping, the four step values that are not clamped, the fields' texts and
// the preview.
#pragma once

#include "session/DialogSteps.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tv {

enum : int {
    GraphicsMarkSizeBar = 103,
    GraphicsPreviewButton = 104,
    GraphicsPointColourButton = 105,
    GraphicsEndColourButton = 106,
    GraphicsLineColourButton = 107,
    GraphicsMarkSizeField = 113,
    GraphicsCloseButton = 119,
};

// The mark size after one step of its bar: line steps of 1 and page steps of
// 2 within 1 ... 20, a page step never passing an end; other messages keep it.
// A size read outside the range moves by the same table (50 - line = 49).
std::int32_t StepMarkSize(std::int32_t size, BarStep step);

enum class ValueUnit { Percent, Points };

// One of the four zoom and displacement values, each with its bar and field.
struct StepValue {
    int barId;
    int fieldId;
    std::string_view key;
    std::int32_t defaultValue;
    int rangeMin;
    int rangeMax;
    ValueUnit unit;
    bool large; // shown with the large prefix
};

// The four values in the order the dialog reads them at opening.
std::span<const StepValue> StepValues();
const StepValue* FindStepValue(int barId);

// A value after one step: 1 for a line, 5 for a page, unbounded (the bar's
// range does not hold it), saturating at the int32 range; nullopt for any
// other message, which neither shows nor writes anything.
std::optional<std::int32_t> StepValueAfter(std::int32_t value, BarStep step);

// The prefixes: empty in French, "Big" and "Small" otherwise.
std::string_view ValuePrefix(int language, bool large);
// "%s : %d%%" or "%s : %d point(s)".
std::string ValueFieldText(std::string_view prefix, std::int32_t value, ValueUnit unit);

enum class PreviewPen { White, EndMark, PointMark, Line };

// One line of the preview in the dialog's pixels, drawn without its end pixel.
struct PreviewLine {
    PreviewPen pen;
    int x1, y1, x2, y2;
    friend bool operator==(const PreviewLine&, const PreviewLine&) = default;
};

// The preview for a mark size of s pixels, in drawing order: the white cross
// that wipes the largest end mark, the end mark, the same for a point mark,
// then a line sample.
std::array<PreviewLine, 9> PreviewPlan(std::int32_t markSize);

} // namespace tv

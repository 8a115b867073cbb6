// What the dialogs' scroll bars report and how their integer fields read:
// the shared vocabulary of the dialog rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// One message of a dialog's scroll bar: an arrow (line) or a click in the
// trough (page), back being left or up and forth right or down; anything
// else (the thumb dragged or released, the ends) is Other.
enum class BarStep { LineBack, LineForth, PageBack, PageForth, Other };

// How far a step moves a value: -1 or +1 for a line, -page or +page for a
// page; 0 for Other, which moves nothing.
std::int32_t StepDelta(BarStep step, std::int32_t page);

// An integer field as the dialogs read it: leading blanks, then an optional
// minus sign and decimal digits within the int32 range, nothing after them;
// anything else (empty, "+5", "12a", "5 ", too large) reads as 0.
std::int32_t ReadDialogInteger(std::string_view text);

// "%d" of value.
std::string FormatDialogInteger(std::int32_t value);

} // namespace tv

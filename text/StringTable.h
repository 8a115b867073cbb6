// The program's string table (French) and the English texts of the toolbar's
// tooltips.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The program's name, string 2.
constexpr int StringProgramName = 2;

// The string-table entry id, or nullopt when there is none.
std::optional<std::string_view> LoadStringEntry(int id);

// Replaces buffer by the English tooltip of the command id; an id without an
// English text leaves it as it is.
void EnglishTooltipText(int id, std::string& buffer);

// The tooltip of the toolbar button of command id: the string-table entry cut
// to 79 characters, replaced by its English text when language is not 1.
// nullopt when the string table has no entry: the button gets no tooltip.
std::optional<std::string> TooltipText(int language, int id);

} // namespace tv

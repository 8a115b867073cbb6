// Fuzz target for the settings file's read-modify-write: any bytes must parse
// without a fault; changing one key (one the file holds, or a new one) must
// give a text that reads back with the new value and every other value as
// it was, and that differs from the old text in the key's line alone (plus
// the section's header when it was missing).
#include "files/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the key (one of the file's, or a fresh one), the
    // second how many of the last bytes are the new value.
    const std::uint8_t pick = data[0];
    const std::size_t valueSize = std::min<std::size_t>(data[1] % 16, size - 2);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2 - valueSize);
    const std::string_view value(reinterpret_cast<const char*>(data) + size - valueSize, valueSize);

    const std::vector<tv::IniEntry> entries = tv::ParseIniText(text);
    for (const tv::IniEntry& e : entries)
        Require(!e.key.empty() && e.value.find_first_of("\r\n") == std::string::npos);

    std::string section = "TORVELIN";
    std::string key = "Fresh";
    if (!entries.empty() && pick % 4 != 0) {
        const tv::IniEntry& e = entries[pick % entries.size()];
        section = e.section;
        key = e.key;
    }
    const std::optional<std::string> changed = tv::SetIniValue(text, section, key, value);
    if (!changed) {
        // Refused only for a name that cannot be written back as it reads.
        Require(!tv::IsValidIniKey(key) || (!section.empty() && !tv::IsValidIniSection(section)));
        return 0;
    }
    const std::string_view stored = value.substr(0, value.find_first_of("\r\n"));
    const std::vector<tv::IniEntry> back = tv::ParseIniText(*changed);
    Require(tv::FindIniValue(back, section, key) == stored);
    for (const tv::IniEntry& e : entries) {
        const bool same = tv::FindIniValue({{section, key, ""}}, e.section, e.key).has_value();
        if (!same)
            Require(tv::FindIniValue(back, e.section, e.key) == e.value);
    }
    // Every other byte as it was: what differs is a part of one old line,
    // replaced by at most the new line and a new section header.
    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < changed->size() && text[prefix] == (*changed)[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < text.size() - prefix && suffix < changed->size() - prefix &&
           text[text.size() - 1 - suffix] == (*changed)[changed->size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = text.substr(prefix, text.size() - prefix - suffix);
    const std::string_view added = std::string_view(*changed).substr(prefix, changed->size() - prefix - suffix);
    Require(removed.find('\n') == std::string_view::npos);
    Require(std::count(added.begin(), added.end(), '\n') <= 3);
    return 0;
}

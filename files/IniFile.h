// The settings file: an INI text of sections and one-line values, read and
// changed by the same rules in both front ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// One value as it stands in the file: bytes, never re-encoded, so a value in
// an 8-bit code page is written back exactly as it was read, and a UTF-8 one
// stays UTF-8 whatever the other lines hold.
struct IniEntry {
    std::string section; // "" for keys before the first section
    std::string key;
    std::string value;
    friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

// Reads INI text: "[section]" lines, "key=value" lines, blanks around names
// and values dropped, a value in double quotes taken without them, lines
// starting with ';' or '#' and lines without '=' skipped, CR removed, a
// leading byte order mark ignored. Sections and keys match without regard to
// (ASCII) case; as with the Windows profile, the first spelling of a section
// and the first value of a key win when a hand-edited file repeats them.
// Entries come in file order.
std::vector<IniEntry> ParseIniText(std::string_view bytes);

// The text with key of section set to value, every other line byte for
// byte as it was (comments, other sections, other encodings, the byte order
// mark): the key's line that ParseIniText takes (its first in the section,
// any letter case) is replaced by "key=value" with that line's own ending;
// a key not yet there is put after the section's last entry, and a section
// not yet there is appended. New lines end as the text's first line does. A
// value is one line: text from its first line break on is not written; one
// with blanks at either end, or already in quotes, is put in quotes.
// nullopt when key is not a key (IsValidIniKey) or section not a section
// name, or when the result would not read back as value.
std::optional<std::string> SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                                       std::string_view value);

// The value of key in section (both without regard to case), or nullopt.
std::optional<std::string> FindIniValue(const std::vector<IniEntry>& entries, std::string_view section,
                                        std::string_view key);

// Whether text can be a key: not empty, no blank at either end, not starting
// like a section or a comment, none of = / \ CR LF.
bool IsValidIniKey(std::string_view key);

// Whether text can name a section: not empty, no blank at either end, none
// of ] CR LF.
bool IsValidIniSection(std::string_view section);

// Whether bytes are well-formed UTF-8 (no overlong form, no surrogate, at
// most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The value of key in section of the INI file at path (a regular file
// only), or nullopt when the file or the key is missing.
std::optional<std::string> ReadIniFileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

// Sets key of section to value in the INI file at path (SetIniValue), made
// with its folder when missing. The file is read again just before it is
// changed, under an advisory lock on "<name>.lock" beside it (flock,
// LockFileEx) held only for the read-modify-write, so two programs saving
// at once keep each other's change; it is replaced through the safe writer
// (a link is followed: its file is changed). False, with the file as it
// was, when it cannot be read as a regular file (a pipe, a device, a
// folder), cannot be written, or key or section cannot be one.
bool WriteIniFileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value);

} // namespace tv

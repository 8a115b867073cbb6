// The settings file: an INI text of sections and one-line values, read and
// written by the same rules in the desktop program (through QSettings) and in
// the command-line front end, and where each user's file lives.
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

// Writes entries so that ParseIniText gives each back unchanged: keys outside
// any section first, then one block per section in order of first
// appearance; a value with blanks at either end, or already in quotes, is
// put in quotes. A value is one line: text from its first line break on is
// not written. eol ends every line.
std::string IniText(const std::vector<IniEntry>& entries, std::string_view eol);

// The value of key in section (both without regard to case), or nullopt.
std::optional<std::string> FindIniValue(const std::vector<IniEntry>& entries, std::string_view section,
                                        std::string_view key);

// Whether text can be a key: not empty, no blank at either end, not starting
// like a section or a comment, none of = / \ CR LF.
bool IsValidIniKey(std::string_view key);

// Whether bytes are well-formed UTF-8 (no overlong form, no surrogate, at
// most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The per-user settings file, where QSettings puts it for organisation and
// application "TorVelin": $XDG_CONFIG_HOME/TorVelin/TorVelin.ini, or
// ~/.config/... when that is unset or empty (~/Library/Preferences/... on
// macOS); %APPDATA%\TorVelin\TorVelin.ini on Windows. UTF-8; empty when the
// folder is not known.
std::string UserSettingsFilePath();

// The value of key in section of the INI file at path (a regular file
// only), or nullopt when the file or the key is missing.
std::optional<std::string> ReadIniFileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

} // namespace tv

// The settings file: an INI text of sections and one-line values, read and
// changed by the same rules in both front ends.
#pragma once

#include "core/NativeFile.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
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

// Settings files hold a few hundred bytes. A larger one than this is no
// settings file (a log or a disk image put in its place): it is not read,
// so it cannot slow the start, and never written over.
constexpr std::uint64_t IniFileSizeLimit = std::uint64_t{1} << 20;

// What reading an INI file found. Missing also stands for anything that is
// not a regular file (a pipe, a device, a folder) and for a read error.
struct IniFileContent {
    enum class Status { Missing, Read, TooLarge };
    Status status = Status::Missing;
    std::vector<IniEntry> entries;
    // The file's stamp taken before it was read: a change made meanwhile
    // shows as a newer stamp, never the other way round.
    std::optional<FileStamp> stamp;
};

// Reads the INI file at path (ParseIniText), a regular file of at most
// IniFileSizeLimit bytes; a larger one is refused by its size, unopened.
IniFileContent ReadIniFile(const std::string& path);

// The value of key in section of the INI file at path (ReadIniFile), or
// nullopt when the file or the key is missing.
std::optional<std::string> ReadIniFileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

struct IniChange {
    std::string key;
    std::string value;
};

enum class IniWriteOutcome {
    Written,
    Busy,     // another program held the lock the whole time: nothing written
    TooLarge, // the file is over IniFileSizeLimit: left as it is
    Failed,   // the file cannot be read as a regular file, or cannot be written
};

struct IniWriteResult {
    IniWriteOutcome outcome = IniWriteOutcome::Failed;
    // When Written: the file as it now stands, and its stamp taken under the
    // lock, so a reader that keeps them misses no later change.
    std::vector<IniEntry> entries;
    std::optional<FileStamp> stamp;
};

// Sets each key of section to its value in the INI file at path, in order
// (SetIniValue), the file and its folder made when missing. The file is read
// again just before it is changed, under an advisory lock on "<name>.lock"
// beside it (flock, LockFileEx) held only for that read-modify-write, so two
// programs saving at once keep each other's change. The lock is never
// waited for inside the system: it is tried again every millisecond for
// at most patience, then Busy. The file is replaced through
// the safe writer (a link is followed where MayFollowLink allows). Anything but
// Written leaves the file as it was; a change whose key or section cannot be
// one fails them all.
IniWriteResult WriteIniFileValues(const std::string& path, std::string_view section,
                                  const std::vector<IniChange>& changes, std::chrono::milliseconds patience);

// One change, with the patience a window can afford (about 200 ms).
bool WriteIniFileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value);

} // namespace tv

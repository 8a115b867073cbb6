// The file-name rules: forced extensions, where a name begins, case-insensitive look-up.
#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The platform's separator, put between a folder and a name we join.
#ifdef _WIN32
inline constexpr char NativeSeparator = '\\';
#else
inline constexpr char NativeSeparator = '/';
#endif

// Gives name the extension ext (given in upper case): the extension is what
// follows the last dot of the file's own name (a dot in a folder's name, or
// one that begins the file's name, starts none) and is replaced; a name
// without one gets "." + ext appended. rib1 -> rib1.TVL, wing.mirrored.dat
// -> wing.mirrored.DAT, wing.dat -> wing.DAT. Two names that differ before
// their extension never give the same name.
void ForceExtension(std::string& name, std::string_view ext);
// The same on a copy.
std::string WithExtension(std::string name, std::string_view ext);

// Where the final component of a path begins: after its last '/' or '\'.
// Both count everywhere, as the names of these files come from Windows too.
std::size_t FileNameStart(std::string_view path);

// Whether path names a file: its final component is not empty, "." or
// ".." (wing, dir/wing; not dir/, ., empty). A writer given a name without
// one would make a hidden ".DAT" in the folder.
bool HasFilePart(std::string_view path);

// The path a reader opens: the path itself when it exists, else a file of the
// same folder whose name matches it without regard to case (wing.tvl for
// wing.TVL), else the path unchanged.
std::string ResolveReadPath(const std::string& path);

// The whole file, or nullopt when it cannot be opened: only a regular file
// can be (not a folder, a pipe or a device).
std::optional<std::string> ReadWholeFile(const std::string& path);
// Whether ReadWholeFile would open the file, by the same rule.
bool CanOpenForReading(const std::string& path);

// Forces ext onto name (in place) and gives the path a reader opens for it.
std::string ForcedReadPath(std::string& name, std::string_view ext);

// What every reader opens: forces ext onto name (in place), then reads the
// file of that name, found without regard to case. nullopt when it cannot be
// opened.
std::optional<std::string> ReadForcedFile(std::string& name, std::string_view ext);

// What a reader does with the text it read, where memory running out on the
// way is a file that could not be read: restore puts back what parse had
// changed, and the reader reports false. parse's own result otherwise.
template <class Parse, class Restore>
bool ParseOrRestore(Parse&& parse, Restore&& restore)
{
    try {
        return parse();
    } catch (const std::bad_alloc&) {
        restore();
        return false;
    }
}

} // namespace tv

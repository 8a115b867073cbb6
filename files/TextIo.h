// Locale-independent text reading and writing shared by every file format:
// the line splitter, a small scanf, printf-style number formatting, the file
// name rules and the write-then-rename file writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tv {

struct Messenger;

// Splits text as fgets with a buffer of pieceMax + 1 would: pieces of at most
// pieceMax characters or up to a newline, cut at an embedded NUL, trailing
// characters below code 32 removed, empty pieces skipped.
class LineReader {
public:
    explicit LineReader(std::string_view data, std::size_t pieceMax = 127) : m_data(data), m_pieceMax(pieceMax) {}
    // The next non-empty line, or nullopt at the end of the data.
    std::optional<std::string_view> Next();
    // The next piece as read, only trailing control characters removed; empty
    // lines are returned too (the DXF reader counts lines in pairs).
    std::optional<std::string_view> NextRaw();

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    std::size_t m_pieceMax;
};

// A subset of sscanf in the "C" locale: whitespace directives, literal
// characters, %d, %f (single precision, consuming its input item as the C
// library does), %s and %c / %1c. Returns the number of values assigned; -1
// when the input ended before the first conversion. One deliberate
// difference: a %d beyond the int32 range saturates, where sscanf is undefined.
using ScanTarget = std::variant<std::int32_t*, float*, std::string*, char*>;
int ScanFormat(std::string_view input, std::string_view format, std::initializer_list<ScanTarget> targets);

// Parses a float as strtof does in the "C" locale (leading blanks, sign,
// decimal, hex, inf, nan; out of range gives +-inf or 0). Returns the number of
// characters used, 0 when no number starts here.
std::size_t ParseFloat(std::string_view text, float& value);
// Leading blanks, optional sign, decimal digits; saturating. Used characters, 0 if none.
std::size_t ParseInt(std::string_view text, std::int32_t& value);

// printf's "%W.Pf" and "%d", in the "C" locale.
void AppendFixed(std::string& out, double value, int width, int precision);
std::string FormatFixed(double value, int width, int precision);
void AppendInt(std::string& out, std::int64_t value);

// Overwrites the last three characters of name by ext (upper case); a file
// name shorter than three characters is replaced whole, its folder kept.
void ForceExtension(std::string& name, std::string_view ext);

// Where the final component of a path begins: after its last '/' or '\'.
// Both count everywhere, as the names of these files come from Windows too.
std::size_t FileNameStart(std::string_view path);

// The path a reader opens: the path itself when it exists, else a file of the
// same folder whose name matches it without regard to case (wing.tvl for
// wing.TVL), else the path unchanged.
std::string ResolveReadPath(const std::string& path);

// The whole file, or nullopt when it cannot be opened (a folder cannot).
std::optional<std::string> ReadWholeFile(const std::string& path);

// What every reader opens: forces ext onto name (in place), then reads the
// file of that name, found without regard to case. nullopt when it cannot be
// opened.
std::optional<std::string> ReadForcedFile(std::string& name, std::string_view ext);

enum class WriteFailure { None, CannotCreate, CannotWrite };

// Writes a file so that a failure never leaves a truncated file where a good
// one was: the text goes to a temporary file beside the target, which then
// replaces it with the target's permissions. A symbolic link is followed (the
// file it names is replaced, the link stays). A device is written directly; a
// folder, a pipe or a file that may not be written cannot be created. Where
// no temporary file can be made beside the target, the target is written in
// place (and removed again on failure when it was not there before).
class TextFileWriter {
public:
    explicit TextFileWriter(std::string path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Opens the file for writing; false when it cannot be created.
    bool Create();
    // Appends one piece of text; false once anything could not be written.
    bool Write(std::string_view text);
    // Finishes the file and puts it in place; false when that failed, in which
    // case the target is as it was before.
    bool Commit();
    // Drops what was written; the target is as it was before.
    void Abandon();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_target; // m_path with its links followed
    std::string m_tempPath;
    std::FILE* m_file = nullptr;
    bool m_direct = false;
    bool m_createdHere = false; // written in place, with no file there before
    bool m_failed = false;

    void RemoveCreatedTarget();
};

// Shows MsgCannotCreate or MsgCannotWrite with the path, as failure says.
void ReportWriteFailure(const Messenger& messenger, WriteFailure failure, const std::string& path);

} // namespace tv

// INI text read and changed one line at a time, on bytes; the settings file read and written under a lock.
#include "files/IniFile.h"

#include "core/AsciiCase.h"
#include "core/NativeFile.h"
#include "files/SafeWriter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>


namespace tv {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsQuoted(std::string_view v)
{
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

bool NeedsQuotes(std::string_view value)
{
    return value != TrimBlanks(value) || IsQuoted(value);
}

} // namespace

namespace {

// Whether text begins with a byte order mark. The file's own is no part of
// its first line, so a key beginning with one must never stand first.
bool StartsWithMark(std::string_view line)
{
    return line.substr(0, 3) == "\xEF\xBB\xBF";
}

// What one line of the file is, by ParseIniText's rules.
struct IniLine {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string name; // the section, or the key
    std::string value;
};

IniLine ClassifyLine(std::string_view bytes)
{
    std::string raw(bytes);
    std::erase(raw, '\r');
    const std::string_view line = TrimBlanks(raw);
    IniLine result;
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return result;
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        result.kind = IniLine::Kind::Section;
        result.name = TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
        return result;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return result;
    const std::string_view key = TrimBlanks(line.substr(0, eq));
    if (key.empty())
        return result;
    std::string_view value = TrimBlanks(line.substr(eq + 1));
    if (IsQuoted(value))
        value = value.substr(1, value.size() - 2);
    result.kind = IniLine::Kind::Entry;
    result.name = key;
    result.value = value;
    return result;
}

// Walks the lines of INI text: each call gives the next line's place (its
// end excludes the '\n') until none is left. A leading byte order mark is
// no part of the first line.
class IniLines {
public:
    explicit IniLines(std::string_view bytes) : m_bytes(bytes)
    {
        if (StartsWithMark(m_bytes))
            m_pos = 3;
    }
    bool Next(std::size_t& begin, std::size_t& end)
    {
        if (m_pos > m_bytes.size())
            return false;
        begin = m_pos;
        end = m_bytes.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_bytes.size();
        m_pos = end + 1;
        return true;
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// The changed text, once it reads back with the key's new value: a text
// that would not is never written.
std::optional<std::string> Checked(std::string text, std::string_view section, std::string_view key,
                                   std::string_view value);

std::string ValueText(std::string_view value)
{
    return NeedsQuotes(value) ? "\"" + std::string(value) + "\"" : std::string(value);
}

} // namespace

std::vector<IniEntry> ParseIniText(std::string_view bytes)
{
    std::vector<IniEntry> entries;
    std::vector<std::string> sections; // first spelling of each
    std::string section;
    IniLines lines(bytes);
    std::size_t begin = 0, end = 0;
    while (lines.Next(begin, end)) {
        IniLine line = ClassifyLine(bytes.substr(begin, end - begin));
        if (line.kind == IniLine::Kind::Section) {
            section = std::move(line.name);
            bool known = false;
            for (const std::string& spelling : sections) {
                if (!known && EqualNoCase(spelling, section)) {
                    section = spelling;
                    known = true;
                }
            }
            if (!known)
                sections.push_back(section);
        } else if (line.kind == IniLine::Kind::Entry && !FindIniValue(entries, section, line.name)) {
            entries.push_back({section, std::move(line.name), std::move(line.value)});
        }
    }
    return entries;
}

std::optional<std::string> SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                                       std::string_view value)
{
    if (!IsValidIniKey(key) || (!section.empty() && !IsValidIniSection(section)))
        return std::nullopt;
    value = value.substr(0, value.find_first_of("\r\n"));
    // New lines end as the file's own do.
    const std::size_t firstBreak = text.find('\n');
#ifdef _WIN32
    std::string_view eol = "\r\n";
#else
    std::string_view eol = "\n";
#endif
    if (firstBreak != std::string_view::npos)
        eol = firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    const std::string entryLine = std::string(key) + "=" + ValueText(value);

    // The key's first line in the section wins when read, so it is the one
    // replaced; otherwise the new line goes after the section's last entry.
    std::string current;
    // After the section's last entry, or its header; keys outside any
    // section go first when there are none yet.
    std::optional<std::size_t> insertAt;
    if (section.empty())
        insertAt = StartsWithMark(text) ? 3 : 0;
    IniLines lines(text);
    std::size_t begin = 0, end = 0;
    while (lines.Next(begin, end)) {
        const std::size_t lineEnd = end < text.size() ? end + 1 : end;
        const IniLine line = ClassifyLine(text.substr(begin, end - begin));
        if (line.kind == IniLine::Kind::Section) {
            current = line.name;
            if (EqualNoCase(current, section) && !insertAt)
                insertAt = lineEnd;
        } else if (line.kind == IniLine::Kind::Entry && EqualNoCase(current, section)) {
            if (EqualNoCase(line.name, key)) {
                // The line's own ending (CR LF or LF) stays.
                std::size_t keep = end;
                if (keep > begin && text[keep - 1] == '\r')
                    --keep;
                std::string out(text.substr(0, begin));
                if (begin == 0 && StartsWithMark(entryLine))
                    out += eol;
                out += entryLine;
                out += text.substr(keep);
                return Checked(std::move(out), section, key, value);
            }
            insertAt = lineEnd;
        }
    }
    std::string out(text);
    if (!insertAt) {
        if (!out.empty() && out.back() != '\n')
            out += eol;
        out += "[" + std::string(section) + "]";
        out += eol;
        insertAt = out.size();
    }
    std::string added = entryLine + std::string(eol);
    std::size_t at = *insertAt;
    if (at > 0 && at == out.size() && out.back() != '\n')
        added.insert(0, eol); // the file's last line had no ending
    if (at == 0 && StartsWithMark(added))
        added.insert(0, eol);
    out.insert(at, added);
    return Checked(std::move(out), section, key, value);
}

namespace {

std::optional<std::string> Checked(std::string text, std::string_view section, std::string_view key,
                                   std::string_view value)
{
    if (FindIniValue(ParseIniText(text), section, key) != value)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<std::string> FindIniValue(const std::vector<IniEntry>& entries, std::string_view section,
                                        std::string_view key)
{
    for (const IniEntry& e : entries)
        if (EqualNoCase(e.section, section) && EqualNoCase(e.key, key))
            return e.value;
    return std::nullopt;
}

bool IsValidIniKey(std::string_view key)
{
    if (key.empty() || IsBlank(key.front()) || IsBlank(key.back()) || key.front() == '[' || key.front() == ';' ||
        key.front() == '#')
        return false;
    return key.find_first_of("=/\\\r\n") == std::string_view::npos;
}

bool IsValidIniSection(std::string_view section)
{
    return !section.empty() && section == TrimBlanks(section) && section.find_first_of("]\r\n") == std::string_view::npos;
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

IniFileContent ReadIniFile(const std::string& path)
{
    IniFileContent content;
    if (path.empty())
        return content;
    const std::filesystem::path file = PathFromUtf8(path);
    content.stamp = StampOf(file);
    if (!content.stamp)
        return content;
    if (content.stamp->size > IniFileSizeLimit) {
        content.status = IniFileContent::Status::TooLarge;
        return content;
    }
    // The limit holds for what is read too: the file may grow meanwhile.
    const std::optional<std::string> bytes = ReadRegularFile(file, IniFileSizeLimit);
    if (!bytes)
        return content;
    content.status = IniFileContent::Status::Read;
    content.entries = ParseIniText(*bytes);
    return content;
}

std::optional<std::string> ReadIniFileValue(const std::string& path, std::string_view section,
                                            std::string_view key)
{
    return FindIniValue(ReadIniFile(path).entries, section, key);
}

namespace {

// Takes the lock without ever blocking in the system: a holder that never
// lets go (a stopped process, a hung network share) costs at most patience.
bool TakeLockWithin(FileLock& lock, const FolderHandle& folder, const std::string& name,
                    std::chrono::milliseconds patience)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (lock.Acquire(folder, name, FileLock::Wait::No))
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (!lock.WasBusy() || now >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

IniWriteResult Outcome(IniWriteOutcome outcome)
{
    IniWriteResult result;
    result.outcome = outcome;
    return result;
}

} // namespace

IniWriteResult WriteIniFileValues(const std::string& path, std::string_view section,
                                  const std::vector<IniChange>& changes, std::chrono::milliseconds patience)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return Outcome(IniWriteOutcome::Failed);
    const fs::path file = PathFromUtf8(path);
    if (const std::optional<FileStamp> stamp = StampOf(file); stamp && stamp->size > IniFileSizeLimit)
        return Outcome(IniWriteOutcome::TooLarge);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::optional<FolderHandle> held = FolderHandle::Open(folder / ".");
    if (!held)
        return Outcome(IniWriteOutcome::Failed);
    FileLock lock;
    if (!TakeLockWithin(lock, *held, PathToUtf8(file.filename()) + ".lock", patience))
        return Outcome(lock.WasBusy() ? IniWriteOutcome::Busy : IniWriteOutcome::Failed);
    std::string old;
    const fs::file_status status = fs::status(file, ec);
    const bool exists = fs::exists(status);
    if (exists) {
        // A pipe would hang the read and a device never ends: neither is a
        // settings file to replace.
        if (!fs::is_regular_file(status))
            return Outcome(IniWriteOutcome::Failed);
        std::optional<std::string> bytes = ReadRegularFile(file, IniFileSizeLimit);
        if (!bytes) {
            const std::optional<FileStamp> grown = StampOf(file);
            return Outcome(grown && grown->size > IniFileSizeLimit ? IniWriteOutcome::TooLarge
                                                                   : IniWriteOutcome::Failed);
        }
        old = std::move(*bytes);
    }
    std::string text = old;
    for (const IniChange& change : changes) {
        std::optional<std::string> changed = SetIniValue(text, section, change.key, change.value);
        if (!changed)
            return Outcome(IniWriteOutcome::Failed);
        text = std::move(*changed);
    }
    TextFileWriter writer(path);
    if (!(exists && text == old) && !(writer.Create() && writer.Write(text) && writer.Commit()))
        return Outcome(IniWriteOutcome::Failed);
    IniWriteResult result;
    result.outcome = IniWriteOutcome::Written;
    result.stamp = StampOf(file);
    result.entries = ParseIniText(text);
    return result;
}

bool WriteIniFileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value)
{
    return WriteIniFileValues(path, section, {{std::string(key), std::string(value)}},
                              std::chrono::milliseconds(200)).outcome == IniWriteOutcome::Written;
}

} // namespace tv

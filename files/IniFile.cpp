// INI text reading and writing on bytes, and the per-user file's place.
#include "files/IniFile.h"

#include "core/AsciiCase.h"
#include "core/NativeFile.h"

#include <cstdlib>

#ifdef _WIN32
#include <cwchar>
#endif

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

std::vector<IniEntry> ParseIniText(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::vector<IniEntry> entries;
    std::vector<std::string> sections; // first spelling of each
    std::string section;
    std::size_t pos = 0;
    while (pos <= bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string raw(bytes.substr(pos, end - pos));
        pos = end + 1;
        std::erase(raw, '\r');
        const std::string_view line = TrimBlanks(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name = TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            section = std::string(name);
            bool known = false;
            for (const std::string& spelling : sections) {
                if (!known && EqualNoCase(spelling, name)) {
                    section = spelling;
                    known = true;
                }
            }
            if (!known)
                sections.push_back(section);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0)
            continue;
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        if (key.empty())
            continue;
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        if (IsQuoted(value))
            value = value.substr(1, value.size() - 2);
        if (FindIniValue(entries, section, key))
            continue;
        entries.push_back({section, std::string(key), std::string(value)});
    }
    return entries;
}

std::string IniText(const std::vector<IniEntry>& entries, std::string_view eol)
{
    std::vector<std::string> order{""};
    for (const IniEntry& e : entries) {
        bool known = false;
        for (const std::string& s : order)
            known = known || s == e.section;
        if (!known)
            order.push_back(e.section);
    }
    std::string out;
    for (const std::string& section : order) {
        bool opened = false;
        for (const IniEntry& e : entries) {
            if (e.section != section)
                continue;
            if (!section.empty() && !opened) {
                if (!out.empty())
                    out += eol;
                out += '[';
                out += section;
                out += ']';
                out += eol;
            }
            opened = true;
            std::string_view value = e.value;
            value = value.substr(0, value.find_first_of("\r\n"));
            out += e.key;
            out += '=';
            if (NeedsQuotes(value)) {
                out += '"';
                out += value;
                out += '"';
            } else {
                out += value;
            }
            out += eol;
        }
    }
    // A key that begins with a byte order mark must not stand first, where
    // the mark would be taken for the file's.
    if (out.substr(0, 3) == "\xEF\xBB\xBF")
        out.insert(0, eol);
    return out;
}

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

std::string UserSettingsFilePath()
{
#ifdef _WIN32
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData)
        return {};
    return PathToUtf8(std::filesystem::path(appData) / L"TorVelin" / L"TorVelin.ini");
#else
    std::string folder;
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home && *home ? home : "/";
#ifdef __APPLE__
    folder = homeFolder + "/Library/Preferences";
#else
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        folder = xdg;
    else
        folder = homeFolder + "/.config";
#endif
    return folder + "/TorVelin/TorVelin.ini";
#endif
}

std::optional<std::string> ReadIniFileValue(const std::string& path, std::string_view section,
                                            std::string_view key)
{
    if (path.empty())
        return std::nullopt;
    const std::optional<std::string> bytes = ReadRegularFile(PathFromUtf8(path));
    if (!bytes)
        return std::nullopt;
    return FindIniValue(ParseIniText(*bytes), section, key);
}

} // namespace tv

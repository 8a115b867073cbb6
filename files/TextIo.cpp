// Locale-independent line reading, scanning, formatting and safe file writing.
#include "files/TextIo.h"

#include "core/Numeric.h"
#include "settings/Messages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>

namespace tv {

// ---- Reading lines ---------------------------------------------------------

std::optional<std::string_view> LineReader::NextRaw()
{
    if (m_pos >= m_data.size())
        return std::nullopt;
    const std::size_t start = m_pos;
    const std::size_t limit = std::min(m_data.size(), start + m_pieceMax);
    std::size_t end = start;
    while (end < limit && m_data[end] != '\n')
        ++end;
    m_pos = end < limit ? end + 1 : end; // a newline ends the piece and is consumed with it
    std::string_view piece = m_data.substr(start, end - start);
    // A C string stops at its first NUL.
    if (const std::size_t nul = piece.find('\0'); nul != std::string_view::npos)
        piece = piece.substr(0, nul);
    while (!piece.empty() && static_cast<unsigned char>(piece.back()) < 32)
        piece.remove_suffix(1);
    return piece;
}

std::optional<std::string_view> LineReader::Next()
{
    while (std::optional<std::string_view> piece = NextRaw()) {
        if (!piece->empty())
            return piece;
    }
    return std::nullopt;
}

// ---- Scanning --------------------------------------------------------------

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::size_t SkipSpace(std::string_view s, std::size_t i)
{
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    return i;
}

// The value of an out-of-range literal: overflow or underflow, told apart by
// whether a double holds it.
float OutOfRangeValue(std::string_view body, bool hex)
{
    double d = 0.0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), d,
                                   hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ec == std::errc())
        return static_cast<float>(d);
    // Beyond double too: a negative exponent means underflow.
    const std::size_t e = body.find_first_of(hex ? "pP" : "eE");
    const bool negativeExponent = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
    return negativeExponent ? 0.0f : std::numeric_limits<float>::infinity();
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsNoCase(std::string_view s, std::size_t at, std::string_view word)
{
    if (s.size() - std::min(at, s.size()) < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (Lower(s[at + k]) != word[k])
            return false;
    return true;
}

// The input item that scanf's %f reads, as the C library collects it before
// converting: greedy and with one character of look-ahead, so an exponent mark
// or its sign without digits is taken ("1e" in "1e 5"), a "0x" without a hex
// digit or an unfinished "infinity" fails, and "nan(...)" stops after "nan".
// Returns the item's length, 0 for a matching failure.
std::size_t FloatItemLength(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t signEnd = i;
    if (StartsNoCase(s, i, "nan"))
        return i + 3;
    if (StartsNoCase(s, i, "inf")) {
        i += 3;
        if (i < s.size() && Lower(s[i]) == 'i')
            return StartsNoCase(s, i, "inity") ? i + 5 : 0;
        return i;
    }
    const bool hex = StartsNoCase(s, i, "0x");
    if (hex)
        i += 2;
    const char expMark = hex ? 'p' : 'e';
    bool digit = false, dot = false, exponent = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c) || (hex && !exponent && IsHexDigit(c)))
            digit = true;
        else if (exponent && Lower(s[i - 1]) == expMark && (c == '+' || c == '-'))
            continue;
        else if (digit && !exponent && Lower(c) == expMark)
            exponent = dot = true;
        else if (!dot && c == '.')
            dot = true;
        else
            break;
    }
    return i == signEnd || (hex && i == signEnd + 2) ? 0 : i;
}

} // namespace

std::size_t ParseFloat(std::string_view text, float& value)
{
    std::size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign and no "0x"; strtof takes both.
    bool hex = false;
    std::size_t bodyStart = i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && i + 2 < text.size() && (IsHexDigit(text[i + 2]) || (text[i + 2] == '.' && i + 3 < text.size() && IsHexDigit(text[i + 3])))) {
        hex = true;
        bodyStart = i + 2;
    }
    const std::string_view body = text.substr(bodyStart);
    if (!body.empty() && body[0] == '-')
        return 0; // "--1" or "+-1" is no number
    float v = 0.0f;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v,
                                   hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ptr == body.data())
        return 0;
    if (r.ec == std::errc::result_out_of_range)
        v = OutOfRangeValue(body.substr(0, static_cast<std::size_t>(r.ptr - body.data())), hex);
    value = negative ? -v : v;
    return bodyStart + static_cast<std::size_t>(r.ptr - body.data());
}

std::size_t ParseInt(std::string_view text, std::int32_t& value)
{
    std::size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i]))
        return 0;
    std::int64_t v = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (v <= std::int64_t{1} << 40) // enough to know it saturates
            v = v * 10 + (text[i] - '0');
    }
    value = SaturateToInt32(negative ? -v : v);
    return i;
}

int ScanFormat(std::string_view input, std::string_view format, std::initializer_list<ScanTarget> targets)
{
    const ScanTarget* target = targets.begin();
    std::size_t in = 0;
    int assigned = 0;
    auto inputEnded = [&] { return assigned == 0 ? -1 : assigned; };

    for (std::size_t f = 0; f < format.size(); ++f) {
        const char fc = format[f];
        if (IsSpace(fc)) {
            in = SkipSpace(input, in);
            continue;
        }
        if (fc != '%') {
            if (in >= input.size())
                return inputEnded();
            if (input[in] != fc)
                return assigned;
            ++in;
            continue;
        }
        // A conversion: optional width (only "%1c" is used), then its letter.
        ++f;
        while (f < format.size() && IsDigit(format[f]))
            ++f;
        if (f >= format.size() || target == targets.end())
            return assigned;
        const char conv = format[f];
        if (conv != 'c') {
            in = SkipSpace(input, in);
            if (in >= input.size())
                return inputEnded();
        }
        const std::string_view rest = input.substr(std::min(in, input.size()));
        bool ok = false;
        std::visit(
            [&](auto* out) {
                using T = std::remove_pointer_t<decltype(out)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    if (conv == 'd') {
                        std::int32_t v = 0;
                        if (std::size_t used = ParseInt(rest, v)) {
                            *out = v;
                            in += used;
                            ok = true;
                        }
                    }
                } else if constexpr (std::is_same_v<T, float>) {
                    if (conv == 'f') {
                        // The whole item is consumed, even where its value
                        // ends sooner ("1e" reads as 1).
                        const std::size_t item = FloatItemLength(rest);
                        float v = 0.0f;
                        if (item > 0 && ParseFloat(rest.substr(0, item), v) > 0) {
                            *out = v;
                            in += item;
                            ok = true;
                        }
                    }
                } else if constexpr (std::is_same_v<T, std::string>) {
                    if (conv == 's') {
                        std::size_t n = 0;
                        while (n < rest.size() && !IsSpace(rest[n]))
                            ++n;
                        out->assign(rest.substr(0, n));
                        in += n;
                        ok = n > 0;
                    }
                } else if constexpr (std::is_same_v<T, char>) {
                    if (conv == 'c' && !rest.empty()) {
                        *out = rest[0];
                        in += 1;
                        ok = true;
                    }
                }
            },
            *target);
        if (!ok)
            return conv == 'c' && rest.empty() ? inputEnded() : assigned;
        ++assigned;
        ++target;
    }
    return assigned;
}

// ---- Formatting ------------------------------------------------------------

void AppendFixed(std::string& out, double value, int width, int precision)
{
    char buf[400]; // a double's largest fixed form has 309 digits before the point
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string_view text = r.ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))
                                                : std::string_view("0");
    if (std::isnan(value))
        text = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        text = value < 0 ? "-inf" : "inf";
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
}

std::string FormatFixed(double value, int width, int precision)
{
    std::string s;
    AppendFixed(s, value, width, precision);
    return s;
}

void AppendInt(std::string& out, std::int64_t value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

// ---- File names ------------------------------------------------------------

void ForceExtension(std::string& name, std::string_view ext)
{
    // Never into the folder part: a file name shorter than the extension is
    // replaced whole, so the file stays in the folder the user chose.
    const std::size_t keep = std::max(FileNameStart(name), name.size() >= ext.size() ? name.size() - ext.size() : 0);
    name.resize(keep);
    name.append(ext);
}

std::size_t FileNameStart(std::string_view path)
{
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

std::string ResolveReadPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    if (fs::exists(p, ec))
        return path;
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string wanted = p.filename().string();
    std::string found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // The smallest matching name wins, so the choice never depends on
        // the order the folder lists its entries in.
        if (EqualNoCase(candidate, wanted) && (found.empty() || candidate < found))
            found = candidate;
    }
    if (found.empty())
        return path;
    return p.has_parent_path() ? (folder / found).string() : found;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        data.append(buf, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return data;
}

std::optional<std::string> ReadForcedFile(std::string& name, std::string_view ext)
{
    ForceExtension(name, ext);
    return ReadWholeFile(ResolveReadPath(name));
}

// ---- Writing files ---------------------------------------------------------

TextFileWriter::TextFileWriter(std::string path) : m_path(std::move(path)) {}

TextFileWriter::~TextFileWriter()
{
    Abandon();
}

namespace {

// Where a write through path lands: a symbolic link is followed, as opening
// it for writing would, so the link stays and its file gets the new text.
std::filesystem::path FinalTarget(std::filesystem::path p)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p;
}

} // namespace

bool TextFileWriter::Create()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = FinalTarget(m_path);
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        // A device is written in place; a folder cannot be, and opening a
        // pipe would wait for a reader.
        if (!fs::is_character_file(status) && !fs::is_block_file(status))
            return false;
        m_direct = true;
        m_file = std::fopen(target.string().c_str(), "wb");
        return m_file != nullptr;
    }
    // Replace only a file that opening for writing would accept: a read-only
    // file is refused, though its folder would let a rename replace it.
    if (exists) {
        std::FILE* probe = std::fopen(target.string().c_str(), "r+b");
        if (!probe)
            return false;
        std::fclose(probe);
    }
    m_target = target.string();
    std::random_device random;
    for (int attempt = 0; attempt < 20 && !m_file; ++attempt) {
        m_tempPath = m_target + ".tmp" + std::to_string(random() % 1000000);
        m_file = std::fopen(m_tempPath.c_str(), "wbx");
    }
    if (!m_file) {
        m_tempPath.clear();
        // No temporary file beside the target (a folder that takes no new
        // file, a name at the length limit): write the target in place, as a
        // plain open would, rather than refuse the user's save. A file made
        // here is removed again if the write fails.
        m_direct = true;
        m_createdHere = !exists;
        m_file = std::fopen(m_target.c_str(), exists ? "wb" : "wbx");
        return m_file != nullptr;
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists)
        fs::permissions(m_tempPath, status.permissions(), fs::perm_options::replace, ec);
    return true;
}

bool TextFileWriter::Write(std::string_view text)
{
    if (!m_file || m_failed)
        return false;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
    return !m_failed;
}

bool TextFileWriter::Commit()
{
    if (!m_file)
        return false;
    const bool flushed = !m_failed && std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (m_direct) {
        if (!(flushed && closed))
            RemoveCreatedTarget();
        return flushed && closed;
    }
    std::error_code ec;
    if (!flushed || !closed) {
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
        return false;
    }
    std::filesystem::rename(m_tempPath, m_target, ec);
    if (ec) {
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void TextFileWriter::RemoveCreatedTarget()
{
    if (m_createdHere) {
        std::error_code ec;
        std::filesystem::remove(m_target, ec);
        m_createdHere = false;
    }
}

void TextFileWriter::Abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        if (m_direct)
            RemoveCreatedTarget();
    }
    if (!m_tempPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
    }
}

void ReportWriteFailure(const Messenger& messenger, WriteFailure failure, const std::string& path)
{
    if (failure == WriteFailure::CannotCreate)
        ShowMessage(messenger, MsgCannotCreate, path);
    else if (failure == WriteFailure::CannotWrite)
        ShowMessage(messenger, MsgCannotWrite, path);
}

} // namespace tv

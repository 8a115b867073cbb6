// The engine's file calls that are the same on every platform.
#include "core/NativeFile.h"

#include <random>

namespace tv {

namespace fs = std::filesystem;

// Path text passes through char8_t strings, which std::filesystem takes as UTF-8 on every
// platform. Output bytes gather in m_buffer until Drain, and m_failed is never reset here, so the
// result of Close also covers earlier writes.
fs::path PathFromUtf8(std::string_view utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const fs::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::string RandomHexName(int digits)
{
    static std::mt19937_64 engine{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string name;
    for (int i = 0; i < digits; ++i)
        name += hex[engine() & 15];
    return name;
}

namespace {
constexpr std::size_t BufferLimit = 1 << 16;
} // namespace

OutputFile::~OutputFile()
{
    // A destructor cannot report a failed write; a caller who needs to know calls Close first.
    if (IsOpen())
        Close();
}

bool OutputFile::Write(std::string_view bytes)
{
    if (!IsOpen() || m_failed)
        return false;
    m_buffer.append(bytes);
    if (m_buffer.size() >= BufferLimit)
        Drain();
    return !m_failed;
}

bool OutputFile::FlushToDisk()
{
    if (!IsOpen() || !Drain())
        return false;
    if (!SyncOpenFile())
        m_failed = true;
    return !m_failed;
}

bool OutputFile::Close()
{
    if (!IsOpen())
        return false;
    // The result is not tested here, so that the file is closed even when the last bytes cannot be
    // written.
    Drain();
    if (!CloseOpenFile())
        m_failed = true;
    return !m_failed;
}

} // namespace tv

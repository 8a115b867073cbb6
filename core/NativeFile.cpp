// POSIX and Windows realisations of the engine's file calls.
#include "core/NativeFile.h"

#include <cstdio>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h maps the name to ReplaceFileW, which would rename ours.
#undef ReplaceFile
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tv {

namespace fs = std::filesystem;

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

#ifdef _WIN32

namespace {

HANDLE AsHandle(void* h)
{
    return static_cast<HANDLE>(h);
}

} // namespace

std::optional<std::string> ReadRegularFile(const fs::path& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    // A pipe or a device (NUL, CON, COM1) is not a file to read.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(h);
        return std::nullopt;
    }
    std::string data;
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            CloseHandle(h);
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buf, got);
    }
    CloseHandle(h);
    return data;
}

bool IsReadableRegularFile(const fs::path& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return regular;
}

bool CanOpenForWriting(const fs::path& path)
{
    // Windows refuses a read-only file to everyone; asked first, so the rule
    // holds also where the file system below would let an administrator in
    // (Wine run as root).
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

bool IsOwnRegularFile(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool OutputFile::CreateNew(const fs::path& path, std::optional<fs::perms>)
{
    // CREATE_NEW fails on any existing name; a reparse point is not opened.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_handle = h;
    m_failed = false;
    return true;
}

bool OutputFile::OpenDevice(const fs::path& path)
{
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_handle = h;
    m_failed = false;
    return true;
}

bool OutputFile::IsOpen() const
{
    return m_handle != nullptr;
}

bool OutputFile::Drain()
{
    std::size_t done = 0;
    while (!m_failed && done < m_buffer.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(m_buffer.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(AsHandle(m_handle), m_buffer.data() + done, chunk, &written, nullptr) || written == 0)
            m_failed = true;
        done += written;
    }
    m_buffer.clear();
    return !m_failed;
}

bool OutputFile::FlushToDisk()
{
    if (!IsOpen() || !Drain())
        return false;
    if (!FlushFileBuffers(AsHandle(m_handle)))
        m_failed = true;
    return !m_failed;
}

bool OutputFile::Close()
{
    if (!IsOpen())
        return false;
    Drain();
    if (!CloseHandle(AsHandle(m_handle)))
        m_failed = true;
    m_handle = nullptr;
    return !m_failed;
}

bool PutInPlace(const fs::path& temp, const fs::path& target, bool targetExists, bool durable)
{
    // The new file takes the old one's attributes (hidden, archive...), as
    // ReplaceFileW would give it. ReplaceFileW itself is not used: where it
    // fails (the target held open by another program) it may leave a
    // temporary file of its own in the user's folder.
    if (targetExists) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesW(temp.c_str(), attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    }
    // An atomic rename over the old file within its folder, written through
    // to disk before it returns when it must last.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    return MoveFileExW(temp.c_str(), target.c_str(), flags) != 0;
}

bool RemoveEntry(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return RemoveDirectoryW(path.c_str()) != 0;
    return DeleteFileW(path.c_str()) != 0;
}

std::optional<FolderIdentity> PrivateFolderIdentity(const fs::path& path)
{
    const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    // A junction or a link in the place of the folder is not ours.
    if (!ok || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    FolderIdentity id;
    id.device = info.dwVolumeSerialNumber;
    id.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

bool MakePrivateFolder(const fs::path& path)
{
    // The per-user temporary folder is closed to other users already; the
    // new folder inherits that.
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

fs::path SystemTempFolder()
{
    wchar_t buf[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
    if (n == 0 || n > MAX_PATH + 1)
        return {};
    return fs::path(std::wstring(buf, n));
}

#else // POSIX

std::optional<std::string> ReadRegularFile(const fs::path& path)
{
    // O_NONBLOCK: opening a named pipe must not wait for a writer; the type
    // is checked on the open file, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    if (st.st_size > 0)
        data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return data;
}

bool IsReadableRegularFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool CanOpenForWriting(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool IsOwnRegularFile(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool OutputFile::CreateNew(const fs::path& path, std::optional<fs::perms> keepMode)
{
    // O_EXCL with O_CREAT never follows a link at the name, nor opens
    // anything already there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (keepMode)
        ::fchmod(fd, static_cast<mode_t>(*keepMode) & 07777);
    m_fd = fd;
    m_failed = false;
    return true;
}

bool OutputFile::OpenDevice(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_failed = false;
    return true;
}

bool OutputFile::IsOpen() const
{
    return m_fd >= 0;
}

bool OutputFile::Drain()
{
    std::size_t done = 0;
    while (!m_failed && done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    m_buffer.clear();
    return !m_failed;
}

bool OutputFile::FlushToDisk()
{
    if (!IsOpen() || !Drain())
        return false;
    if (::fsync(m_fd) != 0)
        m_failed = true;
    return !m_failed;
}

bool OutputFile::Close()
{
    if (!IsOpen())
        return false;
    Drain();
    if (::close(m_fd) != 0)
        m_failed = true;
    m_fd = -1;
    return !m_failed;
}

bool PutInPlace(const fs::path& temp, const fs::path& target, bool, bool durable)
{
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    if (!durable)
        return true;
    // The rename is durable once its folder is on disk. The new file is in
    // place whatever this says, so its result cannot turn into a failure.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool RemoveEntry(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return (S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) == 0;
}

std::optional<FolderIdentity> PrivateFolderIdentity(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return std::nullopt;
    FolderIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.file = static_cast<std::uint64_t>(st.st_ino);
    id.owner = static_cast<std::uint64_t>(st.st_uid);
    return id;
}

bool MakePrivateFolder(const fs::path& path)
{
    return ::mkdir(path.c_str(), 0700) == 0;
}

fs::path SystemTempFolder()
{
    std::error_code ec;
    const fs::path p = fs::temp_directory_path(ec);
    return ec ? fs::path() : p;
}

#endif

} // namespace tv

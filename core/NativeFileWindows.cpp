// The engine's file calls on Windows.
#include "core/NativeFile.h"

#include <cwchar>
#include <new>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h maps the name to ReplaceFileW, which would rename ours.
#undef ReplaceFile

namespace tv {

namespace fs = std::filesystem;

namespace {

// The classes keep their handles as void*; the cast back to the system's type is made here.
HANDLE AsHandle(void* h)
{
    return static_cast<HANDLE>(h);
}

// Reads a regular file already open; closes h.
std::optional<std::string> ReadOpenFile(HANDLE h, std::uint64_t limit = InputSizeLimit)
{
    BY_HANDLE_FILE_INFORMATION info{};
    // The test below stops at its first failure, so info and size are read only after the calls
    // that fill them have succeeded.
    LARGE_INTEGER size{};
    // A pipe or a device (NUL, CON, COM1) is not a file to read.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(h, &size) ||
        static_cast<std::uint64_t>(size.QuadPart) > limit) {
        CloseHandle(h);
        return std::nullopt;
    }
    std::optional<std::string> data;
    try {
        // An empty file gives an empty string; nullopt is kept for failures.
        data.emplace();
        data->reserve(static_cast<std::size_t>(size.QuadPart));
        char buf[65536];
        for (;;) {
            DWORD got = 0;
            // The file may be longer by now than the size asked above, so the limit is tested on
            // each piece. Passing it drops everything read so far.
            if (!ReadFile(h, buf, sizeof buf, &got, nullptr) || data->size() + got > limit) {
                data.reset();
                break;
            }
            // ReadFile reports the end of a file as success with 0 bytes.
            if (got == 0)
                break;
            data->append(buf, got);
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that the handle is still closed below.
        data.reset();
    }
    CloseHandle(h);
    return data;
}

// FILE_SHARE_DELETE is left out, so nobody can remove or rename the file while it is being read.
// The flags argument lets a caller open a link itself.
HANDLE OpenForReading(const fs::path& path, DWORD flags)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// A folder's handle that lets others read and write in it but neither
// rename nor remove it while we hold it.
HANDLE OpenFolderHandle(const fs::path& path)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The missing
    // FILE_SHARE_DELETE is what pins the folder, and the reparse flag opens a junction itself, so
    // that IdentityOfFolder can refuse it.
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

std::optional<FolderIdentity> IdentityOfFolder(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    // A junction or a link in the place of the folder is not ours.
    if (!GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    FolderIdentity id;
    id.device = info.dwVolumeSerialNumber;
    // Widened before the shift, as a 32-bit value cannot be shifted by 32. High 1 and low 2 give
    // 4294967298.
    id.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

// A single name: no separator, no stream, nothing that climbs out.
bool IsPlainName(const std::string& name)
{
    // Names are joined to the folder's path here, and joining a path with its own root would
    // replace the folder altogether. "a.txt" passes; "a\b", "C:x" and "a.txt:s" do not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

bool IsReparsePoint(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A name that does not exist gives false, so Rename may still use it as a new name.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

fs::path FolderFromEnvironment(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    // Unset and empty are treated alike. Unlike the POSIX helper, this one does not ask for an
    // absolute path.
    if (!value || !*value)
        return {};
    return fs::path(value);
}

// A regular file, not a link, a folder or a device (Windows has no owner
// to compare here: the user's own folders keep others out).
bool IsOwnRegularFile(const fs::path& path)
{
    // Asks by name without opening the file; GetFileAttributesW describes a link itself, not its
    // target.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

} // namespace

std::optional<std::string> ReadRegularFile(const fs::path& path, std::uint64_t limit)
{
    // No extra flags: a link at the path is followed, unlike in FolderHandle::ReadFile.
    const HANDLE h = OpenForReading(path, 0);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return ReadOpenFile(h, limit);
}

bool IsReadableRegularFile(const fs::path& path)
{
    const HANDLE h = OpenForReading(path, 0);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // The same tests as in ReadOpenFile except for the size, so a file found readable here can
    // still be refused by ReadRegularFile for passing its limit.
    const bool regular = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return regular;
}

bool MayFollowLink(const fs::path&)
{
    return true; // no folder here is shared the way a sticky /tmp is
}

std::optional<FileStamp> StampOf(const fs::path& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    FileStamp stamp;
    // The time comes in two 32-bit halves, which are joined by shifting rather than by casting the
    // struct's address.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    stamp.modified = static_cast<std::int64_t>(ticks) * 100;
    // Both halves are needed from 4 GiB on: high 1 and low 0 mean 4294967296 bytes.
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}

bool CanOpenForWriting(const fs::path& path)
{
    // Windows refuses a read-only file to everyone; asked first, so the rule
    // holds also where the file system below would let an administrator in
    // (Wine run as root).
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing file passes this test and is refused by the open below, which creates nothing.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // Sharing everything keeps this short trial from getting in the way of programs that have the
    // file open.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

// The mode is not used on Windows; PutInPlace carries the old file's attributes over instead. With
// a share mode of 0 no other program can open the file until it is closed.
bool OutputFile::CreateNew(const fs::path& path, std::optional<fs::perms>)
{
    // CREATE_NEW fails on any existing name; a reparse point is not opened.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Stored only after the test above. A failed open gives INVALID_HANDLE_VALUE, which is not
    // nullptr, and IsOpen would take it for an open file.
    m_handle = h;
    m_failed = false;
    return true;
}

bool OutputFile::CreateNewIn(const FolderHandle& folder, const std::string& name)
{
    // The folder cannot move while its handle is held, so its path still
    // names it.
    if (!folder.IsOpen() || !IsPlainName(name))
        return false;
    // The name is checked before it is joined, so the new file lands directly in the held folder.
    return CreateNew(folder.Path() / PathFromUtf8(name), std::nullopt);
}

bool OutputFile::OpenDevice(const fs::path& path)
{
    // OPEN_EXISTING creates nothing, and sharing lets other programs go on using the device.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_handle = h;
    m_failed = false;
    return true;
}

// No ownership is passed on here; the empty body lets common code call it on both systems.
void OutputFile::TakeOwnerOf(const fs::path&) {}

bool OutputFile::IsOpen() const
{
    return m_handle != nullptr;
}

bool OutputFile::Drain()
{
    std::size_t done = 0;
    while (!m_failed && done < m_buffer.size()) {
        // WriteFile counts in 32 bits, so the buffer goes out in pieces of at most 1 MiB: 2.5 MiB
        // takes three calls, of 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(m_buffer.size() - done, 1u << 20));
        DWORD written = 0;
        // Success with nothing written is a failure too, as the loop would otherwise never end.
        if (!WriteFile(AsHandle(m_handle), m_buffer.data() + done, chunk, &written, nullptr) || written == 0)
            m_failed = true;
        done += written;
    }
    // Dropped even after a failure. m_failed then keeps later calls from writing until another
    // file is opened.
    m_buffer.clear();
    return !m_failed;
}

bool OutputFile::SyncOpenFile()
{
    // Flushes what WriteFile was given; bytes still in m_buffer must go through Drain before this.
    return FlushFileBuffers(AsHandle(m_handle)) != 0;
}

bool OutputFile::CloseOpenFile()
{
    const bool closed = CloseHandle(AsHandle(m_handle)) != 0;
    // Cleared whatever CloseHandle says, so the same handle is never closed twice.
    m_handle = nullptr;
    return closed;
}

bool PutInPlace(const fs::path& temp, const fs::path& target, bool targetExists, bool durable)
{
    // The new file takes the old one's attributes (hidden, archive...), as
    // ReplaceFileW would give it. ReplaceFileW itself is not used: where it
    // fails (the target held open by another program) it may leave a
    // temporary file of its own in the user's folder.
    if (targetExists) {
        // Must come before the move, since afterwards target names the new file. If the attributes
        // cannot be read or set, the move still goes ahead.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesW(temp.c_str(), attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    }
    // An atomic rename over the old file within its folder, written through
    // to disk before it returns when it must last.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    // MOVEFILE_COPY_ALLOWED is not given, so a target on another volume fails instead of being
    // copied piece by piece.
    return MoveFileExW(temp.c_str(), target.c_str(), flags) != 0;
}

bool RemoveEntry(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // A link to a folder carries the folder attribute as well, and RemoveDirectoryW removes just
    // that link. A real folder must be empty.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return RemoveDirectoryW(path.c_str()) != 0;
    return DeleteFileW(path.c_str()) != 0;
}

std::optional<FolderIdentity> PrivateFolderIdentity(const fs::path& path)
{
    // Asks for attributes only and shares everything, so this look does not stop others from
    // using, renaming or removing the folder.
    const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<FolderIdentity> id = IdentityOfFolder(h);
    CloseHandle(h);
    return id;
}

// Fails when the name exists, so true means that this call made the folder.
bool MakePrivateFolder(const fs::path& path)
{
    // The per-user folders are closed to other users already; the new
    // folder inherits that.
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

FolderHandle::~FolderHandle()
{
    if (m_handle)
        CloseHandle(AsHandle(m_handle));
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : m_path(std::move(other.m_path)), m_handle(other.m_handle)
{
    // Emptied so that only one of the two objects closes the handle.
    other.m_handle = nullptr;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    // Without this test, moving a handle to itself would close it and go on using it.
    if (this != &other) {
        if (m_handle)
            CloseHandle(AsHandle(m_handle));
        m_path = std::move(other.m_path);
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

std::optional<FolderHandle> FolderHandle::Open(const fs::path& path)
{
    // "folder/." is opened whatever links lead to folder; it is known by folder.
    const fs::path known = path.filename() == "." ? path.parent_path() : path;
    const HANDLE h = OpenFolderHandle(path);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // The open above also succeeds for a plain file or a junction; this is where both are turned
    // away.
    if (!IdentityOfFolder(h)) {
        CloseHandle(h);
        return std::nullopt;
    }
    FolderHandle f;
    f.m_handle = h;
    f.m_path = known;
    return f;
}

std::optional<FolderHandle> FolderHandle::OpenFolder(const std::string& name) const
{
    // Opening goes by path, which holds because our own handle keeps this folder in its place.
    if (!IsOpen() || !IsPlainName(name))
        return std::nullopt;
    return Open(m_path / PathFromUtf8(name));
}

std::optional<FolderHandle> FolderHandle::MakePrivateFolder(const std::string& name) const
{
    // The tv:: is needed: without it the name would mean this member function, not the free one
    // that takes a path.
    if (!IsOpen() || !IsPlainName(name) || !tv::MakePrivateFolder(m_path / PathFromUtf8(name)))
        return std::nullopt;
    return OpenFolder(name);
}

bool FolderHandle::IsOpen() const
{
    return m_handle != nullptr;
}

std::optional<FolderIdentity> FolderHandle::PrivateIdentity() const
{
    // Asked of the open handle, not of the path.
    return IsOpen() ? IdentityOfFolder(AsHandle(m_handle)) : std::nullopt;
}

bool FolderHandle::IsOwnedAndClosedToWriters() const
{
    return PrivateIdentity().has_value();
}

std::optional<std::string> FolderHandle::ReadFile(const std::string& name) const
{
    if (!IsOpen() || !IsPlainName(name))
        return std::nullopt;
    // With this flag the handle stands for a link itself instead of its target, so the test below
    // can see it and refuse. Test and read use the same handle, which leaves no moment for a swap.
    const HANDLE h = OpenForReading(m_path / PathFromUtf8(name), FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(h);
        return std::nullopt;
    }
    return ReadOpenFile(h);
}

bool FolderHandle::Holds(const std::string& name) const
{
    // A link counts even when its target is gone. False also covers a name whose attributes cannot
    // be read.
    return IsOpen() && IsPlainName(name) &&
           GetFileAttributesW((m_path / PathFromUtf8(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderHandle::HoldsOwnRegularFile(const std::string& name) const
{
    return IsOpen() && IsPlainName(name) && IsOwnRegularFile(m_path / PathFromUtf8(name));
}

bool FolderHandle::Rename(const std::string& from, const std::string& to) const
{
    // A link at the new name is not replaced; one at the old name is moved as it is.
    if (!IsOpen() || !IsPlainName(from) || !IsPlainName(to) || IsReparsePoint(m_path / PathFromUtf8(to)))
        return false;
    return MoveFileExW((m_path / PathFromUtf8(from)).c_str(), (m_path / PathFromUtf8(to)).c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

bool FolderHandle::Remove(const std::string& name) const
{
    // RemoveEntry removes a link itself, never what it names.
    return IsOpen() && IsPlainName(name) && RemoveEntry(m_path / PathFromUtf8(name));
}

bool FolderHandle::RemoveFolder(const std::string& name, const FolderIdentity& expected) const
{
    if (!IsOpen() || !IsPlainName(name))
        return false;
    const fs::path path = m_path / PathFromUtf8(name);
    // The identity is read through a handle that is closed again before the removal. A
    // FolderHandle still open on that folder makes RemoveDirectoryW fail, as it does not share
    // deletion, so it must be closed first.
    const std::optional<FolderIdentity> found = PrivateFolderIdentity(path);
    return found && found->device == expected.device && found->file == expected.file &&
           RemoveDirectoryW(path.c_str()) != 0;
}

std::vector<std::string> FolderHandle::Names() const
{
    std::vector<std::string> names;
    if (!IsOpen())
        return names;
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW((m_path / L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first entry, hence the test at the end of the loop.
    do {
        const std::wstring n = found.cFileName;
        if (n != L"." && n != L"..")
            names.push_back(PathToUtf8(fs::path(n)));
    } while (FindNextFileW(find, &found));
    // A search handle is closed with FindClose, not with CloseHandle.
    FindClose(find);
    return names;
}

std::optional<std::int64_t> FolderHandle::ModifiedTime(const std::string& name) const
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!IsOpen() || !IsPlainName(name) ||
        !GetFileAttributesExW((m_path / PathFromUtf8(name)).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    // 100 ns steps since 1601 to seconds since 1970.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    // The division is unsigned, the subtraction signed, so times before 1970 come out negative.
    // 116444736010000000 ticks give 11644473601 s, less 11644473600 is 1.
    return static_cast<std::int64_t>(ticks / 10000000u) - 11644473600LL;
}

FileLock::~FileLock()
{
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : m_handle(other.m_handle)
{
    other.m_handle = nullptr;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        // Drops our own lock before the other's is taken over; the source is then emptied so that
        // it cannot release it.
        Release();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

bool FileLock::Acquire(const FolderHandle& folder, const std::string& name, Wait wait)
{
    // These locks also stand between two handles of one process, so a lock we still held on the
    // same file would block us.
    Release();
    m_busy = false;
    if (!folder.IsOpen() || !IsPlainName(name))
        return false;
    // Opens the lock file or creates it, and leaves existing text alone. Sharing reads and writes
    // lets a second process get as far as LockFileEx, where waiting or failing is decided.
    const HANDLE h = CreateFileW((folder.Path() / PathFromUtf8(name)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // All zero means that the range starts at offset 0. With MAXDWORD in both halves of the length
    // it also covers bytes added later.
    OVERLAPPED at{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait == Wait::No ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    if (GetFileType(h) != FILE_TYPE_DISK || !LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &at)) {
        // Read before CloseHandle can change it. It marks the case in which another holder has the
        // lock.
        m_busy = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(h);
        return false;
    }
    m_handle = h;
    return true;
}

bool FileLock::WriteText(std::string_view text)
{
    if (!m_handle)
        return false;
    const HANDLE h = AsHandle(m_handle);
    LARGE_INTEGER zero{};
    // SetEndOfFile cuts at the current position, so the pointer has to go to the start first. The
    // old text is then gone before the new one is written.
    if (!SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(h))
        return false;
    DWORD written = 0;
    // A single call; a short write counts as a failure. A text too long for a DWORD fails the
    // comparison as well.
    return WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

void FileLock::Release()
{
    if (m_handle) {
        CloseHandle(AsHandle(m_handle)); // closing the handle drops the lock
        m_handle = nullptr;
    }
}

bool FileLock::IsHeld() const
{
    return m_handle != nullptr;
}

fs::path SystemTempFolder()
{
    wchar_t buf[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
    // 0 is a failure; a value above MAX_PATH + 1 is the size that would have been needed, with
    // nothing usable in buf. MAX_PATH is 260, so up to 261 characters fit beside the terminator.
    if (n == 0 || n > MAX_PATH + 1)
        return {};
    return fs::path(std::wstring(buf, n));
}

fs::path UserStateFolder()
{
    const fs::path local = FolderFromEnvironment(L"LOCALAPPDATA");
    // Empty when LOCALAPPDATA is not set, so callers must test for it; the POSIX version does not
    // return an empty path.
    return local.empty() ? fs::path() : local / L"TorVelin";
}

std::vector<fs::path> FallbackRunBases()
{
    std::vector<fs::path> bases;
    // The only candidate here, so the list is empty when there is no temporary folder.
    if (fs::path tmp = SystemTempFolder(); !tmp.empty())
        bases.push_back(tmp);
    return bases;
}

std::int64_t ProcessId()
{
    return static_cast<std::int64_t>(GetCurrentProcessId());
}

// Windows sends no signal for this; a write that hits a limit simply fails, and Drain records it.
void ReportFileSizeLimitAsError() {}

} // namespace tv

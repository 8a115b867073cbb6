// The few operating-system file calls the engine needs beyond the standard
// library: reading regular files only, exclusive creation, flushing to disk,
// replacing a file, private folders held open, and advisory locks. One
// header; NativeFilePosix.cpp and NativeFileWindows.cpp realise it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Paths travel through the engine as UTF-8 text (on Linux: the bytes as the
// system gives them); these turn them into the platform's own form and back,
// so a name with é works on Windows, where the platform's form is UTF-16.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// No input of the formats the engine reads comes near this size: a larger
// file is refused before it is read, as one that cannot be read.
constexpr std::uint64_t InputSizeLimit = std::uint64_t{256} << 20;

// The whole content of a regular file of at most limit bytes.
// nullopt for a missing file, a folder, a pipe, a device or anything that is
// not a regular file, for a larger file, for a read error and when memory
// runs out: a named pipe would wait for a writer and /dev/zero never ends.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit = InputSizeLimit);

// Whether ReadRegularFile would open path (it opens it, checks, closes).
bool IsReadableRegularFile(const std::filesystem::path& path);

// Whether an existing file may be opened for writing by this user (opens it
// without truncating, then closes it).
bool CanOpenForWriting(const std::filesystem::path& path);

// Whether the system lets this user follow the symbolic link at path, by
// the rule of Linux's fs.protected_symlinks, applied whatever the system's
// own setting: a link in a folder that is sticky and writable by anyone is
// followed only when it belongs to this user or to the folder's owner, so
// another user's link in /tmp never leads a write into this user's files.
// True for anything else (not a link, other folders; always on Windows,
// which has no such folders).
bool MayFollowLink(const std::filesystem::path& path);

// What tells one version of a file from the next without opening it: the
// last modification (nanoseconds), the size and, on POSIX, the file number
// (a replaced file has a new one). Links are followed.
struct FileStamp {
    std::int64_t modified = 0;
    std::uint64_t size = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at path; nullopt when nothing is there.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

class FolderHandle;

// A file open for writing. Bytes are buffered; failures are sticky.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates a new file; fails when anything has that name, a link
    // included (nothing is followed). With keepMode the file takes exactly
    // those permission bits (POSIX), else the usual ones for a new file.
    bool CreateNew(const std::filesystem::path& path, std::optional<std::filesystem::perms> keepMode);
    // The same for the name in a held folder (never a path: a name).
    bool CreateNewIn(const FolderHandle& folder, const std::string& name);
    // Opens an existing device for writing, in place.
    bool OpenDevice(const std::filesystem::path& path);
    // Gives the new file the owner and group of the file at path, where this
    // process may (POSIX; nothing on Windows). Done before anything is
    // written, so the text is never readable by a group it was not meant for.
    void TakeOwnerOf(const std::filesystem::path& path);

    bool IsOpen() const;
    bool Write(std::string_view bytes);
    // Writes out the buffer and asks the system to put the data on disk
    // (fsync, FlushFileBuffers). False on any failure so far.
    bool FlushToDisk();
    // Writes out the buffer and closes. False on any failure so far.
    bool Close();

private:
    bool Drain();
    // The platform's fsync / FlushFileBuffers and close / CloseHandle.
    bool SyncOpenFile();
    bool CloseOpenFile();
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    std::string m_buffer;
    bool m_failed = false;
};

// Puts the finished file temp in the place of target: an atomic rename over
// it (rename on POSIX; MoveFileExW with MOVEFILE_REPLACE_EXISTING on Windows,
// the old file's attributes kept). When durable, the new name is also made to
// survive a power cut (the folder flushed on POSIX, MOVEFILE_WRITE_THROUGH on
// Windows). False when temp is still where it was.
bool PutInPlace(const std::filesystem::path& temp, const std::filesystem::path& target, bool targetExists,
                bool durable);

// Removes a file or an empty folder without following a link; true when removed.
bool RemoveEntry(const std::filesystem::path& path);

// The identity of a private folder: device, file number and (POSIX) owner.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t owner = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// The identity of path when it is a real folder (not a link) of this user
// that nobody else may enter; nullopt otherwise.
std::optional<FolderIdentity> PrivateFolderIdentity(const std::filesystem::path& path);

// Makes a new folder that only this user may enter; false when the name is
// taken or the folder cannot be made.
bool MakePrivateFolder(const std::filesystem::path& path);

// A folder held open. Whatever happens to its name afterwards (renamed,
// replaced by a link to someone else's folder), every file made, read,
// renamed or removed through the handle is in the very folder that was
// opened: relative to the handle on POSIX (openat, renameat, unlinkat); on
// Windows the handle denies others the rename and the removal of the folder.
// Names given to it are single names, never paths, and no link is followed.
class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens the folder at path; a link at its last component is refused.
    static std::optional<FolderHandle> Open(const std::filesystem::path& path);
    // Makes a new folder name in this one that only this user may enter, and
    // opens it; nullopt when the name is taken or it cannot be made.
    std::optional<FolderHandle> MakePrivateFolder(const std::string& name) const;
    // Opens the folder name in this one, following no link.
    std::optional<FolderHandle> OpenFolder(const std::string& name) const;

    bool IsOpen() const;
    // The path the folder was opened by (it may have moved since).
    const std::filesystem::path& Path() const { return m_path; }
    // The folder's identity when it is still a folder of this user that
    // nobody else may enter and has not been removed; nullopt otherwise.
    std::optional<FolderIdentity> PrivateIdentity() const;
    // Whether this user owns the folder and nobody else may write in it.
    bool IsOwnedAndClosedToWriters() const;

    // The content of the regular file name (ReadRegularFile's rules).
    std::optional<std::string> ReadFile(const std::string& name) const;
    // Whether anything, a link included, has the name.
    bool Holds(const std::string& name) const;
    // Whether name is a regular file of this user, not a link.
    bool HoldsOwnRegularFile(const std::string& name) const;
    // Renames from over to within the folder; false when from is still there.
    bool Rename(const std::string& from, const std::string& to) const;
    // Removes the file, or the empty folder, name; true when removed.
    bool Remove(const std::string& name) const;
    // Removes the empty folder name only while it is the folder of that
    // identity: a folder put in its place by someone else stays.
    bool RemoveFolder(const std::string& name, const FolderIdentity& expected) const;
    // The names in the folder, "." and ".." left out.
    std::vector<std::string> Names() const;
    // The last modification of name in seconds since 1970, following no link.
    std::optional<std::int64_t> ModifiedTime(const std::string& name) const;

private:
    friend class OutputFile;
    friend class FileLock;
    std::filesystem::path m_path;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// An advisory lock on a file of a held folder (flock on POSIX, LockFileEx
// on Windows), held until Release or destruction. The system drops it when
// the process ends, however it ends, so a free lock means nobody runs there.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Wait { No, Yes };
    // Opens name (made when missing, never through a link) and locks it for
    // this process alone. Wait::No fails at once when another holds it.
    bool Acquire(const FolderHandle& folder, const std::string& name, Wait wait);
    // After an Acquire with Wait::No failed: whether it failed because
    // another holds the lock (rather than because the file cannot be used).
    bool WasBusy() const { return m_busy; }
    // Replaces the lock file's content (the lock stays held).
    bool WriteText(std::string_view text);
    void Release();
    bool IsHeld() const;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    bool m_busy = false;
};

// The system's folder for temporary files ($TMPDIR or /tmp; GetTempPathW on
// Windows); empty when there is none.
std::filesystem::path SystemTempFolder();

// The user's folder for state that outlives a run, made for the program:
// $XDG_STATE_HOME/TorVelin, ~/.local/state/TorVelin when that is unset or
// relative; %LOCALAPPDATA%\TorVelin on Windows. Empty when unknown.
std::filesystem::path UserStateFolder();

// Where a run's private folder may go when the state folder cannot be used,
// in order: the system's temporary folder, the user's runtime folder
// ($XDG_RUNTIME_DIR), the user's cache folder ($XDG_CACHE_HOME/TorVelin,
// ~/.cache/TorVelin). Windows: the temporary folder alone.
std::vector<std::filesystem::path> FallbackRunBases();

// This process's number.
std::int64_t ProcessId();

// Makes the process get a write error (EFBIG) instead of being killed when
// a write goes past the file size limit (SIGXFSZ ignored; nothing on Windows).
void ReportFileSizeLimitAsError();

// A short random name of hexadecimal digits, different at every call.
std::string RandomHexName(int digits);

} // namespace tv

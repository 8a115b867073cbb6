// The few operating-system file calls the engine needs beyond the standard
// library: reading regular files only, exclusive creation, flushing to disk,
// replacing a file, and the identity of a private folder. POSIX and Windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Paths travel through the engine as UTF-8 text (on Linux: the bytes as the
// system gives them); these turn them into the platform's own form and back,
// so a name with é works on Windows, where the platform's form is UTF-16.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The whole content of a regular file. nullopt for a missing file, a folder,
// a pipe, a device or anything that is not a regular file, and for a read
// error: a named pipe would wait for a writer and /dev/zero never ends.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

// Whether ReadRegularFile would open path (it opens it, checks, closes).
bool IsReadableRegularFile(const std::filesystem::path& path);

// Whether an existing file may be opened for writing by this user (opens it
// without truncating, then closes it).
bool CanOpenForWriting(const std::filesystem::path& path);

// Whether path names a regular file owned by this user, not a link.
bool IsOwnRegularFile(const std::filesystem::path& path);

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
    // Opens an existing device for writing, in place.
    bool OpenDevice(const std::filesystem::path& path);

    bool IsOpen() const;
    bool Write(std::string_view bytes);
    // Writes out the buffer and asks the system to put the data on disk
    // (fsync, FlushFileBuffers). False on any failure so far.
    bool FlushToDisk();
    // Writes out the buffer and closes. False on any failure so far.
    bool Close();

private:
    bool Drain();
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

// The identity of a folder made by MakePrivateFolder: device, file number
// and (POSIX) owner. Checked before each use of the folder, so a folder that
// someone else made under the same name is never taken for ours.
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

// The system's folder for temporary files ($TMPDIR or /tmp; GetTempPathW on
// Windows); empty when there is none.
std::filesystem::path SystemTempFolder();

// A short random name of hexadecimal digits, different at every call.
std::string RandomHexName(int digits);

} // namespace tv

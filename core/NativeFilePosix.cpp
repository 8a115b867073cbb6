// The engine's file calls on POSIX systems.
#include "core/NativeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace fs = std::filesystem;

namespace {

// Reads a regular file already open; closes fd.
std::optional<std::string> ReadOpenFile(int fd, std::uint64_t limit = InputSizeLimit)
{
    struct stat st {};
    // Type and size are judged on the open descriptor, so renaming the path meanwhile changes
    // nothing. A file of exactly limit bytes passes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<std::string> data;
    try {
        // The optional now holds an empty string, so a file of no bytes comes back as an empty
        // string and only a failure as nullopt.
        data.emplace();
        data->reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            // A signal that arrives before any byte is read ends the call with EINTR; that is no
            // error of the file, so the read is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            // The file may have grown since fstat: the limit holds for what is read.
            if (got < 0 || data->size() + static_cast<std::size_t>(got) > limit) {
                // Too much data is a failure, not a cut: with a limit of 100 and 90 bytes held, a
                // read of 20 makes 110 and the whole result is dropped.
                data.reset();
                break;
            }
            if (got == 0)
                break;
            data->append(buf, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that the close below still runs and the caller sees an ordinary failed
        // read.
        data.reset();
    }
    ::close(fd);
    return data;
}

// Group and others must have no rights at all: 0700 passes, 0750 does not, as 0750 & 077 leaves
// 050. A link count of 0 means the folder was removed while a descriptor kept it open.
bool IsPrivateFolderOfOurs(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 && st.st_nlink > 0;
}

// An inode number is unique only within its file system, so the device goes with it.
FolderIdentity IdentityOf(const struct stat& st)
{
    FolderIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.file = static_cast<std::uint64_t>(st.st_ino);
    id.owner = static_cast<std::uint64_t>(st.st_uid);
    return id;
}

// An absolute folder named by an environment variable, as the XDG rules want.
fs::path AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value counts as not set, so callers fall back to their default instead of a path
    // that depends on the current folder.
    if (!value || value[0] != '/')
        return {};
    return fs::path(value);
}

// Falls back to "/" so that what callers append to it still makes an absolute path.
fs::path HomeFolder()
{
    const fs::path home = AbsoluteFromEnvironment("HOME");
    return home.empty() ? fs::path("/") : home;
}

} // namespace

// A link at the path is followed here, unlike in FolderHandle::ReadFile. MayFollowLink is a
// separate question that this function does not ask.
std::optional<std::string> ReadRegularFile(const fs::path& path, std::uint64_t limit)
{
    // O_NONBLOCK: opening a named pipe must not wait for a writer; the type
    // is checked on the open file, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    return ReadOpenFile(fd, limit);
}

bool IsReadableRegularFile(const fs::path& path)
{
    // Opening is the test itself: the kernel applies the rights of the effective user, and fstat
    // then judges the very file that was opened.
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
    // Without O_CREAT and O_TRUNC a missing file stays missing and an existing one keeps its
    // content. With O_NONBLOCK a pipe that has no reader fails at once instead of waiting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Looks only at the last part of the path; links among the parent folders are not examined.
bool MayFollowLink(const fs::path& path)
{
    struct stat link {};
    // A path that cannot be examined, such as a missing one, also gives true: there is no link to
    // refuse, and the later open reports the error.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return true;
    // A bare name has an empty parent path; its folder is the current one.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct stat folder {};
    if (::stat(parent.c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    // In a sticky folder open to all, anyone may plant a link. With /tmp owned by 0 and us being
    // 1000, a link owned by 1001 is refused, while one owned by 0 or 1000 is followed.
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

std::optional<FileStamp> StampOf(const fs::path& path)
{
    struct stat st {};
    // stat follows links, so the stamp is that of the file behind the link.
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileStamp stamp;
    // Widened to 64 bits before the multiplication. 5 s and 7 ns become 5000000007.
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    // A file renamed over the old one generally has another inode, which shows the change even
    // when time and size agree.
    stamp.file = static_cast<std::uint64_t>(st.st_ino);
    return stamp;
}

bool OutputFile::CreateNew(const fs::path& path, std::optional<fs::perms> keepMode)
{
    // O_EXCL with O_CREAT never follows a link at the name, nor opens
    // anything already there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // The 0666 above is cut by the umask, fchmod is not: under umask 022 the file starts as 0644,
    // and a keepMode of 0664 makes it 0664. A refusal is ignored, as the file can be written all
    // the same.
    if (keepMode)
        ::fchmod(fd, static_cast<mode_t>(*keepMode) & 07777);
    // Replaces m_fd without closing what it held, so any earlier file must be closed first. A
    // failed open returns above and leaves the object as it was.
    m_fd = fd;
    m_failed = false;
    return true;
}

bool OutputFile::CreateNewIn(const FolderHandle& folder, const std::string& name)
{
    if (!folder.IsOpen())
        return false;
    // Goes by the folder's descriptor, so renaming the folder cannot send the file elsewhere. With
    // 0600 it is closed to others from its first moment.
    const int fd = ::openat(folder.m_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_failed = false;
    return true;
}

bool OutputFile::OpenDevice(const fs::path& path)
{
    // The device must exist already, as nothing is created. There is no O_NONBLOCK, so opening and
    // writing may wait for the other side.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_failed = false;
    return true;
}

// Call it while path still names the old file; once the new one is renamed over it, there is no
// other owner to read.
void OutputFile::TakeOwnerOf(const fs::path& path)
{
    struct stat st {};
    if (!IsOpen() || ::stat(path.c_str(), &st) != 0)
        return;
    struct stat mine {};
    // With owner and group already equal nothing is done, and the mode is not touched either.
    if (::fstat(m_fd, &mine) != 0 || (mine.st_uid == st.st_uid && mine.st_gid == st.st_gid))
        return;
    // Only root may give a file away; anyone may pass it to a group of
    // theirs. Where neither is allowed the file stays ours, as it would be
    // with any editor. The mode was set before and is set again, as fchown
    // clears the set-id bits.
    if (::fchown(m_fd, st.st_uid, st.st_gid) != 0 && ::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0)
        return;
    ::fchmod(m_fd, st.st_mode & 07777);
}

bool OutputFile::IsOpen() const
{
    // 0 is a valid descriptor, so "none" is -1.
    return m_fd >= 0;
}

// write may take only part of the buffer: of 100 bytes it takes 60, and the next round sends the
// 40 from offset 60.
bool OutputFile::Drain()
{
    std::size_t done = 0;
    while (!m_failed && done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 counts as a failure too, otherwise the loop could turn forever without progress.
        if (n <= 0)
            m_failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    // Emptied after a failure as well. m_failed stays set, so later calls write nothing and return
    // false until another file is opened.
    m_buffer.clear();
    return !m_failed;
}

bool OutputFile::SyncOpenFile()
{
    // Covers only what has reached the descriptor; bytes still in m_buffer need Drain first.
    return ::fsync(m_fd) == 0;
}

bool OutputFile::CloseOpenFile()
{
    // close can be the first to report a delayed write error, so its result is passed on. m_fd is
    // cleared either way: a second close could hit a descriptor that has since been reused.
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    return closed;
}

// The unnamed flag matters only to the Windows version. rename swaps the name in one step, so
// readers see the old file or the new one, but both paths must be on the same file system.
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
    // lstat sees a link as a link, so a link to a folder goes to unlink and its target stays.
    // rmdir takes only an empty folder.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return (S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) == 0;
}

std::optional<FolderIdentity> PrivateFolderIdentity(const fs::path& path)
{
    struct stat st {};
    // lstat again: a link at the path is no folder and is refused, even if it leads to a private
    // one.
    if (::lstat(path.c_str(), &st) != 0 || !IsPrivateFolderOfOurs(st))
        return std::nullopt;
    return IdentityOf(st);
}

bool MakePrivateFolder(const fs::path& path)
{
    // mkdir fails on any existing name, so true means that this call made the folder. The umask
    // can only take rights away from 0700.
    return ::mkdir(path.c_str(), 0700) == 0;
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : m_path(std::move(other.m_path)), m_fd(other.m_fd)
{
    // The source must let go, or both destructors would close the same number.
    other.m_fd = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    // Without this test, moving a handle to itself would close the folder and keep a dead
    // descriptor.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

std::optional<FolderHandle> FolderHandle::Open(const fs::path& path)
{
    // "folder/." is opened whatever links lead to folder; it is known by folder.
    const fs::path known = path.filename() == "." ? path.parent_path() : path;
    // O_NOFOLLOW concerns the last part only: a link named "folder" is refused, while in
    // "folder/." the last part is "." and the link before it is followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    FolderHandle h;
    h.m_fd = fd;
    h.m_path = known;
    return h;
}

std::optional<FolderHandle> FolderHandle::OpenFolder(const std::string& name) const
{
    if (m_fd < 0)
        return std::nullopt;
    // The descriptor decides what is opened; m_path is only carried along.
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    FolderHandle h;
    h.m_fd = fd;
    h.m_path = m_path / name;
    return h;
}

std::optional<FolderHandle> FolderHandle::MakePrivateFolder(const std::string& name) const
{
    // An existing name makes mkdirat fail, so a folder found there is never taken over.
    if (m_fd < 0 || ::mkdirat(m_fd, name.c_str(), 0700) != 0)
        return std::nullopt;
    // mkdirat returns no descriptor, so the folder is opened by name in a second step. If that
    // fails, AT_REMOVEDIR removes only an empty folder.
    std::optional<FolderHandle> made = OpenFolder(name);
    // What stands at the name by the time it is opened must be the folder we made.
    if (!made || !made->PrivateIdentity()) {
        ::unlinkat(m_fd, name.c_str(), AT_REMOVEDIR);
        return std::nullopt;
    }
    return made;
}

bool FolderHandle::IsOpen() const
{
    return m_fd >= 0;
}

// Asks the held descriptor, so the answer follows the folder even if it is renamed.
std::optional<FolderIdentity> FolderHandle::PrivateIdentity() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !IsPrivateFolderOfOurs(st))
        return std::nullopt;
    return IdentityOf(st);
}

// Looser than PrivateIdentity, as others may read: 0755 passes here and fails there. 0775 fails
// here too, since 0775 & 022 leaves 020.
bool FolderHandle::IsOwnedAndClosedToWriters() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 022) == 0 && st.st_nlink > 0;
}

std::optional<std::string> FolderHandle::ReadFile(const std::string& name) const
{
    if (m_fd < 0)
        return std::nullopt;
    // A link at the name makes the open fail.
    const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    return ReadOpenFile(fd);
}

bool FolderHandle::Holds(const std::string& name) const
{
    struct stat st {};
    // A link counts as held even when its target is gone.
    return m_fd >= 0 && ::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FolderHandle::HoldsOwnRegularFile(const std::string& name) const
{
    struct stat st {};
    // The link itself is judged, so even a link to a regular file of ours gives false.
    return m_fd >= 0 && ::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

bool FolderHandle::Rename(const std::string& from, const std::string& to) const
{
    // Both names lie in the held folder; a file already at the second name is replaced in one
    // step.
    return m_fd >= 0 && ::renameat(m_fd, from.c_str(), m_fd, to.c_str()) == 0;
}

bool FolderHandle::Remove(const std::string& name) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // unlinkat must be told which kind to remove; a folder has to be empty.
    return ::unlinkat(m_fd, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

bool FolderHandle::RemoveFolder(const std::string& name, const FolderIdentity& expected) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const FolderIdentity found = IdentityOf(st);
    // Another folder now standing at the name has a different device or inode and is left alone.
    if (found.device != expected.device || found.file != expected.file)
        return false;
    return ::unlinkat(m_fd, name.c_str(), AT_REMOVEDIR) == 0;
}

std::vector<std::string> FolderHandle::Names() const
{
    std::vector<std::string> names;
    if (m_fd < 0)
        return names;
    // The listing takes a handle of its own, so ours keeps its place.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    // Only a failed fdopendir leaves fd to us; after a success closedir closes it.
    if (!dir) {
        ::close(fd);
        return names;
    }
    // Names come in the folder's own order, unsorted. A read error ends the loop just as the end
    // does.
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    ::closedir(dir);
    return names;
}

std::optional<std::int64_t> FolderHandle::ModifiedTime(const std::string& name) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    // Whole seconds since 1970, while StampOf counts nanoseconds.
    return static_cast<std::int64_t>(st.st_mtime);
}

FileLock::~FileLock()
{
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is dropped before the other's is taken over.
        Release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool FileLock::Acquire(const FolderHandle& folder, const std::string& name, Wait wait)
{
    // flock belongs to the open file, so a second open of the same file would wait for our own
    // first lock.
    Release();
    m_busy = false;
    if (!folder.IsOpen())
        return false;
    // No O_EXCL, as the lock file normally exists, and no O_TRUNC, as a failed attempt must not
    // wipe the holder's text.
    const int fd = ::openat(folder.m_fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    int r;
    do
        r = ::flock(fd, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0));
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Read before close can change errno. Set only when another holder is in the way, which
        // tells that apart from other failures.
        m_busy = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool FileLock::WriteText(std::string_view text)
{
    // Emptied first, or a shorter text would leave the tail of a longer one behind.
    if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void FileLock::Release()
{
    // The file itself stays, with its text; only the lock goes.
    if (m_fd >= 0) {
        ::close(m_fd); // closing the last descriptor drops the lock
        m_fd = -1;
    }
}

bool FileLock::IsHeld() const
{
    return m_fd >= 0;
}

fs::path SystemTempFolder()
{
    std::error_code ec;
    const fs::path p = fs::temp_directory_path(ec);
    // The overload with an error code does not throw; a failure becomes an empty path.
    return ec ? fs::path() : p;
}

fs::path UserStateFolder()
{
    const fs::path xdg = AbsoluteFromEnvironment("XDG_STATE_HOME");
    // Only builds the path and creates nothing. With HOME=/home/u and no XDG_STATE_HOME it is
    // /home/u/.local/state/TorVelin.
    return (xdg.empty() ? HomeFolder() / ".local" / "state" : xdg) / "TorVelin";
}

std::vector<fs::path> FallbackRunBases()
{
    std::vector<fs::path> bases;
    if (fs::path tmp = SystemTempFolder(); !tmp.empty())
        bases.push_back(tmp);
    if (fs::path runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR"); !runtime.empty())
        bases.push_back(runtime);
    const fs::path cache = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    // Added without a condition, so the list is never empty.
    bases.push_back((cache.empty() ? HomeFolder() / ".cache" : cache) / "TorVelin");
    return bases;
}

std::int64_t ProcessId()
{
    return static_cast<std::int64_t>(::getpid());
}

void ReportFileSizeLimitAsError()
{
    // By default the signal ends the process when a write passes the file size limit. Ignored, the
    // write fails with EFBIG and Drain records it. This holds for the whole process.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tv

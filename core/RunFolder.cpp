// Making, finding and removing the run folders of the state folder.
#include "core/RunFolder.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <system_error>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr const char* RunPrefix = "run-";
constexpr const char* KeptApartPrefix = "cli-";

// A folder of the base opened whatever links lead to it: the base is the
// user's choice; what must not be a link is the run folder inside it.
std::optional<FolderHandle> OpenBase(const fs::path& base)
{
    return FolderHandle::Open(base / ".");
}

// Locks the new folder's lock file and names the process in it. The
// finders skip a lock with no text, so a folder caught between its making
// and this is never taken for an abandoned one.
bool TakeLock(RunFolder& run)
{
    if (!run.lock.Acquire(run.folder, RunLockName, FileLock::Wait::Yes))
        return false;
    const std::string text = "pid " + std::to_string(ProcessId()) + " started " +
                             std::to_string(static_cast<std::int64_t>(std::time(nullptr))) + "\n";
    return run.lock.WriteText(text);
}

std::optional<RunFolder> MakeIn(const FolderHandle& base, const std::string& prefix)
{
    // A new name each time: making the folder fails on a name that is taken,
    // so a folder is never shared.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + RandomHexName(12);
        std::optional<FolderHandle> made = base.MakePrivateFolder(name);
        if (!made)
            continue;
        RunFolder run;
        run.identity = *made->PrivateIdentity();
        run.folder = std::move(*made);
        if (TakeLock(run))
            return run;
        RemoveHeldRunFolder(run);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<FolderHandle> UsableStateFolder()
{
    const fs::path state = UserStateFolder();
    if (state.empty())
        return std::nullopt;
    std::error_code ec;
    if (fs::create_directories(state, ec))
        fs::permissions(state, fs::perms::owner_all, ec);
    std::optional<FolderHandle> base = OpenBase(state);
    // Another user who may write there could swap a run folder for one of theirs.
    if (!base || !base->IsOwnedAndClosedToWriters())
        return std::nullopt;
    return base;
}

// The snapshot number of a name "TEMP%04d.TVL", or -1.
long long SnapshotNumber(const std::string& name)
{
    if (name.size() < 12 || name.size() > 18 || name.compare(0, 4, "TEMP") != 0 ||
        name.compare(name.size() - 4, 4, ".TVL") != 0)
        return -1;
    long long n = 0;
    for (std::size_t i = 4; i < name.size() - 4; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Whether a run still holds the folder's lock, or the folder is being set
// up. A lock that cannot be read counts as held: Windows refuses to read a
// locked file.
bool RunIsLive(const FolderHandle& folder, FileLock* claim = nullptr)
{
    if (!folder.HoldsOwnRegularFile(RunLockName))
        return true;
    const std::optional<std::string> text = folder.ReadFile(RunLockName);
    if (!text || text->empty())
        return true;
    FileLock probe;
    if (!probe.Acquire(folder, RunLockName, FileLock::Wait::No))
        return true;
    if (claim)
        *claim = std::move(probe);
    return false;
}

// The abandoned folders of the state folder whose name starts with prefix,
// each claimed when claims is given.
std::vector<std::string> FindAbandoned(const std::string& prefix, std::vector<FileLock>* claims)
{
    std::vector<std::string> found;
    const fs::path state = UserStateFolder();
    if (state.empty())
        return found;
    const std::optional<FolderHandle> base = OpenBase(state);
    if (!base || !base->IsOwnedAndClosedToWriters())
        return found;
    for (const std::string& name : base->Names()) {
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::optional<FolderHandle> folder = base->OpenFolder(name);
        FileLock claim;
        if (folder && folder->PrivateIdentity() && !RunIsLive(*folder, claims ? &claim : nullptr)) {
            found.push_back(PathToUtf8(state / PathFromUtf8(name)));
            if (claims)
                claims->push_back(std::move(claim));
        }
    }
    return found;
}

// Removes every file of the folder, the lock last (released first: Windows
// does not remove an open file).
bool RemoveFiles(const FolderHandle& folder, FileLock& lock)
{
    bool ok = true;
    for (const std::string& name : folder.Names())
        if (name != RunLockName)
            ok = folder.Remove(name) && ok;
    lock.Release();
    folder.Remove(RunLockName);
    return ok;
}

} // namespace

std::optional<RunFolder> MakeRunFolder(bool stateFolder, bool keptApart)
{
    if (stateFolder) {
        if (std::optional<FolderHandle> base = UsableStateFolder())
            if (std::optional<RunFolder> run = MakeIn(*base, keptApart ? KeptApartPrefix : RunPrefix))
                return run;
    }
    for (const fs::path& path : FallbackRunBases()) {
        std::error_code ec;
        if (path.filename() == "TorVelin" && fs::create_directories(path, ec))
            fs::permissions(path, fs::perms::owner_all, ec);
        if (std::optional<FolderHandle> base = OpenBase(path)) {
            if (std::optional<RunFolder> run = MakeIn(*base, "torvelin-")) {
                run->fallback = true;
                return run;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> FindAbandonedRunFolders()
{
    return FindAbandoned(RunPrefix, nullptr);
}

std::vector<ClaimedRunFolder> ClaimAbandonedRunFolders()
{
    std::vector<FileLock> claims;
    const std::vector<std::string> folders = FindAbandoned(RunPrefix, &claims);
    std::vector<ClaimedRunFolder> claimed;
    for (std::size_t i = 0; i < folders.size(); ++i)
        claimed.push_back({folders[i], std::move(claims[i])});
    return claimed;
}

void RemoveAbandonedKeptApartFolders()
{
    std::vector<FileLock> claims;
    const std::vector<std::string> folders = FindAbandoned(KeptApartPrefix, &claims);
    for (std::size_t i = 0; i < folders.size(); ++i)
        RemoveRunFolder(folders[i], &claims[i]);
}

namespace {

std::optional<FolderHandle> OpenRunFolder(const fs::path& path)
{
    const std::optional<FolderHandle> base = OpenBase(path.parent_path());
    std::optional<FolderHandle> held = base ? base->OpenFolder(PathToUtf8(path.filename())) : std::nullopt;
    if (!held || !held->PrivateIdentity())
        return std::nullopt;
    return held;
}

} // namespace

std::vector<SnapshotOnDisk> SnapshotsIn(const std::string& folder)
{
    const fs::path path = PathFromUtf8(folder);
    const std::optional<FolderHandle> held = OpenRunFolder(path);
    if (!held)
        return {};
    std::vector<std::pair<long long, std::string>> numbered;
    for (const std::string& name : held->Names()) {
        const long long n = SnapshotNumber(name);
        if (n >= 0 && held->HoldsOwnRegularFile(name))
            numbered.emplace_back(n, name);
    }
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<SnapshotOnDisk> snapshots;
    for (const auto& [n, name] : numbered)
        snapshots.push_back({PathToUtf8(path / PathFromUtf8(name)), held->ModifiedTime(name).value_or(0)});
    return snapshots;
}

std::optional<SnapshotOnDisk> NewestSnapshotIn(const std::string& folder)
{
    std::vector<SnapshotOnDisk> all = SnapshotsIn(folder);
    if (all.empty())
        return std::nullopt;
    return std::move(all.front());
}

std::optional<std::string> ReadRunFolderFile(const std::string& folder, const std::string& name)
{
    const std::optional<FolderHandle> held = OpenRunFolder(PathFromUtf8(folder));
    if (!held || !held->HoldsOwnRegularFile(name))
        return std::nullopt;
    return held->ReadFile(name);
}

bool RemoveRunFolder(const std::string& folder, FileLock* claim)
{
    const fs::path path = PathFromUtf8(folder);
    const std::string name = PathToUtf8(path.filename());
    const std::optional<FolderHandle> base = OpenBase(path.parent_path());
    std::optional<FolderHandle> held = base ? base->OpenFolder(name) : std::nullopt;
    const std::optional<FolderIdentity> id = held ? held->PrivateIdentity() : std::nullopt;
    if (!id)
        return false;
    FileLock lock;
    if (claim && claim->IsHeld())
        lock = std::move(*claim);
    else if (held->HoldsOwnRegularFile(RunLockName) && !lock.Acquire(*held, RunLockName, FileLock::Wait::No))
        return false; // its run is still going
    const bool filesGone = RemoveFiles(*held, lock);
    held.reset(); // Windows removes no folder that is held open
    return filesGone && base->RemoveFolder(name, *id);
}

bool RemoveHeldRunFolder(RunFolder& run)
{
    if (!run.folder.IsOpen())
        return false;
    const fs::path path = run.folder.Path();
    const bool filesGone = RemoveFiles(run.folder, run.lock);
    run.folder = FolderHandle();
    const std::optional<FolderHandle> base = OpenBase(path.parent_path());
    return filesGone && base && base->RemoveFolder(PathToUtf8(path.filename()), run.identity);
}

} // namespace tv

// The run's own folder for its snapshots, in the user's state folder, and
// the folders that runs which ended without closing left there.
#pragma once

#include "core/NativeFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// The lock file of a run folder: held for the whole run, it names the
// process ("pid <n> started <seconds since 1970>").
constexpr const char* RunLockName = "RUN.LOCK";

// A run's folder, held open and locked for as long as this object lives.
struct RunFolder {
    FolderHandle folder;
    FileLock lock;
    FolderIdentity identity;
    // Made outside the state folder, which could not be used: nobody will
    // look for it after a crash.
    bool fallback = false;
};

// Makes this run's folder: a new folder "run-<hex>" that only this user may
// enter in the state folder (UserStateFolder, made when missing, used only
// when it is this user's and closed to other writers), its lock held. When
// the state folder cannot be used, a private folder "torvelin-<hex>" in the
// first of FallbackRunBases that takes one. nullopt when none can be made.
// With stateFolder false the state folder is not tried.
// A run kept apart (the command line's, whose runs are scripts) takes the
// prefix "cli-" in place of "run-": no window ever offers it back.
std::optional<RunFolder> MakeRunFolder(bool stateFolder = true, bool keptApart = false);

// The run folders in the state folder whose lock no running process holds:
// their run ended without removing them. Never a folder whose run still
// holds its lock, this run's own included, nor one still being set up.
std::vector<std::string> FindAbandonedRunFolders();

// A run folder taken by this process: its lock is held here, so no other
// window offers it or removes it while this one does.
struct ClaimedRunFolder {
    std::string folder;
    FileLock claim;
};
// As FindAbandonedRunFolders, each folder claimed on the way; one another
// process claimed first is left out.
std::vector<ClaimedRunFolder> ClaimAbandonedRunFolders();

// Removes the folders that earlier runs kept apart (see MakeRunFolder) left
// when they were killed, but never one whose run still holds it.
void RemoveAbandonedKeptApartFolders();

// The highest-numbered snapshot ("TEMP%04d.TVL") of a run folder.
struct SnapshotOnDisk {
    std::string path;
    std::int64_t modified = 0; // seconds since 1970
};
std::optional<SnapshotOnDisk> NewestSnapshotIn(const std::string& folder);
// Every snapshot of a run folder, highest number first.
std::vector<SnapshotOnDisk> SnapshotsIn(const std::string& folder);
// A small file of a run folder (not a link, this user's), or nullopt.
std::optional<std::string> ReadRunFolderFile(const std::string& folder, const std::string& name);

// Removes a run folder that no running process holds: its snapshots, its
// lock and the folder, through a handle, following no link. False when the
// folder is not a private folder of this user, its run still holds its lock,
// or something in it could not be removed.
// With claim, the lock this process holds on it (ClaimAbandonedRunFolders).
bool RemoveRunFolder(const std::string& folder, FileLock* claim = nullptr);

// Removes the files of a held run folder and then the folder itself, while
// it is still the folder of that identity. The lock is released on the way.
bool RemoveHeldRunFolder(RunFolder& run);

} // namespace tv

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
std::optional<RunFolder> MakeRunFolder(bool stateFolder = true);

// The run folders in the state folder whose lock no running process holds:
// their run ended without removing them. Never a folder whose run still
// holds its lock, this run's own included, nor one still being set up.
std::vector<std::string> FindAbandonedRunFolders();

// The highest-numbered snapshot ("TEMP%04d.TVL") of a run folder.
struct SnapshotOnDisk {
    std::string path;
    std::int64_t modified = 0; // seconds since 1970
};
std::optional<SnapshotOnDisk> NewestSnapshotIn(const std::string& folder);

// Removes a run folder that no running process holds: its snapshots, its
// lock and the folder, through a handle, following no link. False when the
// folder is not a private folder of this user, its run still holds its lock,
// or something in it could not be removed.
bool RemoveRunFolder(const std::string& folder);

// Removes the files of a held run folder and then the folder itself, while
// it is still the folder of that identity. The lock is released on the way.
bool RemoveHeldRunFolder(RunFolder& run);

} // namespace tv

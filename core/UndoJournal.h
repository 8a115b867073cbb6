// Undo by numbered snapshot files, kept in a folder private to this run.
#pragma once

#include "core/NativeFile.h"
#include "core/RunFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The counter is the number the next snapshot takes. The folder is made at
// the first snapshot (MakeRunFolder: in the user's state folder, where a
// crashed run's snapshots can be found again) and removed with the journal,
// so two running copies never share a history and no file of the user's
// current folder is ever touched. The folder is held open and every snapshot
// is written, read and removed through that handle.
class UndoJournal {
public:
    UndoJournal() = default;
    // Snapshots in a given folder (made if missing, left in place at the end).
    explicit UndoJournal(std::filesystem::path folder);
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;
    UndoJournal(UndoJournal&& other) noexcept;
    UndoJournal& operator=(UndoJournal&& other) noexcept;

    int counter = 0;

    // "TEMP%04d.TVL" in the journal's folder, made on first use; nullopt when
    // no folder can be made.
    std::optional<std::string> SnapshotPath(int n);
    // The held folder, made on first use; nullptr when no folder can be made.
    const FolderHandle* HeldFolder();
    // The folder, empty until something needed it.
    const std::filesystem::path& Folder() const { return m_folder; }
    // Whether the folder is there and, when the journal made it, still the
    // very folder it made (same device, file number and owner, closed to
    // others), checked on the held handle.
    bool FolderIsStillOurs() const;
    // The folder the journal fell back to when the state folder could not
    // be used, once: later calls give nullopt.
    std::optional<std::string> TakeFallbackNotice();
    // The run's folder is kept apart from those a window offers back after a
    // crash (the command line's: a script's run is never recovered). Before
    // the folder is first used.
    void KeepApart() { m_keptApart = true; }

private:
    void EnsureFolder();
    void RemoveOwnedFolder() noexcept;

    std::filesystem::path m_folder;
    std::optional<FolderHandle> m_given; // the given folder, held
    std::optional<RunFolder> m_run;      // the folder the journal made
    bool m_stateFolderFailed = false;
    bool m_noticeDue = false;
    bool m_keptApart = false;
};

std::string SnapshotName(int n);
// Whether name is a snapshot's bare name as Undo puts it in the file-name
// buffer ("TEMP" and four digits, ".TVL"), never a path a dialog gave.
bool IsSnapshotName(std::string_view name);

// Removes the snapshots numbered first and above: after an Undo they hold
// undone states, which a crash must not bring back.
void RemoveSnapshotsFrom(UndoJournal& journal, int first);

// Deletes TEMP0000.TVL, TEMP0001.TVL, ... up to the first that cannot be
// deleted; nothing when the folder is no longer the journal's own.
void DeleteSnapshots(UndoJournal& journal);

} // namespace tv

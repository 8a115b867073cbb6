// Undo by numbered snapshot files, kept in a folder private to this run.
#pragma once

#include "core/NativeFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The counter is the number the next snapshot takes. The folder is made in
// the system's temporary folder at the first snapshot and removed with the
// journal, so two running copies never share a history and no file of the
// user's current folder is ever touched.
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
    // The folder, empty until something needed it.
    const std::filesystem::path& Folder() const { return m_folder; }
    // Whether the folder is there and, when the journal made it, still the
    // very folder it made (same device, file number and owner, not a link).
    bool FolderIsStillOurs() const;

private:
    void EnsureFolder();
    void RemoveOwnedFolder() noexcept;

    std::filesystem::path m_folder;
    bool m_ownsFolder = false;
    std::optional<FolderIdentity> m_identity;
};

std::string SnapshotName(int n);
// Whether name is a snapshot's bare name as Undo puts it in the file-name
// buffer ("TEMP" and four digits, ".TVL"), never a path a dialog gave.
bool IsSnapshotName(std::string_view name);

// Deletes TEMP0000.TVL, TEMP0001.TVL, ... up to the first that cannot be
// deleted; nothing when the folder is no longer the journal's own.
void DeleteSnapshots(UndoJournal& journal);

} // namespace tv

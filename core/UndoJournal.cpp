// Snapshots of the Drawing as numbered project files in the run's own folder.
#include "core/UndoJournal.h"

#include "core/NativeFile.h"
#include "core/Numeric.h"

#include <cstdio>
#include <system_error>

namespace tv {

UndoJournal::UndoJournal(std::filesystem::path folder) : m_folder(std::move(folder)) {}

UndoJournal::~UndoJournal()
{
    RemoveOwnedFolder();
}

UndoJournal::UndoJournal(UndoJournal&& other) noexcept
    : counter(other.counter), m_folder(std::move(other.m_folder)), m_ownsFolder(other.m_ownsFolder),
      m_identity(other.m_identity)
{
    other.m_folder.clear();
    other.m_ownsFolder = false;
    other.m_identity.reset();
}

UndoJournal& UndoJournal::operator=(UndoJournal&& other) noexcept
{
    if (this != &other) {
        RemoveOwnedFolder();
        counter = other.counter;
        m_folder = std::move(other.m_folder);
        m_ownsFolder = other.m_ownsFolder;
        m_identity = other.m_identity;
        other.m_folder.clear();
        other.m_ownsFolder = false;
        other.m_identity.reset();
    }
    return *this;
}

bool UndoJournal::FolderIsStillOurs() const
{
    if (m_folder.empty())
        return false;
    if (!m_ownsFolder)
        return true;
    const std::optional<FolderIdentity> now = PrivateFolderIdentity(m_folder);
    return now && now == m_identity;
}

void UndoJournal::RemoveOwnedFolder() noexcept
{
    // A folder that is no longer the one we made belongs to someone else.
    if (m_ownsFolder && FolderIsStillOurs()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    m_ownsFolder = false;
    m_identity.reset();
}

void UndoJournal::EnsureFolder()
{
    std::error_code ec;
    if (!m_folder.empty()) {
        if (!m_ownsFolder) {
            std::filesystem::create_directories(m_folder, ec);
            return;
        }
        if (FolderIsStillOurs())
            return;
        // Our folder has gone (a cleaner of the temporary folder), and what
        // now has its name in that shared folder may be anyone's: a new
        // private folder is made under a new name. The earlier snapshots
        // are lost with the old one.
        m_folder.clear();
        m_ownsFolder = false;
        m_identity.reset();
    }
    const std::filesystem::path base = SystemTempFolder();
    if (base.empty())
        return;
    // A new name each time: making the folder fails on a name that is taken,
    // so a folder is never shared.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("torvelin-" + RandomHexName(12));
        if (!MakePrivateFolder(candidate))
            continue;
        if (const std::optional<FolderIdentity> id = PrivateFolderIdentity(candidate)) {
            m_folder = candidate;
            m_ownsFolder = true;
            m_identity = id;
            return;
        }
        RemoveEntry(candidate);
    }
}

std::string SnapshotName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "TEMP%04d.TVL", n);
    return name;
}

bool IsSnapshotName(std::string_view name)
{
    if (name.size() != 12 || !name.starts_with("TEMP") || !name.ends_with(".TVL"))
        return false;
    for (const char c : name.substr(4, 4))
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<std::string> UndoJournal::SnapshotPath(int n)
{
    EnsureFolder();
    if (m_folder.empty())
        return std::nullopt;
    return PathToUtf8(m_folder / SnapshotName(n));
}

void DeleteSnapshots(UndoJournal& journal)
{
    if (!journal.FolderIsStillOurs())
        return;
    for (int n = 0;; ++n) {
        if (!RemoveEntry(journal.Folder() / SnapshotName(n)))
            break;
    }
}

} // namespace tv

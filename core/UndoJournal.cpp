// Snapshots of the Drawing as numbered project files in the run's own folder.
#include "core/UndoJournal.h"

#include "core/Numeric.h"

#include <cstdio>
#include <random>
#include <system_error>

namespace tv {

UndoJournal::UndoJournal(std::filesystem::path folder) : m_folder(std::move(folder)) {}

UndoJournal::~UndoJournal()
{
    RemoveOwnedFolder();
}

UndoJournal::UndoJournal(UndoJournal&& other) noexcept
    : counter(other.counter), m_folder(std::move(other.m_folder)), m_ownsFolder(other.m_ownsFolder)
{
    other.m_folder.clear();
    other.m_ownsFolder = false;
}

UndoJournal& UndoJournal::operator=(UndoJournal&& other) noexcept
{
    if (this != &other) {
        RemoveOwnedFolder();
        counter = other.counter;
        m_folder = std::move(other.m_folder);
        m_ownsFolder = other.m_ownsFolder;
        other.m_folder.clear();
        other.m_ownsFolder = false;
    }
    return *this;
}

void UndoJournal::RemoveOwnedFolder() noexcept
{
    if (!m_ownsFolder)
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
    m_ownsFolder = false;
}

void UndoJournal::EnsureFolder()
{
    std::error_code ec;
    if (!m_folder.empty()) {
        if (!m_ownsFolder) {
            std::filesystem::create_directories(m_folder, ec);
            return;
        }
        if (std::filesystem::is_directory(m_folder, ec))
            return;
        // Our folder has gone (a cleaner of the temporary folder). Its name in
        // that shared folder may have been taken since, so a new private
        // folder is made rather than the old name reused; the earlier
        // snapshots are lost with the old one.
        m_folder.clear();
        m_ownsFolder = false;
    }
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return;
    std::random_device random;
    // create_directory fails on an existing name, so a folder is never shared.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "torvelin-%08x", static_cast<unsigned>(random()));
        const std::filesystem::path candidate = base / name;
        if (std::filesystem::create_directory(candidate, ec)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
            m_folder = candidate;
            m_ownsFolder = true;
            return;
        }
    }
}

std::string SnapshotName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "TEMP%04d.TVL", n);
    return name;
}

std::optional<std::string> UndoJournal::SnapshotPath(int n)
{
    EnsureFolder();
    if (m_folder.empty())
        return std::nullopt;
    return (m_folder / SnapshotName(n)).string();
}

void DeleteSnapshots(UndoJournal& journal)
{
    if (journal.Folder().empty())
        return;
    for (int n = 0;; ++n) {
        std::error_code ec;
        if (!std::filesystem::remove(journal.Folder() / SnapshotName(n), ec))
            break;
    }
}

} // namespace tv

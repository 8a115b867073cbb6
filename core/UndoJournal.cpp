// Snapshots of the Drawing as numbered project files in the run's own folder.
#include "core/UndoJournal.h"

#include <cstdio>
#include <system_error>

namespace tv {

UndoJournal::UndoJournal(std::filesystem::path folder) : m_folder(std::move(folder)) {}

UndoJournal::~UndoJournal()
{
    RemoveOwnedFolder();
}

UndoJournal::UndoJournal(UndoJournal&& other) noexcept
    : counter(other.counter), m_folder(std::move(other.m_folder)), m_given(std::move(other.m_given)),
      m_run(std::move(other.m_run)), m_stateFolderFailed(other.m_stateFolderFailed), m_noticeDue(other.m_noticeDue),
      m_keptApart(other.m_keptApart)
{
    other.m_folder.clear();
    other.m_given.reset();
    other.m_run.reset();
}

UndoJournal& UndoJournal::operator=(UndoJournal&& other) noexcept
{
    if (this != &other) {
        RemoveOwnedFolder();
        counter = other.counter;
        m_folder = std::move(other.m_folder);
        m_given = std::move(other.m_given);
        m_run = std::move(other.m_run);
        m_stateFolderFailed = other.m_stateFolderFailed;
        m_noticeDue = other.m_noticeDue;
        m_keptApart = other.m_keptApart;
        other.m_folder.clear();
        other.m_given.reset();
        other.m_run.reset();
    }
    return *this;
}

bool UndoJournal::FolderIsStillOurs() const
{
    if (!m_run)
        return !m_folder.empty(); // a given folder
    return m_run->folder.PrivateIdentity() == m_run->identity;
}

void UndoJournal::RemoveOwnedFolder() noexcept
{
    // A folder that is no longer closed to others may hold anyone's files.
    if (m_run && FolderIsStillOurs())
        RemoveHeldRunFolder(*m_run);
    m_run.reset();
}

void UndoJournal::EnsureFolder()
{
    if (!m_run && !m_folder.empty()) {
        // A given folder: tried again at each use until it can be made.
        if (!m_given) {
            std::error_code ec;
            std::filesystem::create_directories(m_folder, ec);
            m_given = FolderHandle::Open(m_folder);
        }
        return;
    }
    if (m_run) {
        if (FolderIsStillOurs())
            return;
        // Our folder has gone (a cleaner of the temporary folder) or was
        // opened to others: a new private folder is made under a new name.
        // The earlier snapshots are lost with the old one.
        m_run.reset();
        m_folder.clear();
    }
    m_run = MakeRunFolder(!m_stateFolderFailed, m_keptApart);
    if (!m_run)
        return;
    if (m_run->fallback && !m_stateFolderFailed) {
        // The state folder is not tried again in this run, and that is said once.
        m_stateFolderFailed = true;
        m_noticeDue = true;
    }
    m_folder = m_run->folder.Path();
}

std::optional<std::string> UndoJournal::TakeFallbackNotice()
{
    if (!m_noticeDue)
        return std::nullopt;
    m_noticeDue = false;
    return PathToUtf8(m_folder);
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

const FolderHandle* UndoJournal::HeldFolder()
{
    EnsureFolder();
    if (m_given)
        return &*m_given;
    return m_run ? &m_run->folder : nullptr;
}

std::optional<std::string> UndoJournal::SnapshotPath(int n)
{
    if (!HeldFolder())
        return std::nullopt;
    return PathToUtf8(m_folder / SnapshotName(n));
}

void RemoveSnapshotsFrom(UndoJournal& journal, int first)
{
    if (!journal.FolderIsStillOurs())
        return;
    const FolderHandle* folder = journal.HeldFolder();
    if (!folder)
        return;
    for (const std::string& name : folder->Names()) {
        // "TEMP" and at least four digits, ".TVL": numbers past 9999 take more.
        if (name.size() < 12 || !name.starts_with("TEMP") || !name.ends_with(".TVL"))
            continue;
        long long n = 0;
        bool digits = true;
        for (const char c : std::string_view(name).substr(4, name.size() - 8)) {
            digits = digits && c >= '0' && c <= '9' && n < 1'000'000'000'000LL;
            n = n * 10 + (c - '0');
        }
        if (digits && n >= first)
            folder->Remove(name);
    }
}

void DeleteSnapshots(UndoJournal& journal)
{
    if (!journal.FolderIsStillOurs())
        return;
    const FolderHandle* folder = journal.HeldFolder();
    for (int n = 0; folder; ++n) {
        if (!folder->Remove(SnapshotName(n)))
            break;
    }
}

} // namespace tv

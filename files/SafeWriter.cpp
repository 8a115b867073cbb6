// Write to a temporary file beside the target, flush it, then put it in place.
#include "files/SafeWriter.h"

#include "text/Messages.h"

#include <system_error>

namespace tv {

namespace fs = std::filesystem;

TextFileWriter::TextFileWriter(std::string path) : m_path(std::move(path)) {}

TextFileWriter::TextFileWriter(const FolderHandle& folder, std::string name, std::string path)
    : m_path(std::move(path)), m_folder(&folder), m_name(std::move(name))
{
}

TextFileWriter::~TextFileWriter()
{
    Abandon();
}

namespace {

// Where a write through path lands: a symbolic link is followed, as opening
// it for writing would, so the link stays and its file gets the new text.
// nullopt when a link on the way may not be followed (MayFollowLink): a
// link another user put in a shared folder must not choose which of this
// user's files is replaced.
std::optional<fs::path> FinalTarget(fs::path p)
{
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        if (!MayFollowLink(p))
            return std::nullopt;
        const fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p;
}

constexpr std::string_view TemporaryPrefix = ".tv";
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr int TemporaryDigits = 8;

// A short name of its own, so that it fits beside a target whose name is
// already at the length limit.
std::string TemporaryName()
{
    return std::string(TemporaryPrefix) + RandomHexName(TemporaryDigits) + std::string(TemporarySuffix);
}

} // namespace

bool IsWriterTemporaryName(std::string_view name)
{
    if (name.size() != TemporaryPrefix.size() + TemporaryDigits + TemporarySuffix.size() ||
        !name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix))
        return false;
    const std::string_view digits = name.substr(TemporaryPrefix.size(), TemporaryDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

int RemoveLeftoverTemporaries(const fs::path& folder, std::int64_t nowSeconds)
{
    const std::optional<FolderHandle> held = FolderHandle::Open(folder);
    if (!held)
        return 0;
    int removed = 0;
    for (const std::string& name : held->Names()) {
        if (!IsWriterTemporaryName(name) || !held->HoldsOwnRegularFile(name))
            continue;
        const std::optional<std::int64_t> modified = held->ModifiedTime(name);
        if (modified && *modified < nowSeconds - 60 && held->Remove(name))
            ++removed;
    }
    return removed;
}

bool TextFileWriter::CreateInFolder()
{
    if (m_folder->Holds(m_name) && !m_folder->HoldsOwnRegularFile(m_name))
        return false;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string candidate = TemporaryName();
        if (m_file.CreateNewIn(*m_folder, candidate)) {
            m_tempName = candidate;
            return true;
        }
    }
    return false;
}

bool TextFileWriter::Create()
{
    Abandon();
    m_failed = false;
    if (m_folder)
        return CreateInFolder();
    std::error_code ec;
    const fs::path named = PathFromUtf8(m_path);
    std::optional<fs::path> target = FinalTarget(named);
    if (!target)
        return false;
    m_target = std::move(*target);
    const fs::file_status status = fs::status(m_target, ec);
    m_targetExists = fs::exists(status);
    if (m_targetExists && !fs::is_regular_file(status)) {
        // A device is written in place; a folder cannot be, and opening a
        // pipe would wait for a reader.
        if (!fs::is_character_file(status) && !fs::is_block_file(status))
            return false;
        m_direct = true;
        return m_file.OpenDevice(m_target);
    }
    // Replace only a file that opening for writing would accept: a read-only
    // file is refused, though its folder would let a rename replace it.
    if (m_targetExists && !CanOpenForWriting(m_target))
        return false;
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    const std::optional<fs::perms> mode = m_targetExists ? std::optional(status.permissions()) : std::nullopt;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const fs::path candidate = folder / TemporaryName();
        if (m_file.CreateNew(candidate, mode)) {
            m_tempPath = candidate;
            // The new file replaces the old one's identity: it keeps its owner
            // and group where this process may give them (root saving a
            // user's file).
            if (m_targetExists)
                m_file.TakeOwnerOf(m_target);
            return true;
        }
        if (fs::exists(fs::symlink_status(candidate, ec)))
            continue; // the name was taken: draw another
        break;
    }
    // The folder takes no new file. Writing the target in place would
    // truncate it first, and neither a crash nor a full disk would let the
    // old text come back: refuse instead, and the user can save elsewhere.
    return false;
}

bool TextFileWriter::Write(std::string_view text)
{
    if (!m_file.IsOpen() || m_failed)
        return false;
    if (!m_file.Write(text))
        m_failed = true;
    return !m_failed;
}

bool TextFileWriter::Commit()
{
    if (!m_file.IsOpen())
        return false;
    if (m_direct) {
        const bool ok = !m_failed && m_file.Close();
        m_direct = false;
        return ok;
    }
    // A user's file reaches the disk before the rename, or a power cut could
    // bring back an empty file in the place of both the old and the new one.
    const bool durable = m_folder == nullptr;
    const bool flushed = !m_failed && (!durable || m_file.FlushToDisk());
    const bool closed = m_file.Close();
    if (m_folder) {
        const bool placed = flushed && closed && m_folder->Rename(m_tempName, m_name);
        if (!placed)
            m_folder->Remove(m_tempName);
        m_tempName.clear();
        return placed;
    }
    if (!flushed || !closed || !PutInPlace(m_tempPath, m_target, m_targetExists, durable)) {
        RemoveEntry(m_tempPath);
        m_tempPath.clear();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void TextFileWriter::Abandon()
{
    if (m_file.IsOpen())
        m_file.Close();
    m_direct = false;
    if (!m_tempName.empty()) {
        m_folder->Remove(m_tempName);
        m_tempName.clear();
    }
    if (!m_tempPath.empty()) {
        RemoveEntry(m_tempPath);
        m_tempPath.clear();
    }
}

void ReportWriteFailure(const Messenger& messenger, WriteFailure failure, const std::string& path)
{
    if (failure == WriteFailure::CannotCreate)
        ShowMessage(messenger, MsgCannotCreate, path);
    else if (failure == WriteFailure::CannotWrite)
        ShowMessage(messenger, MsgCannotWrite, path);
}

} // namespace tv

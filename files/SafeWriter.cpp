// Write to a temporary file beside the target, then put it in place.
#include "files/SafeWriter.h"

#include "text/Messages.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace tv {

TextFileWriter::TextFileWriter(std::string path) : m_path(std::move(path)) {}

TextFileWriter::~TextFileWriter()
{
    Abandon();
}

namespace {

// Where a write through path lands: a symbolic link is followed, as opening
// it for writing would, so the link stays and its file gets the new text.
std::filesystem::path FinalTarget(std::filesystem::path p)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        const fs::path link = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p;
}

} // namespace

bool TextFileWriter::Create()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = FinalTarget(m_path);
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        // A device is written in place; a folder cannot be, and opening a
        // pipe would wait for a reader.
        if (!fs::is_character_file(status) && !fs::is_block_file(status))
            return false;
        m_direct = true;
        m_file = std::fopen(target.string().c_str(), "wb");
        return m_file != nullptr;
    }
    // Replace only a file that opening for writing would accept: a read-only
    // file is refused, though its folder would let a rename replace it.
    if (exists) {
        std::FILE* probe = std::fopen(target.string().c_str(), "r+b");
        if (!probe)
            return false;
        std::fclose(probe);
    }
    m_target = target.string();
    std::random_device random;
    for (int attempt = 0; attempt < 20 && !m_file; ++attempt) {
        m_tempPath = m_target + ".tmp" + std::to_string(random() % 1000000);
        m_file = std::fopen(m_tempPath.c_str(), "wbx");
    }
    if (!m_file) {
        m_tempPath.clear();
        // No temporary file beside the target (a folder that takes no new
        // file, a name at the length limit): write the target in place, as a
        // plain open would, rather than refuse the user's save. A file made
        // here is removed again if the write fails.
        m_direct = true;
        m_createdHere = !exists;
        m_file = std::fopen(m_target.c_str(), exists ? "wb" : "wbx");
        return m_file != nullptr;
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists)
        fs::permissions(m_tempPath, status.permissions(), fs::perm_options::replace, ec);
    return true;
}

bool TextFileWriter::Write(std::string_view text)
{
    if (!m_file || m_failed)
        return false;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
    return !m_failed;
}

bool TextFileWriter::Commit()
{
    if (!m_file)
        return false;
    const bool flushed = !m_failed && std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (m_direct) {
        if (!(flushed && closed))
            RemoveCreatedTarget();
        return flushed && closed;
    }
    std::error_code ec;
    if (!flushed || !closed) {
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
        return false;
    }
    std::filesystem::rename(m_tempPath, m_target, ec);
    if (ec) {
        std::filesystem::remove(m_tempPath, ec);
        m_tempPath.clear();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void TextFileWriter::RemoveCreatedTarget()
{
    if (m_createdHere) {
        std::error_code ec;
        std::filesystem::remove(m_target, ec);
        m_createdHere = false;
    }
}

void TextFileWriter::Abandon()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        if (m_direct)
            RemoveCreatedTarget();
    }
    if (!m_tempPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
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

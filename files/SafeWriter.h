// The writer every file format uses: a failed write never leaves a truncated file.
#pragma once

#include "core/NativeFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

struct Messenger;

enum class WriteFailure { None, CannotCreate, CannotWrite };

// Writes a file so that a failure never leaves a truncated file where a good
// one was: the text goes to a new temporary file of a short name in the
// target's folder, is flushed to disk, and then replaces the target, keeping
// the target's permissions and, where the process may, its owner and group.
// The rename gives the name a new file: other hard links to the old one keep
// the old text. A symbolic link at the name is followed (the file it names
// is replaced, the link stays), as opening the name for writing would, but
// only where the system lets this user follow it (MayFollowLink): another
// user's link in a sticky shared folder cannot be created through. A
// device is written directly; a folder, a pipe, a file that may not be
// written, and a folder that takes no new file cannot be created: the
// existing file is then never written in place, since a write in place
// cannot be undone after a crash.
class TextFileWriter {
public:
    explicit TextFileWriter(std::string path);
    // A file name in a held folder (a snapshot): everything happens through
    // the handle, so whatever is done to the folder's name meanwhile, the
    // file lands in the very folder held. A link, anything that is not a
    // regular file, or a file of another user at the name is never written
    // through or replaced: the write cannot be created. Such a file lives
    // only as long as the run, so it is not flushed to disk. path is the
    // name shown in messages.
    TextFileWriter(const FolderHandle& folder, std::string name, std::string path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Opens the file for writing; false when it cannot be created.
    bool Create();
    // Appends one piece of text; false once anything could not be written.
    bool Write(std::string_view text);
    // Finishes the file, puts it on disk and in place; false when that
    // failed, in which case the target is as it was before.
    bool Commit();
    // Drops what was written; the target is as it was before.
    void Abandon();

    const std::string& Path() const { return m_path; }

private:
    bool CreateInFolder();

    std::string m_path;
    const FolderHandle* m_folder = nullptr;
    std::string m_name;    // in m_folder
    std::string m_tempName; // in m_folder
    std::filesystem::path m_target; // m_path with its links followed
    std::filesystem::path m_tempPath;
    OutputFile m_file;
    bool m_direct = false;
    bool m_targetExists = false;
    bool m_failed = false;
};

// Whether name is one of the writer's temporary files: ".tv", eight
// hexadecimal digits, ".tmp".
bool IsWriterTemporaryName(std::string_view name);

// Removes from folder the temporary files a run that was killed while
// writing left there: names of the writer's pattern, regular files (not
// links) of this user, last changed more than a minute before nowSeconds
// (since 1970), so a write under way in another run keeps its file. Nothing
// else in the folder, and nothing below it, is touched. Returns how many
// were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::int64_t nowSeconds);

// Shows MsgCannotCreate or MsgCannotWrite with the path, as failure says.
void ReportWriteFailure(const Messenger& messenger, WriteFailure failure, const std::string& path);

} // namespace tv

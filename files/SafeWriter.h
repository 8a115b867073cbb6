// The writer every file format uses: a failed write never leaves a truncated file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tv {

struct Messenger;

enum class WriteFailure { None, CannotCreate, CannotWrite };

// Writes a file so that a failure never leaves a truncated file where a good
// one was: the text goes to a temporary file beside the target, which then
// replaces it with the target's permissions. A symbolic link is followed (the
// file it names is replaced, the link stays). A device is written directly; a
// folder, a pipe or a file that may not be written cannot be created. Where
// no temporary file can be made beside the target, the target is written in
// place (and removed again on failure when it was not there before).
class TextFileWriter {
public:
    explicit TextFileWriter(std::string path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Opens the file for writing; false when it cannot be created.
    bool Create();
    // Appends one piece of text; false once anything could not be written.
    bool Write(std::string_view text);
    // Finishes the file and puts it in place; false when that failed, in which
    // case the target is as it was before.
    bool Commit();
    // Drops what was written; the target is as it was before.
    void Abandon();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_target; // m_path with its links followed
    std::string m_tempPath;
    std::FILE* m_file = nullptr;
    bool m_direct = false;
    bool m_createdHere = false; // written in place, with no file there before
    bool m_failed = false;

    void RemoveCreatedTarget();
};

// Shows MsgCannotCreate or MsgCannotWrite with the path, as failure says.
void ReportWriteFailure(const Messenger& messenger, WriteFailure failure, const std::string& path);

} // namespace tv

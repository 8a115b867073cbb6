// Snapshots of the Drawing as numbered project files in the journal's folder.
#include "history/Snapshots.h"

#include "core/Document.h"
#include "core/Numeric.h"
#include "core/UndoJournal.h"
#include "files/ProjectFile.h"
#include "files/SafeWriter.h"
#include "text/Messages.h"

#include <optional>
#include <string>

namespace tv {

void RecordSnapshot(Document& doc, const Messenger& messenger)
{
    // The snapshot takes the number held before the advance: at counter 3 it is written as number
    // 3 and the counter becomes 4.
    const int n = doc.journal.counter;
    // At Int32Max the counter stays put, since one more step would overflow.
    if (doc.journal.counter < Int32Max)
        ++doc.journal.counter;
    if (doc.drawing.count == 0)
        return; // an empty Drawing is never written
    const FolderHandle* folder = doc.journal.HeldFolder();
    if (!folder) {
        ShowMessage(messenger, MsgCannotCreate, SnapshotName(n)); // no folder could be made for the run
        return;
    }
    if (const std::optional<std::string> fallback = doc.journal.TakeFallbackNotice())
        ShowNote(messenger, SnapshotFolderFallbackText(messenger.language, *fallback));
    const std::string path = *doc.journal.SnapshotPath(n);
    TextFileWriter file(*folder, SnapshotName(n), path);
    // Commit runs only after a successful Write; if either fails, the same message is shown.
    if (!file.Create())
        ReportWriteFailure(messenger, WriteFailure::CannotCreate, path);
    else if (!file.Write(ProjectFileText(doc)) || !file.Commit())
        ReportWriteFailure(messenger, WriteFailure::CannotWrite, path);
}

std::optional<int> UndoLastChange(Document& doc, const Messenger& messenger)
{
    UndoJournal& journal = doc.journal;
    if (journal.counter == 0)
        return std::nullopt;
    // With snapshots 0 to 2 written, counter 3 drops to 1, the state before the latest change.
    // From 1 it drops to -1, so nothing is read.
    journal.counter -= 2;
    std::optional<int> loaded;
    // Folder() is tested first because HeldFolder() may make a folder, which an undo has no use
    // for.
    if (journal.counter >= 0 && !journal.Folder().empty()) {
        if (const FolderHandle* folder = journal.HeldFolder()) {
            if (const std::optional<std::string> text = folder->ReadFile(SnapshotName(journal.counter))) {
                ParseProjectFile(doc, messenger, *text);
                loaded = journal.counter;
            }
        }
    }
    // Now one below its starting value, read or not: in the example 2, which the next snapshot
    // takes.
    journal.counter += 1;
    if (loaded)
        RemoveSnapshotsFrom(journal, journal.counter);
    return loaded;
}

void RecordRunPicture(UndoJournal& journal, const std::string& path)
{
    if (path.empty() && journal.Folder().empty())
        return; // nothing was ever named: no folder made for nothing
    const FolderHandle* folder = journal.HeldFolder();
    if (!folder)
        return;
    // A name left from an earlier picture would otherwise come back in a recovery.
    if (path.empty()) {
        folder->Remove(RunPictureName);
        return;
    }
    TextFileWriter file(*folder, RunPictureName, PathToUtf8(journal.Folder() / RunPictureName));
    // The first step to fail skips the rest and drops the file without a message.
    if (!file.Create() || !file.Write(path) || !file.Commit())
        file.Abandon();
}

} // namespace tv

// Snapshots of the Drawing as numbered project files in the journal's folder.
#include "history/Snapshots.h"

#include "core/Document.h"
#include "core/Numeric.h"
#include "files/ProjectFile.h"
#include "text/Messages.h"

#include <optional>
#include <string>

namespace tv {

void RecordSnapshot(Document& doc, const Messenger& messenger)
{
    const int n = doc.journal.counter;
    if (doc.journal.counter < Int32Max)
        ++doc.journal.counter;
    if (doc.drawing.count == 0)
        return; // an empty Drawing is never written
    if (std::optional<std::string> name = doc.journal.SnapshotPath(n))
        SaveProjectFile(doc, messenger, *name, TargetLinks::Refuse);
    else
        ShowMessage(messenger, MsgCannotCreate, SnapshotName(n)); // no folder could be made for the run
}

std::optional<int> UndoLastChange(Document& doc, const Messenger& messenger)
{
    UndoJournal& journal = doc.journal;
    if (journal.counter == 0)
        return std::nullopt;
    journal.counter -= 2;
    std::optional<int> loaded;
    if (journal.counter >= 0 && !journal.Folder().empty()) {
        if (std::optional<std::string> name = journal.SnapshotPath(journal.counter)) {
            if (LoadProjectFile(doc, messenger, *name))
                loaded = journal.counter;
        }
    }
    journal.counter += 1;
    return loaded;
}

} // namespace tv

// Writing and reloading the journal's snapshots as project files.
#pragma once

#include <optional>
#include <string>

namespace tv {

struct Document;
struct Messenger;
class UndoJournal;

// The file beside the snapshots that names the picture on show, so that a
// crashed run's outline comes back over its picture.
inline constexpr const char* RunPictureName = "PICTURE.TXT";

// Writes the Drawing as snapshot counter, after advancing the counter (it
// advances also when nothing can be written or the Drawing is empty).
void RecordSnapshot(Document& doc, const Messenger& messenger);
// Reloads the snapshot before the latest; the counter goes down by one.
// Returns the number of the snapshot it read, or nullopt when none was read
// (counter 0 or 1, or the file missing). The undone snapshots go once one
// was read, so that the newest left is always what the window shows.
std::optional<int> UndoLastChange(Document& doc, const Messenger& messenger);

// Names the picture on show (its path, as UTF-8) beside the snapshots, or
// none when path is empty. Silent: it only helps a recovery.
void RecordRunPicture(UndoJournal& journal, const std::string& path);

} // namespace tv

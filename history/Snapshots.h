// Writing and reloading the journal's snapshots as project files.
#pragma once

#include <optional>

namespace tv {

struct Document;
struct Messenger;

// Writes the Drawing as snapshot counter, after advancing the counter (it
// advances also when nothing can be written or the Drawing is empty).
void RecordSnapshot(Document& doc, const Messenger& messenger);
// Reloads the snapshot before the latest; the counter goes down by one.
// Returns the number of the snapshot it read, or nullopt when none was read
// (counter 0 or 1, or the file missing).
std::optional<int> UndoLastChange(Document& doc, const Messenger& messenger);

} // namespace tv

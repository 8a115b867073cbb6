// The point edits that are journalled: each change of the Drawing they make is snapshotted.
#pragma once

#include <cstdint>

namespace tv {

struct Document;
struct Messenger;

// The journalled point edits: each records a snapshot once it has changed the
// Drawing. Indices are the caller's to check.
void MovePoint(Document& doc, const Messenger& messenger, int index, std::int32_t x, std::int32_t y);
// Ignores x < 0 silently; a full Drawing shows the point-limit message.
void AppendPoint(Document& doc, const Messenger& messenger, std::int32_t x, std::int32_t y);
void DeletePoint(Document& doc, const Messenger& messenger, int index);

} // namespace tv

// Moving, appending and deleting points, each followed by its snapshot.
#include "history/PointEdits.h"

#include "core/Document.h"
#include "history/Snapshots.h"
#include "text/Messages.h"

namespace tv {

// Each edit changes the Drawing first and records the snapshot last, because the snapshot is
// written from the Drawing as it stands. A refused append returns before both.
void MovePoint(Document& doc, const Messenger& messenger, int index, std::int32_t x, std::int32_t y)
{
    doc.drawing[index] = {x, y};
    RecordSnapshot(doc, messenger);
}

void AppendPoint(Document& doc, const Messenger& messenger, std::int32_t x, std::int32_t y)
{
    if (x < 0)
        return;
    if (doc.drawing.count == MaxPoints) {
        ShowPointLimitMessage(messenger);
        return;
    }
    doc.drawing[doc.drawing.count++] = {x, y};
    RecordSnapshot(doc, messenger);
}

void DeletePoint(Document& doc, const Messenger& messenger, int index)
{
    Drawing& d = doc.drawing;
    // With count 4 and index 1, points 2 and 3 move to 1 and 2; for the last point nothing is
    // copied.
    for (int j = index; j <= d.count - 2; ++j)
        d[j] = d[j + 1];
    --d.count;
    RecordSnapshot(doc, messenger);
}

} // namespace tv

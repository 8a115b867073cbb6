// Lines and button actions of the coordinates list.
#include "session/CoordinateList.h"

#include "core/Document.h"
#include "history/PointEdits.h"
#include "history/Snapshots.h"

#include <cstdio>

namespace tv {

// Formats points as numbered text lines, carries out the list's insert and delete, and computes
// two positions for its layout. Line i shows drawing[i], so the selected row serves directly as a
// point index, and both edits return the row to select next, or -1.
std::string CoordinateLine(int index, DrawingPoint point)
{
    // Plain integers only, so the locale cannot touch this format.
    char line[64];
    // Numbers start at 1 and the width counts the sign: index 0 with x -12, y 345 gives 0001,
    // -0012 and 00345.
    std::snprintf(line, sizeof line, "pt n\xC2\xB0%04d  x : %05d, y : %05d", index + 1, static_cast<int>(point.x),
                  static_cast<int>(point.y));
    return line;
}

std::vector<std::string> CoordinateLines(const Drawing& drawing)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(drawing.count));
    for (int i = 0; i < drawing.count; ++i)
        lines.push_back(CoordinateLine(i, drawing[i]));
    return lines;
}

int InsertListedPoint(Document& doc, const Messenger& messenger, int selected)
{
    Drawing& drawing = doc.drawing;
    if (selected < 0 || selected >= drawing.count)
        return -1;
    const DrawingPoint p = drawing[selected];
    const int before = drawing.count;
    InsertPointAfter(drawing, selected, p.x, p.y);
    // An insert that left the count unchanged records no snapshot.
    if (drawing.count != before)
        RecordSnapshot(doc, messenger);
    return selected;
}

int DeleteListedPoint(Document& doc, const Messenger& messenger, int selected)
{
    if (selected < 0 || selected >= doc.drawing.count)
        return -1;
    DeletePoint(doc, messenger, selected);
    if (doc.drawing.count == 0)
        return -1;
    // Selects the row above: deleting row 5 gives 4, deleting row 0 stays at 0.
    return selected > 0 ? selected - 1 : 0;
}

ScreenPos PointDialogPlaceBeside(const ScreenRect& listOuter)
{
    return {listOuter.right + 20, listOuter.top + 20};
}

int ListButtonsTop(int outerHeight)
{
    // Measured up from the bottom edge: height 400 gives 375.
    return outerHeight - 25;
}

} // namespace tv

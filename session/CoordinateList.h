// The coordinates list: one line of text per point, and what its buttons do
// to the Drawing and to the selected line.
#pragma once

#include "core/Drawing.h"

#include <string>
#include <vector>

namespace tv {

struct Document;
struct Messenger;

enum : int {
    ListEndButton = 401,
    ListBox = 402,
    ListInsertButton = 403,
    ListDeleteButton = 404,
    ListEditButton = 1009,
};

// "pt n°%04d  x : %05d, y : %05d" with the point's number counted from 1:
// point 0 at (120, -35) reads "pt n°0001  x : 00120, y : -0035".
std::string CoordinateLine(int index, DrawingPoint point);
// One line per point, in point order.
std::vector<std::string> CoordinateLines(const Drawing& drawing);

// Insert on the selected line: an exact copy of the point follows it, with
// its snapshot (a full Drawing refuses it). Returns the line to select, the
// same one; -1 (nothing done) when no line is selected.
int InsertListedPoint(Document& doc, const Messenger& messenger, int selected);

// Delete on the selected line: DeletePoint, with its snapshot. Returns the
// line to select, the one before (line 0 when it was the first), or -1 when
// nothing was selected or the list is now empty.
int DeleteListedPoint(Document& doc, const Messenger& messenger, int selected);

// Screen rectangle with the right and bottom edges just outside it, as the
// platform gives outer rectangles.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScreenPos {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPos&, const ScreenPos&) = default;
};

// Where Edit opens the point coordinates dialog: 20 pixels right of the
// list's outer rectangle and 20 below its top.
ScreenPos PointDialogPlaceBeside(const ScreenRect& listOuter);

// The list's resizing rule: with the outer height H, the buttons' tops and
// the list's height are H - 25.
int ListButtonsTop(int outerHeight);

} // namespace tv

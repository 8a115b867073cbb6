// The program's pictures, drawn by code as vectors so that they stay sharp
// at any device pixel ratio: the toolbar strip, the two cursors and the icon.
// The strip and the icon are rendered at build time (1x and 2x, and the
// icon's sizes) into the program's resources, so starting draws neither.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace tv {

constexpr int ToolbarImageCount = 25;
constexpr int ToolbarImageSize = 20;

// The strip of the toolbar images side by side (20 device-independent pixels
// high), image k in columns 20k to 20k + 19, at a device pixel ratio.
QImage ToolbarStrip(qreal devicePixelRatio);
// Image k of the strip at 1x and 2x, from the rendered strips.
QIcon ToolbarIcon(int k);

// Cursor 140, the thin cross-hair (hot spot 15, 15), and cursor 141, the
// paint roller of the recognition (hot spot 23, 11), both 32 x 32.
QCursor DrawingCursor();
QCursor RecognitionCursor();

// Icon 145, the aeroplane, from its renderings of the SVG, 16 to 128 pixels.
QIcon ProgramIcon();

} // namespace tv

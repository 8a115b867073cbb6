// The one-bit bitmap opened by the bitmap open, as the picture the tracer reads.
#pragma once

#include "files/ImageDib.h"
#include "picture/trace/OutlineTracer.h"

namespace tv {

// Grey 0 where a pixel's colour is exactly black (the recognition's ink) and
// 255 elsewhere, threshold 127, rows from the top as the window shows them.
// Pixel bytes the block does not hold read as index 0, as everywhere else.
// May throw std::bad_alloc.
TracePicture BitmapTracePicture(const ImageDib& image);

} // namespace tv

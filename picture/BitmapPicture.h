// The one-bit bitmap opened by the bitmap open, as the picture the tracer reads.
#pragma once

#include "files/ImageDib.h"
#include "picture/trace/OutlineTracer.h"

namespace tv {

// The bitmap's packed page, rows from the top as the window shows them: ink
// where a pixel's colour is exactly black (the recognition's ink). Pixel
// bytes the block does not hold read as index 0, as everywhere else. A
// bitmap beyond the picture size limit is not read (tooLarge). May throw
// std::bad_alloc.
TracePicture BitmapTracePicture(const ImageDib& image);

} // namespace tv

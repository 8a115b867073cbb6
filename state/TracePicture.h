// The picture as the tracer reads it, kept in the run's state by the picture
// command (or made from a one-bit bitmap when a trace first asks).
#pragma once

#include "core/GreyImage.h"

namespace tv {

// The grey at full resolution with its paper evened out, and the cut's
// threshold (ink at or below it). A one-bit bitmap is 0 for ink and 255 for
// paper with the threshold 127.
struct TracePicture {
    GreyImage grey;
    int threshold = 127;
};

} // namespace tv

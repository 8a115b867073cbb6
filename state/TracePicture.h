// The picture as the tracer reads it, kept in the run's state by the picture
// command (or made from a one-bit bitmap when a trace first asks).
#pragma once

#include "core/GreyImage.h"
#include "core/PackedInkPage.h"

#include <utility>

namespace tv {

// The grey at full resolution with its paper evened out, and the cut's
// threshold (ink at or below it); or a one-bit bitmap as its packed page,
// with no grey, read as the grey 0 for ink and 255 for paper with the
// threshold 127.
struct TracePicture {
    TracePicture() = default;
    TracePicture(GreyImage evened, int cut) : grey(std::move(evened)), threshold(cut) {}

    GreyImage grey;
    int threshold = 127;
    PackedInkPage bits;    // a one-bit bitmap's ink (then grey is empty)
    bool tooLarge = false; // a bitmap beyond the picture size limit, not read: too much work

    std::int32_t Width() const { return bits.width > 0 ? bits.width : grey.width; }
    std::int32_t Height() const { return bits.width > 0 ? bits.height : grey.height; }
};

} // namespace tv

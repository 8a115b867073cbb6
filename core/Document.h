// What a project file holds and the undo journal snapshots, kept together.
#pragma once

#include "core/Drawing.h"
#include "core/UndoJournal.h"
#include "core/ViewTransform.h"

#include <cstdint>

namespace tv {

// Drawing coordinates at which the bitmap's top-left corner is shown.
struct ImageOffset {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ImageOffset&, const ImageOffset&) = default;
};

struct Document {
    Drawing drawing;
    ViewTransform view;
    ImageOffset imageOffset;
    UndoJournal journal;
};

} // namespace tv

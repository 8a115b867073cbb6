// A decoder's answer in the engine's terms: how the read went, the size, the grey pixels.
#pragma once

#include "picture/GreyImage.h"
#include "picture/PictureDecoder.h"

#include <cstdint>

namespace tv {

enum class PictureReadStatus { Ok, CannotOpen, Unsupported, Damaged, TooLarge, Empty };

struct DecodedPicture {
    PictureReadStatus status = PictureReadStatus::CannotOpen;
    std::int64_t width = 0; // as decoded, or as the header announced
    std::int64_t height = 0;
    GreyImage grey; // filled only when status is Ok
};

// Takes over what the decoder filled in; raw's pixels are copied and left to
// their owner to free. An unknown status reads as a damaged picture.
DecodedPicture FromDecoder(const TvGreyPicture& raw);

} // namespace tv

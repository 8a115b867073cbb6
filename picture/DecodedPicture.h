// A decoder's answer in the engine's terms: how the read went, the size, the grey pixels.
#pragma once

#include "picture/GreyImage.h"
#include "picture/PictureDecoder.h"

#include <cstdint>
#include <string>

namespace tv {

enum class PictureReadStatus { Ok, CannotOpen, Unsupported, Damaged, TooLarge, Empty, NoMemory };

struct DecodedPicture {
    PictureReadStatus status = PictureReadStatus::CannotOpen;
    std::int64_t width = 0; // as decoded, or as the header announced
    std::int64_t height = 0;
    GreyImage grey; // filled only when status is Ok
};

// Takes over what the decoder filled in; raw's pixels are copied and left to
// their owner to free. An unknown status reads as a damaged picture; no
// memory for the copy reads as NoMemory.
DecodedPicture FromDecoder(const TvGreyPicture& raw);

// The largest picture file read: more than any picture within the limits
// takes (200 million pixels of uncompressed colour).
constexpr std::uint64_t MaxPictureFileBytes = std::uint64_t{1} << 30;

// Reads the picture file at path (UTF-8; on POSIX any bytes) with the
// engine's regular-file reader (no pipe, device or folder: CannotOpen) and
// decodes its bytes with decode, whose pixels release frees.
DecodedPicture DecodePictureFile(const std::string& path, TvDecodeGreyPictureFn decode, TvFreeGreyPictureFn release);

} // namespace tv

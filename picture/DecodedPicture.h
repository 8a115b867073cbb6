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

// Where a decoder puts the pixels: context is a GreyImage, whose pixels
// become bytes long (nullptr when memory runs short).
std::uint8_t* AllocateGreyPixels(void* context, std::int64_t bytes);

// Takes over what the decoder filled in, with the pixels it put in grey
// through AllocateGreyPixels. An unknown status reads as a damaged picture,
// and so does an Ok whose pixels are not width x height bytes of grey.
DecodedPicture FromDecoder(const TvGreyPicture& raw, GreyImage grey);

// The largest picture file read: more than any picture within the limits
// takes (200 million pixels of uncompressed colour).
constexpr std::uint64_t MaxPictureFileBytes = std::uint64_t{1} << 30;

// Reads the picture file at path (UTF-8; on POSIX any bytes) with the
// engine's regular-file reader (no pipe, device or folder: CannotOpen) and
// decodes its bytes with decode.
DecodedPicture DecodePictureFile(const std::string& path, TvDecodeGreyPictureFn decode);

} // namespace tv

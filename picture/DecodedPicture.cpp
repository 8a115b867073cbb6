// Turning the decoder's plain C answer into the engine's picture.
#include "picture/DecodedPicture.h"

#include <cstddef>

namespace tv {

DecodedPicture FromDecoder(const TvGreyPicture& raw)
{
    DecodedPicture decoded;
    decoded.width = raw.width;
    decoded.height = raw.height;
    switch (raw.status) {
    case TvPictureOk:
        decoded.status = PictureReadStatus::Ok;
        break;
    case TvPictureCannotOpen:
        decoded.status = PictureReadStatus::CannotOpen;
        break;
    case TvPictureUnsupported:
        decoded.status = PictureReadStatus::Unsupported;
        break;
    case TvPictureTooLarge:
        decoded.status = PictureReadStatus::TooLarge;
        break;
    case TvPictureEmpty:
        decoded.status = PictureReadStatus::Empty;
        break;
    default:
        decoded.status = PictureReadStatus::Damaged;
        break;
    }
    if (decoded.status == PictureReadStatus::Ok) {
        if (!raw.pixels || raw.width <= 0 || raw.height <= 0) {
            decoded.status = PictureReadStatus::Damaged;
            return decoded;
        }
        decoded.grey.width = raw.width;
        decoded.grey.height = raw.height;
        const std::size_t n = static_cast<std::size_t>(raw.width) * static_cast<std::size_t>(raw.height);
        decoded.grey.pixels.assign(raw.pixels, raw.pixels + n);
    }
    return decoded;
}

} // namespace tv

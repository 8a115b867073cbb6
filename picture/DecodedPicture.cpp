// Turning the decoder's plain C answer into the engine's picture.
#include "picture/DecodedPicture.h"

#include "core/NativeFile.h"
#include "picture/PictureToBitmap.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <new>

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
    case TvPictureNoMemory:
        decoded.status = PictureReadStatus::NoMemory;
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
        try {
            decoded.grey.pixels.assign(raw.pixels, raw.pixels + n);
        } catch (const std::bad_alloc&) {
            decoded.status = PictureReadStatus::NoMemory;
            decoded.grey = GreyImage{};
        }
    }
    return decoded;
}

DecodedPicture DecodePictureFile(const std::string& path, TvDecodeGreyPictureFn decode, TvFreeGreyPictureFn release)
{
    DecodedPicture decoded;
    std::optional<std::string> bytes;
    try {
        if (!IsReadableRegularFile(PathFromUtf8(path)))
            return decoded;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), ec);
        if (!ec && size > MaxPictureFileBytes) {
            decoded.status = PictureReadStatus::TooLarge;
            return decoded;
        }
        bytes = ReadRegularFile(PathFromUtf8(path));
    } catch (const std::bad_alloc&) {
        decoded.status = PictureReadStatus::NoMemory;
        return decoded;
    }
    if (!bytes)
        return decoded;
    TvGreyPicture raw{};
    decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), static_cast<std::int64_t>(bytes->size()),
           MaxPictureSide, MaxPicturePixels, &raw);
    bytes.reset(); // before the copy of the pixels
    decoded = FromDecoder(raw);
    release(&raw);
    return decoded;
}

} // namespace tv


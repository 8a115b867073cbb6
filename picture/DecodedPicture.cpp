// Reading a picture file for the decoder, and its plain C answer turned into the engine's picture.
#include "picture/DecodedPicture.h"

#include "core/NativeFile.h"
#include "picture/HugePages.h"
#include "picture/PictureToBitmap.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <new>
#include <stdexcept>
#include <utility>

namespace tv {

// A picture file is read whole and handed to the decoder, which asks here for its pixel memory;
// the answer is then checked against that same memory before it becomes a DecodedPicture.
std::uint8_t* AllocateGreyPixels(void* context, std::int64_t bytes)
{
    auto* grey = static_cast<GreyImage*>(context);
    if (!grey || bytes <= 0)
        return nullptr;
    // Failures become nullptr, so that neither exception unwinds through the decoder that called.
    try {
        ResizeInHugePages(grey->pixels, static_cast<std::size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    return grey->pixels.data();
}

DecodedPicture FromDecoder(const TvGreyPicture& raw, GreyImage grey)
{
    // The size is copied before the status is looked at, so a refused picture still reports it.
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
        // The signs are tested before the casts to size_t; a 4 x 3 picture must then hold exactly
        // 12 bytes.
        if (!raw.pixels || raw.pixels != grey.pixels.data() || raw.width <= 0 || raw.height <= 0 ||
            grey.pixels.size() != static_cast<std::size_t>(raw.width) * static_cast<std::size_t>(raw.height)) {
            decoded.status = PictureReadStatus::Damaged;
            return decoded;
        }
        decoded.grey = std::move(grey);
        // The allocation set only the pixels, so the size is filled in here.
        decoded.grey.width = raw.width;
        decoded.grey.height = raw.height;
    }
    return decoded;
}

DecodedPicture DecodePictureFile(const std::string& path, TvDecodeGreyPictureFn decode)
{
    DecodedPicture decoded;
    std::optional<std::string> bytes;
    try {
        // An early return here keeps the initial status, CannotOpen.
        if (!IsReadableRegularFile(PathFromUtf8(path)))
            return decoded;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), ec);
        // A failed size query returns the largest value, so ec is tested first; the read then
        // decides.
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
    GreyImage grey;
    decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), static_cast<std::int64_t>(bytes->size()),
           MaxPictureSide, MaxPicturePixels, AllocateGreyPixels, &grey, &raw);
    // The file's bytes, up to 1 GiB, are released once decoded.
    bytes.reset();
    // The pointer check in FromDecoder relies on this move keeping the pixel buffer at its
    // address.
    return FromDecoder(raw, std::move(grey));
}

} // namespace tv


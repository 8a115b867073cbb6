// Fuzz target for the picture decoder on Qt's readers: any bytes as a picture file, then the cut of what decodes.
#include "picture/DecodedPicture.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureToBitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

// Small limits, so that a header announcing a huge picture is refused at
// once rather than decoded past the fuzzer's memory bound.
constexpr std::int32_t FuzzMaxSide = 4096;
constexpr std::int64_t FuzzMaxPixels = 4'000'000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TvGreyPicture raw{};
    tv::GreyImage grey;
    tv_decode_grey_picture(data, static_cast<std::int64_t>(size), FuzzMaxSide, FuzzMaxPixels, tv::AllocateGreyPixels,
                           &grey, &raw);
    if (raw.status == TvPictureOk &&
        (!raw.pixels || raw.width <= 0 || raw.height <= 0 || raw.width > FuzzMaxSide || raw.height > FuzzMaxSide ||
         std::int64_t{raw.width} * raw.height > FuzzMaxPixels))
        std::abort();
    if (raw.status != TvPictureOk && raw.pixels)
        std::abort(); // nothing is partly filled in
    const tv::DecodedPicture decoded = tv::FromDecoder(raw, std::move(grey));
    if (decoded.status != tv::PictureReadStatus::Ok)
        return 0;
    if (decoded.grey.pixels.size() != static_cast<std::size_t>(decoded.grey.width) * decoded.grey.height)
        std::abort();
    const tv::PreparedPicture prepared = tv::PreparePicture(decoded.grey);
    if (const std::optional<tv::InkMask> cut = tv::CutPicture(prepared, tv::PictureChoices{}))
        if (cut->ink.size() != decoded.grey.pixels.size())
            std::abort();
    return 0;
}

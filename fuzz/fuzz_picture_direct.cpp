// Fuzz target for the decoder on libjpeg and libpng: any bytes as a picture file; where it and the decoder on Qt's
// readers both read them, the same grey to the byte.
#include "decoder/PictureDecoderDirect.h"
#include "picture/PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Small limits, so that a header announcing a huge picture is refused at
// once rather than decoded past the fuzzer's memory bound.
constexpr std::int32_t FuzzMaxSide = 4096;
constexpr std::int64_t FuzzMaxPixels = 4'000'000;

struct Memory {
    std::vector<std::uint8_t> grey;
};

std::uint8_t* Allocate(void* context, std::int64_t bytes)
{
    auto* memory = static_cast<Memory*>(context);
    memory->grey.assign(static_cast<std::size_t>(bytes), 0xA5);
    return memory->grey.data();
}

// Decodes with decode and checks what the interface promises; the status.
std::int32_t Decode(TvDecodeGreyPictureFn decode, const std::uint8_t* data, std::size_t size, Memory& memory,
                    TvGreyPicture& raw)
{
    raw = TvGreyPicture{};
    decode(data, static_cast<std::int64_t>(size), FuzzMaxSide, FuzzMaxPixels, Allocate, &memory, &raw);
    if (raw.status == TvPictureOk &&
        (raw.pixels != memory.grey.data() || raw.width <= 0 || raw.height <= 0 || raw.width > FuzzMaxSide ||
         raw.height > FuzzMaxSide || std::int64_t{raw.width} * raw.height > FuzzMaxPixels ||
         memory.grey.size() != static_cast<std::size_t>(raw.width) * static_cast<std::size_t>(raw.height)))
        std::abort();
    if (raw.status != TvPictureOk && raw.pixels)
        std::abort(); // nothing is partly filled in
    return raw.status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Memory direct;
    TvGreyPicture directRaw;
    if (Decode(tv_decode_grey_picture_direct, data, size, direct, directRaw) != TvPictureOk)
        return 0;
    Memory qt;
    TvGreyPicture qtRaw;
    if (Decode(tv_decode_grey_picture, data, size, qt, qtRaw) != TvPictureOk)
        return 0;
    if (directRaw.width != qtRaw.width || directRaw.height != qtRaw.height || direct.grey != qt.grey)
        std::abort();
    return 0;
}

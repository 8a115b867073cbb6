// What the direct JPEG and PNG decoders share: their answers, their buffers.
#pragma once

#include "picture/PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace tv::direct {

// Rows asked of libjpeg at a time.
constexpr int BandRows = 16;

inline void Fail(TvGreyPicture* out, TvPictureStatus status, int64_t width = 0, int64_t height = 0)
{
    out->status = status;
    out->width = static_cast<int32_t>(width);
    out->height = static_cast<int32_t>(height);
    out->pixels = nullptr;
}

inline void Succeed(TvGreyPicture* out, int32_t width, int32_t height, uint8_t* pixels)
{
    out->status = TvPictureOk;
    out->width = width;
    out->height = height;
    out->pixels = pixels;
}

// A vector of count elements, or false when memory ran short.
template <class T>
bool Reserve(std::vector<T>& buffer, std::size_t count)
{
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// The decoders of each format, with tv_decode_grey_picture's arguments and
// promises, for bytes whose first ones name their format.
void DecodeJpeg(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels, TvAllocatePixelsFn allocate,
                void* context, TvGreyPicture* out);
void DecodePng(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels, TvAllocatePixelsFn allocate,
               void* context, TvGreyPicture* out);

// count elements left unset, for a buffer the decoder fills whole (no
// page touched twice); nullptr when memory ran short.
template <class T>
std::unique_ptr<T[]> Unfilled(std::size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

} // namespace tv::direct

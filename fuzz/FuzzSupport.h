// What the fuzz targets share: the leading input bytes that choose the client width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tv::fuzz {

// The first two bytes pick the client width, so zero and negative scales are
// explored too; they are taken off the input, which is the file.
inline std::int16_t TakeClientWidth(const std::uint8_t*& data, std::size_t& size)
{
    std::int16_t width = 800;
    if (size >= 2) {
        std::memcpy(&width, data, 2);
        data += 2;
        size -= 2;
    }
    return width;
}

} // namespace tv::fuzz

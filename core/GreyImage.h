// An 8-bit grey picture as plain pixels: what the state keeps of a picture
// for the tracer, and what the picture layer evens out and cuts.
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

// One byte per pixel, 0 black to 255 white, rows top to bottom, no padding.
struct GreyImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels; // width * height bytes
};

} // namespace tv

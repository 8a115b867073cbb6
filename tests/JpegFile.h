// A JPEG file in memory, written by libjpeg, for the decoders' tests.
#pragma once

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tv::test {

struct JpegInput {
    int width = 0;
    int height = 0;
    int components = 3;
    J_COLOR_SPACE colourSpace = JCS_RGB; // of the samples given
};

// set chooses the settings after libjpeg's defaults (colour space stored,
// quality, sampling); row fills row y's samples.
inline std::string WriteJpeg(const JpegInput& in, const std::function<void(jpeg_compress_struct&)>& set,
                             const std::function<void(int y, JSAMPLE* row)>& row)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(in.width);
    info.image_height = static_cast<JDIMENSION>(in.height);
    info.input_components = in.components;
    info.in_color_space = in.colourSpace;
    jpeg_set_defaults(&info);
    set(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> samples(static_cast<std::size_t>(in.width) * static_cast<std::size_t>(in.components));
    while (info.next_scanline < info.image_height) {
        row(static_cast<int>(info.next_scanline), samples.data());
        JSAMPROW rows[1] = {samples.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

} // namespace tv::test

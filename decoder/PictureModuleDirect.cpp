// The module torvelin-cli loads for JPEG and PNG: the direct decoder behind the picture decoder's C interface.
#include "decoder/PictureDecoderDirect.h"

extern "C" {

int32_t tv_picture_interface_version(void)
{
    return TV_PICTURE_INTERFACE_VERSION;
}

void tv_decode_grey_picture(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                            TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out)
{
    tv_decode_grey_picture_direct(bytes, size, maxSide, maxPixels, allocate, context, out);
}

} // extern "C"

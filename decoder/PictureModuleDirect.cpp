// The modules torvelin-cli loads for JPEG (TV_MODULE_JPEG) and for PNG (TV_MODULE_PNG): one direct decoder each
// behind the picture decoder's C interface, so that a JPEG's open loads libjpeg alone and a PNG's libpng and zlib.
#include "decoder/DirectDecoding.h"

#include "picture/PictureBytes.h"

extern "C" {

int32_t tv_picture_interface_version(void)
{
    return TV_PICTURE_INTERFACE_VERSION;
}

// Bytes of another format are TvPictureUnsupported.
void tv_decode_grey_picture(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                            TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out)
{
    tv::direct::Fail(out, TvPictureUnsupported);
    if (!bytes || size <= 0)
        return;
#if defined(TV_MODULE_JPEG)
    if (tv::PictureFormatOfFirstBytes(bytes, size) == tv::PictureFormat::Jpeg)
        tv::direct::DecodeJpeg(bytes, size, maxSide, maxPixels, allocate, context, out);
#elif defined(TV_MODULE_PNG)
    if (tv::PictureFormatOfFirstBytes(bytes, size) == tv::PictureFormat::Png)
        tv::direct::DecodePng(bytes, size, maxSide, maxPixels, allocate, context, out);
#else
#error "TV_MODULE_JPEG or TV_MODULE_PNG"
#endif
}

} // extern "C"

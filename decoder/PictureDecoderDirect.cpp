// The picture decoder on libjpeg and libpng: the grey Qt's JPEG and PNG readers give, to the byte, without Qt.
//
// Each kind of file is read with the library settings Qt's readers use and
// its pixels brought to the format Qt's image would hold (Grayscale8 copied,
// anything else as 0xAARRGGBB through the engine's colour rule), so that
// both decoders give the same grey. Kinds Qt's readers treat in a way not
// worth copying (a 16-bit RGB PNG with a transparent colour, which Qt's
// reader misreads; a one-bit palette of one colour; four-channel JPEGs that
// are not CMYK) are left to Qt as TvPictureUnsupported.
#include "decoder/PictureDecoderDirect.h"

#include "decoder/DirectDecoding.h"
#include "picture/PictureBytes.h"

extern "C" void tv_decode_grey_picture_direct(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                                              TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out)
{
    tv::direct::Fail(out, TvPictureUnsupported);
    if (!bytes || size <= 0)
        return;
    switch (tv::PictureFormatOfFirstBytes(bytes, size)) {
    case tv::PictureFormat::Jpeg:
        tv::direct::DecodeJpeg(bytes, size, maxSide, maxPixels, allocate, context, out);
        break;
    case tv::PictureFormat::Png:
        tv::direct::DecodePng(bytes, size, maxSide, maxPixels, allocate, context, out);
        break;
    default:
        break;
    }
}

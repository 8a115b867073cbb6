/* The picture decoder on libjpeg and libpng directly, for JPEG and PNG: the
   grey, the statuses and the limits of the decoder on Qt's readers
   (PictureDecoder.h), without loading Qt Gui. Bytes of any other format,
   and the rare kinds of JPEG and PNG it leaves to Qt's readers, are
   TvPictureUnsupported: the caller then asks the Qt decoder. */
#pragma once

#include "picture/PictureDecoder.h"

#ifdef __cplusplus
extern "C" {
#endif

void tv_decode_grey_picture_direct(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                                   TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out);

#ifdef __cplusplus
}
#endif

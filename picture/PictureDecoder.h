/* The picture decoder's plain C interface: the front ends load or link the
   modules that implement it (torvelin_picture, on Qt's image readers;
   torvelin_picture_jpeg and torvelin_picture_png, on libjpeg and libpng), so the
   engine and a front end that opens no picture never need the toolkit. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever the interface changes; a module of another version is not used. */
#define TV_PICTURE_INTERFACE_VERSION 3

enum TvPictureStatus {
    TvPictureOk = 0,
    TvPictureCannotOpen = 1,  /* the engine found no regular file to read */
    TvPictureUnsupported = 2, /* no reader knows the format */
    TvPictureDamaged = 3,     /* a known format that does not decode (truncated, wrong header) */
    TvPictureTooLarge = 4,    /* width and height say the size */
    TvPictureEmpty = 5,       /* no pixels */
    TvPictureNoMemory = 6     /* within the limits, but memory ran short */
};

/* A decoded picture turned upright by its EXIF orientation, as luma, 0 black
   to 255 white, transparent parts over white; rows top to bottom, width bytes
   each. pixels is set only with TvPictureOk, to the caller's own memory (see
   TvAllocatePixelsFn); width and height are the size announced or decoded (0
   when unknown). */
typedef struct TvGreyPicture {
    int32_t status;
    int32_t width;
    int32_t height;
    uint8_t* pixels;
} TvGreyPicture;

/* The caller's memory for bytes pixels, which the decoder fills; NULL when
   there is none (the decode is then TvPictureNoMemory). The pixels go
   straight where the caller keeps them: no second copy of a large picture. */
typedef uint8_t* (*TvAllocatePixelsFn)(void* context, int64_t bytes);

typedef int32_t (*TvPictureInterfaceVersionFn)(void);
typedef void (*TvDecodeGreyPictureFn)(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                                      TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out);

int32_t tv_picture_interface_version(void);

/* Decodes the size bytes of a picture file, which the engine has read: the
   format is told by the bytes alone. A picture whose header announces a side
   above maxSide or more than maxPixels pixels, or whose decoding would take
   more memory than maxPixels pixels of four bytes, is refused before
   decoding, as TvPictureTooLarge; one that ends early or does not decode
   whole is TvPictureDamaged, never partly filled in. Nothing is printed.
   The pixels are asked of allocate, with context, once the picture has
   decoded, or before, for a grey picture of known size, which then decodes
   straight into them; allocate may be asked again (the memory it gave
   before is then the caller's to reuse). */
void tv_decode_grey_picture(const uint8_t* bytes, int64_t size, int32_t maxSide, int64_t maxPixels,
                            TvAllocatePixelsFn allocate, void* context, TvGreyPicture* out);

#ifdef __cplusplus
}
#endif

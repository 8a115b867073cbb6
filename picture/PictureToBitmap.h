// From a decoded grey picture to the one-bit bitmap the rest of the program uses.
#pragma once

#include "files/ImageDib.h"
#include "picture/GreyImage.h"
#include "picture/InkMask.h"

#include <cstdint>
#include <optional>

namespace tv {

// The largest picture the bitmap holds: its accessors read 16-bit sides.
constexpr std::int32_t MaxPictureSide = 65535;
// Pictures are refused beyond this many pixels before they are decoded, so
// that decoding runs in bounded memory.
constexpr std::int64_t MaxPicturePixels = 200'000'000;

// Whether a picture of that size may be opened (both sides at least 1).
bool PictureSizeAccepted(std::int64_t width, std::int64_t height);

// The user's choices of the cut, with the defaults of the picture command.
struct PictureChoices {
    std::optional<int> threshold; // 0 to 255; none: the automatic one
    std::int64_t minSpeck = 0;    // ink islands of fewer pixels become paper
    bool keepLargest = true;      // only the largest island stays
    bool thin = true;             // lines thinned to one pixel
};

// A decoded picture with its paper evened out and the automatic threshold
// on that evened-out grey; made once, cut many times while the user chooses.
struct PreparedPicture {
    GreyImage evened;
    int autoThreshold = 127;
};

PreparedPicture PreparePicture(const GreyImage& grey);
// The same, evening the picture out in its own memory.
PreparedPicture PreparePicture(GreyImage&& grey);

// The threshold the choices give for this picture.
int ChosenThreshold(const PreparedPicture& picture, const PictureChoices& choices);

// Threshold, then remove specks, then keep the largest island, then thin.
// nullopt when the thinning was asked for and refused (too much ink).
std::optional<InkMask> CutPicture(const PreparedPicture& picture, const PictureChoices& choices);

// The packed DIB of a mask: 40-byte header, palette black (index 0) and
// white (index 1), ink black, rows bottom-up. The mask must fit the limits
// above.
ImageDib MakeBlackAndWhiteDib(const InkMask& mask);

} // namespace tv

// Straightening a photographed page before the picture command cuts and the tracer reads it.
#pragma once

#include "picture/DecodedPicture.h"
#include "picture/PageStraighten.h"

#include <array>
#include <optional>

namespace tv {

enum class StraightenMode {
    Auto,    // straighten when a page is found with confidence (FindPage)
    Corners, // the page's corners as given
    Off,
};

struct StraightenChoice {
    StraightenMode mode = StraightenMode::Auto;
    std::array<PicturePoint, 4> corners{}; // Corners: in any order, in the picture's pixels
    std::optional<PaperShape> paper;        // the paper's proportions; nullopt: as PaperOf sees them
};

struct StraightenOutcome {
    enum class Kind {
        Off,          // not asked for
        NoPage,       // Auto found no page: the picture is used as it is
        Straightened, // the picture is now the page, square
        BadCorners,   // the corners given make no page: nothing is opened
        NoMemory,     // the page would not fit in memory: the picture is used as it is
        Cancelled,    // progress said stop: the picture is as it was
    };
    Kind kind = Kind::Off;
    PageQuad quad;                     // Straightened: the corners used
    PaperShape paper = PaperShape::Own; // Straightened
};

// Straightens a decoded picture (status Ok) in place as choice says: its
// grey becomes the page mapped to a rectangle of the paper's proportions,
// and its size that of the page. Any other outcome leaves it as it was.
// progress is given the share of the mapping done and stops it by returning
// false (Cancelled).
StraightenOutcome StraightenPicture(DecodedPicture& decoded, const StraightenChoice& choice,
                                    const TraceProgress& progress = {});

// The page of a decoded picture (status Ok) as FindPage finds it; nullopt
// without one, or when memory runs short looking.
std::optional<PageQuad> PageOfPhoto(const DecodedPicture& decoded);

} // namespace tv

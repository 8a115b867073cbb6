// The page straightened before the cut.
#include "session/StraightenCommands.h"

#include <new>

namespace tv {

StraightenOutcome StraightenPicture(DecodedPicture& decoded, const StraightenChoice& choice,
                                    const TraceProgress& progress)
{
    StraightenOutcome outcome;
    // A picture that was not read properly also leaves here, with kind still Off.
    if (choice.mode == StraightenMode::Off || decoded.status != PictureReadStatus::Ok)
        return outcome;
    try {
        std::optional<PageQuad> quad;
        if (choice.mode == StraightenMode::Corners) {
            quad = OrderCorners(choice.corners);
            if (!quad) {
                outcome.kind = StraightenOutcome::Kind::BadCorners;
                return outcome;
            }
        } else {
            quad = FindPage(decoded.grey);
            if (!quad) {
                outcome.kind = StraightenOutcome::Kind::NoPage;
                return outcome;
            }
        }
        // StraightenPage gives no page both when it is stopped and when it fails; this flag tells
        // the two apart.
        bool stopped = false;
        const TraceProgress asked = [&](double done) {
            // Without a progress function the left side is false, so the work runs to its end.
            stopped = progress && !progress(done);
            return !stopped;
        };
        std::optional<StraightenedPage> page = StraightenPage(decoded.grey, *quad, asked, choice.paper);
        // Tested before the page, otherwise a stop would be reported as BadCorners or NoPage. A
        // page delivered in spite of the stop is dropped as well.
        if (stopped) {
            outcome.kind = StraightenOutcome::Kind::Cancelled;
            return outcome;
        }
        if (!page) {
            // The quad was accepted but gave no page, so the blame follows its source: the given
            // corners or the search.
            outcome.kind = choice.mode == StraightenMode::Corners ? StraightenOutcome::Kind::BadCorners
                                                                  : StraightenOutcome::Kind::NoPage;
            return outcome;
        }
        outcome.kind = StraightenOutcome::Kind::Straightened;
        outcome.quad = *quad;
        outcome.paper = page->paper;
        // decoded is written only once the page exists, which is why the earlier returns leave it
        // whole. The size is read before the grey is moved away.
        decoded.width = page->grey.width;
        decoded.height = page->grey.height;
        decoded.grey = std::move(page->grey);
    } catch (const std::bad_alloc&) {
        outcome.kind = StraightenOutcome::Kind::NoMemory;
    }
    return outcome;
}

std::optional<PageQuad> PageOfPhoto(const DecodedPicture& decoded)
{
    if (decoded.status != PictureReadStatus::Ok)
        return std::nullopt;
    try {
        return FindPage(decoded.grey);
    } catch (const std::bad_alloc&) {
        // The caller cannot tell a shortage of memory from a photo without a page.
        return std::nullopt;
    }
}

} // namespace tv

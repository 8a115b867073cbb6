// The page straightened before the cut.
#include "session/StraightenCommands.h"

#include "text/Messages.h"
#include "text/UserInterface.h"
#include "text/WingTexts.h"

#include <new>

namespace tv {

StraightenOutcome StraightenPicture(DecodedPicture& decoded, const StraightenChoice& choice)
{
    StraightenOutcome outcome;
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
        std::optional<StraightenedPage> page = StraightenPage(decoded.grey, *quad);
        if (!page) {
            outcome.kind = choice.mode == StraightenMode::Corners ? StraightenOutcome::Kind::BadCorners
                                                                  : StraightenOutcome::Kind::NoPage;
            return outcome;
        }
        outcome.kind = StraightenOutcome::Kind::Straightened;
        outcome.quad = *quad;
        outcome.paper = page->paper;
        decoded.width = page->grey.width;
        decoded.height = page->grey.height;
        decoded.grey = std::move(page->grey);
    } catch (const std::bad_alloc&) {
        outcome.kind = StraightenOutcome::Kind::NoMemory;
    }
    return outcome;
}

StraightenOutcome OfferStraightening(const Messenger& messenger, DecodedPicture& decoded)
{
    StraightenOutcome outcome;
    if (decoded.status != PictureReadStatus::Ok)
        return outcome;
    std::optional<PageQuad> quad;
    try {
        quad = FindPage(decoded.grey);
    } catch (const std::bad_alloc&) {
        outcome.kind = StraightenOutcome::Kind::NoMemory;
        return outcome;
    }
    if (!quad) {
        outcome.kind = StraightenOutcome::Kind::NoPage;
        return outcome;
    }
    double aspect = 1.0;
    const PaperShape paper = PaperOf(*quad, aspect);
    const std::string question = StraightenQuestionText(
        messenger.language, paper == PaperShape::A4 ? "A4" : paper == PaperShape::Letter ? "Letter" : "");
    if (messenger.ui.ShowMessageBox(question, ProgramName, MessageButtons::YesNo, MessageIcon::None) != MessageAnswer::Yes)
        return outcome; // Off: the user keeps the photo as taken
    StraightenChoice corners;
    corners.mode = StraightenMode::Corners;
    corners.corners = quad->corners;
    return StraightenPicture(decoded, corners);
}

} // namespace tv

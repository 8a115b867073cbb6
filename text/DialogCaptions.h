// The English captions that the dialogs lay over their French templates, and
// which interface languages call for them.
#pragma once

#include <span>
#include <string_view>

namespace tv {

// The dialog's own caption in a caption table.
constexpr int DialogCaptionId = 0;

struct CaptionText {
    int id; // control id, or DialogCaptionId
    std::string_view text;
};

// The English captions of a template (empty for the dialogs that have none).
std::span<const CaptionText> EnglishCaptions(int templateId);

// Whether a dialog opened in this interface language sets its English
// captions: the coordinates list only for exactly 2, every other dialog for
// any value but 1.
bool ShowsEnglishCaptions(int templateId, int language);

} // namespace tv

// English dialog captions, spelt as the program has always shown them.
#include "text/DialogCaptions.h"

#include "text/DialogTemplates.h"

namespace tv {
namespace {

// Supplies the English wording that is laid over the French templates, one table per dialog, keyed
// by control id. EnglishCaptions picks the table by template id, while ShowsEnglishCaptions
// separately decides from the language whether it applies. A control left out, such as 1032
// "Zoom", has no replacement for its template text.
constexpr CaptionText DeformationsEnglish[] = {
    {DialogCaptionId, "Stretching"},
    {1030, "Vertical stretching"},
    {1031, "Horizontal stretching"},
    {1033, "Projection in degrees"},
    {1034, "Move the drawing"},
    {106, "Validate"},
    {108, "Validate"},
    {114, "Validate"},
    {104, "Horizontal mirroring"},
    {111, "Center the drawing"},
    {112, "Invert cuting"},
    {115, "Put the chord on the axis"},
};

constexpr CaptionText CoordinatesListEnglish[] = {
    {401, "End"},
};

// Ids are unique only within one template: 104 is "Show" here but "Horizontal mirroring" in the
// deformations table, so a table fits no other dialog.
constexpr CaptionText GraphicsParametersEnglish[] = {
    {DialogCaptionId, "Parameters"},
    {104, "Show"},
    {106, "End mark colour"},
    {105, "Marks colour"},
    {107, "Lines colour"},
    {1029, "Marks size"},
    {1027, "Zoom value"},
    {1028, "Displacement value"},
    {119, "End"},
};

constexpr CaptionText OtherParametersEnglish[] = {
    {DialogCaptionId, "Other parameters"},
    {1026, "Default directory"},
    {1025, "Sound"},
    {1016, "Language"},
    {1010, "Search"},
    {1017, "No sound"},
    {1019, "Asterisk"},
};

constexpr CaptionText TipOfTheDayEnglish[] = {
    {DialogCaptionId, "Tip of the day"},
    {1026, "Did you knox..."},
    {1013, "Show tips at startup"},
    {1012, "NEXT"},
};

} // namespace

std::span<const CaptionText> EnglishCaptions(int templateId)
{
    switch (templateId) {
    case DeformationsTemplate:
        return DeformationsEnglish;
    case CoordinatesListTemplate:
        return CoordinatesListEnglish;
    case GraphicsParametersTemplate:
        return GraphicsParametersEnglish;
    case OtherParametersTemplate:
        return OtherParametersEnglish;
    case TipOfTheDayTemplate:
        return TipOfTheDayEnglish;
    default:
        // Point coordinates and About end here, as does an unknown id, so an empty span does not
        // tell them apart.
        return {};
    }
}

bool ShowsEnglishCaptions(int templateId, int language)
{
    // The two rules part only for values other than 1 and 2: with 0 the list stays French while
    // the other dialogs turn English.
    if (templateId == CoordinatesListTemplate)
        return language == 2;
    return language != 1;
}

} // namespace tv

// The Deformations dialog's controls bound to the deformations of the outline.
#pragma once

#include "session/DialogSteps.h"

#include <string_view>

namespace tv {

struct Document;
struct Drawing;
struct Messenger;

// Scroll bars and buttons of the dialog, by control id.
enum : int {
    DeformVerticalStretchBar = 101,
    DeformHorizontalStretchBar = 102,
    DeformZoomBar = 103,
    DeformVerticalMoveBar = 109,
    DeformHorizontalMoveBar = 110,
    DeformMirrorButton = 104,
    DeformProjectVerticalButton = 106,
    DeformProjectHorizontalButton = 108,
    DeformRecentreButton = 111,
    DeformReverseButton = 112,
    DeformRotateButton = 114,
    DeformChordButton = 115, // ours: the chord on the axis
    DeformVerticalAngleField = 105,
    DeformHorizontalAngleField = 107,
    DeformRotationAngleField = 113,
    DeformOkButton = 119,
    DeformCancelButton = 120,
};

// One step of a bar: every "up" and every "right" makes the outline taller,
// wider, larger, or moves it up or right. Returns false, changing nothing,
// for BarStep::Other or a control that is not one of the five bars.
bool ApplyDeformationStep(Drawing& drawing, int barId, BarStep step);

// The field whose angle a button applies, or NoControlId for a button that
// takes none.
int AngleFieldOfButton(int buttonId);

// A click on one of the seven action buttons, with the text of its angle
// field (read as the dialog reads it; ignored by the buttons without one).
// Only the mirror records a snapshot. Returns false for any other id.
bool ApplyDeformationButton(Document& doc, const Messenger& messenger, int buttonId, std::string_view angleText);

} // namespace tv

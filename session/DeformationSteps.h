// The Deformations dialog's controls bound to the deformations of the outline.
#pragma once

#include "core/Drawing.h"
#include "session/DialogSteps.h"
#include "transform/Transformations.h"

#include <cstdint>
#include <string_view>

namespace tv {

struct Document;
struct Messenger;

// One deformation of the whole outline, as one control of the dialog gives it.
enum class DeformationKind { Scale, Move, Mirror, Recentre, Reverse, Rotate, ProjectX, ProjectY, ChordOnAxis };

struct Deformation {
    DeformationKind kind = DeformationKind::Mirror;
    ScaleAxes axes = ScaleAxes::Both;
    bool enlarge = true;
    bool page = false; // PageFactor rather than LineFactor
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t degrees = 0;
};

// Applies it; only the mirror records a snapshot.
void ApplyDeformation(Document& doc, const Messenger& messenger, const Deformation& deformation);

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

// The dialog's session over the run's outline: every control deforms it live,
// none journals (the mirror neither); OK keeps it as one journalled change
// (one snapshot when the outline differs from the one at opening) and marks
// it unsaved, Cancel puts back the whole outline as it was at opening. A run
// of the command line's --step actions is such a session too.
class DeformationsEdit {
public:
    DeformationsEdit(Document& doc, bool& unsavedChanges);

    // As ApplyDeformationStep and ApplyDeformationButton, without a
    // snapshot; true when the outline changed and is to be shown again.
    bool Step(int barId, BarStep step);
    bool Click(int buttonId, std::string_view angleText);
    // One deformation as the command line gives it.
    void Apply(const Deformation& deformation);
    void Confirm(const Messenger& messenger);
    void Cancel();

private:
    Document& m_doc;
    bool& m_unsavedChanges;
    Drawing m_atOpening;
};

} // namespace tv

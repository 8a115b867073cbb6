// Which deformation each control of the Deformations dialog applies.
#include "session/DeformationSteps.h"

#include "core/Document.h"
#include "text/DialogTemplates.h"
#include "transform/Transformations.h"

namespace tv {
namespace {

bool IsLine(BarStep step)
{
    return step == BarStep::LineBack || step == BarStep::LineForth;
}

bool IsBack(BarStep step)
{
    return step == BarStep::LineBack || step == BarStep::PageBack;
}

} // namespace

bool ApplyDeformationStep(Drawing& drawing, int barId, BarStep step)
{
    if (step == BarStep::Other)
        return false;
    const double factor = IsLine(step) ? LineFactor : PageFactor;
    const std::int32_t shift = IsLine(step) ? LineShift : PageShift;
    // Back is up on the vertical bars and left on the horizontal ones; up
    // enlarges and moves up, left shrinks and moves left.
    switch (barId) {
    case DeformVerticalStretchBar:
        ScaleDrawing(drawing, ScaleAxes::Y, factor, IsBack(step));
        return true;
    case DeformHorizontalStretchBar:
        ScaleDrawing(drawing, ScaleAxes::X, factor, !IsBack(step));
        return true;
    case DeformZoomBar:
        ScaleDrawing(drawing, ScaleAxes::Both, factor, !IsBack(step));
        return true;
    case DeformVerticalMoveBar:
        MoveDrawing(drawing, 0, IsBack(step) ? shift : -shift);
        return true;
    case DeformHorizontalMoveBar:
        MoveDrawing(drawing, IsBack(step) ? -shift : shift, 0);
        return true;
    default:
        return false;
    }
}

int AngleFieldOfButton(int buttonId)
{
    switch (buttonId) {
    case DeformProjectVerticalButton:
        return DeformVerticalAngleField;
    case DeformProjectHorizontalButton:
        return DeformHorizontalAngleField;
    case DeformRotateButton:
        return DeformRotationAngleField;
    default:
        return NoControlId;
    }
}

bool ApplyDeformationButton(Document& doc, const Messenger& messenger, int buttonId, std::string_view angleText)
{
    switch (buttonId) {
    case DeformMirrorButton:
        MirrorDrawing(doc, messenger);
        return true;
    case DeformProjectVerticalButton:
        ProjectDrawing(doc.drawing, Axis::Y, ReadDialogInteger(angleText));
        return true;
    case DeformProjectHorizontalButton:
        ProjectDrawing(doc.drawing, Axis::X, ReadDialogInteger(angleText));
        return true;
    case DeformRecentreButton:
        RecentreDrawing(doc.drawing);
        return true;
    case DeformReverseButton:
        ReverseCuttingOrder(doc.drawing);
        return true;
    case DeformRotateButton:
        RotateDrawing(doc.drawing, ReadDialogInteger(angleText));
        return true;
    case DeformChordButton:
        PutChordOnAxis(doc.drawing);
        return true;
    default:
        return false;
    }
}

} // namespace tv

// Which deformation each control of the Deformations dialog applies.
#include "session/DeformationSteps.h"

#include "core/Document.h"
#include "history/Snapshots.h"
#include "text/DialogTemplates.h"
#include "transform/Transformations.h"

#include <optional>

namespace tv {
namespace {

// Knows only the two arrow steps, so Other would come out as a page step; ApplyDeformationStep
// turns Other away before it asks.
bool IsLine(BarStep step)
{
    return step == BarStep::LineBack || step == BarStep::LineForth;
}

// The sense of the step whatever its size: false means forth, and Other would read as forth too.
bool IsBack(BarStep step)
{
    return step == BarStep::LineBack || step == BarStep::PageBack;
}

// Every deformation, none journalled.
void ApplyToDrawing(Drawing& drawing, const Deformation& deformation)
{
    // Each kind reads only its own fields of the Deformation: Scale the axes, page and enlarge,
    // Move dx and dy, Rotate and the projections the degrees. The rest may keep their defaults.
    // The switch has no default, so a new kind needs its own case here or it does nothing.
    switch (deformation.kind) {
    case DeformationKind::Scale:
        ScaleDrawing(drawing, deformation.axes, deformation.page ? PageFactor : LineFactor, deformation.enlarge);
        break;
    case DeformationKind::Move: MoveDrawing(drawing, deformation.dx, deformation.dy); break;
    case DeformationKind::Recentre: RecentreDrawing(drawing); break;
    case DeformationKind::Reverse: ReverseCuttingOrder(drawing); break;
    case DeformationKind::Rotate: RotateDrawing(drawing, deformation.degrees); break;
    case DeformationKind::ProjectX: ProjectDrawing(drawing, Axis::X, deformation.degrees); break;
    case DeformationKind::ProjectY: ProjectDrawing(drawing, Axis::Y, deformation.degrees); break;
    case DeformationKind::ChordOnAxis: PutChordOnAxis(drawing); break;
    case DeformationKind::Mirror: MirrorPoints(drawing); break;
    }
}

} // namespace

void ApplyDeformation(Document& doc, const Messenger& messenger, const Deformation& deformation)
{
    // MirrorDrawing takes the whole Document and the messenger because it records a snapshot. The
    // Mirror case in ApplyToDrawing is therefore reached only through DeformationsEdit::Apply,
    // which must not journal.
    if (deformation.kind == DeformationKind::Mirror)
        MirrorDrawing(doc, messenger);
    else
        ApplyToDrawing(doc.drawing, deformation);
}

bool ApplyDeformationStep(Drawing& drawing, int barId, BarStep step)
{
    // This test has to come first: past it, Other would be taken for a page step forth and would
    // deform the outline.
    if (step == BarStep::Other)
        return false;
    const bool page = !IsLine(step);
    const std::int32_t shift = page ? PageShift : LineShift;
    // Back is up on the vertical bars and left on the horizontal ones; up
    // enlarges and moves up, left shrinks and moves left.
    Deformation d;
    // PageBack on the vertical move bar gives dy = +PageShift, since y grows upwards; LineForth on
    // the zoom bar gives enlarge = true with page = false, so LineFactor is used.
    switch (barId) {
    // The braces fill kind, axes, enlarge and page in the order Deformation declares them, so
    // reordering its fields would silently change these three rows.
    case DeformVerticalStretchBar: d = {DeformationKind::Scale, ScaleAxes::Y, IsBack(step), page}; break;
    case DeformHorizontalStretchBar: d = {DeformationKind::Scale, ScaleAxes::X, !IsBack(step), page}; break;
    case DeformZoomBar: d = {DeformationKind::Scale, ScaleAxes::Both, !IsBack(step), page}; break;
    case DeformVerticalMoveBar:
        d.kind = DeformationKind::Move;
        d.dy = IsBack(step) ? shift : -shift;
        break;
    case DeformHorizontalMoveBar:
        d.kind = DeformationKind::Move;
        d.dx = IsBack(step) ? -shift : shift;
        break;
    default: return false;
    }
    ApplyToDrawing(drawing, d);
    return true;
}

// Besides naming the field to read, the answer tells DeformationOfButton whether a button takes an
// angle at all. A new button with an angle must be added here, or its degrees stay 0.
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

namespace {

// Shared by ApplyDeformationButton and DeformationsEdit::Click, so a button means the same in
// both; they differ only in whether the mirror journals.
std::optional<Deformation> DeformationOfButton(int buttonId, std::string_view angleText)
{
    Deformation d;
    switch (buttonId) {
    case DeformMirrorButton: d.kind = DeformationKind::Mirror; break;
    case DeformProjectVerticalButton: d.kind = DeformationKind::ProjectY; break;
    case DeformProjectHorizontalButton: d.kind = DeformationKind::ProjectX; break;
    case DeformRecentreButton: d.kind = DeformationKind::Recentre; break;
    case DeformReverseButton: d.kind = DeformationKind::Reverse; break;
    case DeformRotateButton: d.kind = DeformationKind::Rotate; break;
    case DeformChordButton: d.kind = DeformationKind::ChordOnAxis; break;
    default: return std::nullopt;
    }
    // Text that does not read as an integer is no refusal: "-30" gives -30 degrees, while "12a" or
    // an empty field gives 0 and the deformation still runs.
    if (AngleFieldOfButton(buttonId) != NoControlId)
        d.degrees = ReadDialogInteger(angleText);
    return d;
}

} // namespace

bool ApplyDeformationButton(Document& doc, const Messenger& messenger, int buttonId, std::string_view angleText)
{
    const std::optional<Deformation> d = DeformationOfButton(buttonId, angleText);
    if (!d)
        return false;
    ApplyDeformation(doc, messenger, *d);
    return true;
}

// The document and the flag are held by reference and must outlive the session. The opening
// outline is held by value, since Confirm compares with it and Cancel restores it after the live
// drawing has changed.
DeformationsEdit::DeformationsEdit(Document& doc, bool& unsavedChanges)
    : m_doc(doc), m_unsavedChanges(unsavedChanges), m_atOpening(doc.drawing)
{
}

bool DeformationsEdit::Step(int barId, BarStep step)
{
    return ApplyDeformationStep(m_doc.drawing, barId, step);
}

bool DeformationsEdit::Click(int buttonId, std::string_view angleText)
{
    const std::optional<Deformation> d = DeformationOfButton(buttonId, angleText);
    if (!d)
        return false;
    // Goes through Apply and not ApplyDeformation, which would record a snapshot for the mirror in
    // the middle of the session.
    Apply(*d);
    return true;
}

void DeformationsEdit::Apply(const Deformation& deformation)
{
    ApplyToDrawing(m_doc.drawing, deformation);
}

void DeformationsEdit::Confirm(const Messenger& messenger)
{
    // Only the end result counts: ten steps make one snapshot, and steps that bring the outline
    // back to its opening state make none. The unsaved mark is set in either case.
    if (!SameOutline(m_doc.drawing, m_atOpening))
        RecordSnapshot(m_doc, messenger);
    m_unsavedChanges = true;
}

void DeformationsEdit::Cancel()
{
    // Nothing was journalled during the session, so putting the outline back is enough; the
    // journal and the unsaved mark stay as they were.
    m_doc.drawing = m_atOpening;
}

} // namespace tv

// Binding of the Deformations dialog's controls to the deformation steps.
#include "desktop/dialogs/DeformationsDialog.h"

#include "desktop/dialogs/StepBar.h"
#include "text/Messages.h"

#include <QLineEdit>
#include <QPushButton>

namespace tv {

// Turns bar steps and button clicks into calls on m_edit, which is bound to the document, and
// repaints the main window when a call returns true. The outline is thus seen changing while the
// dialog is still open. OK and Cancel settle the edit through m_edit before they close the dialog.
DeformationsDialog::DeformationsDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                                       bool& unsavedChanges)
    : TemplateDialog(*FindDialogTemplate(DeformationsTemplate), owner.window), m_owner(owner),
      m_messenger(messenger), m_edit(doc, unsavedChanges)
{
    ApplyLanguage(messenger.language);
    for (const int id : {DeformZoomBar, DeformVerticalStretchBar, DeformHorizontalStretchBar, DeformHorizontalMoveBar,
                         DeformVerticalMoveBar}) {
        StepBar* bar = Bar(id);
        // The handler receives a step and no position, so the thumb just starts midway, with 50 on
        // either side.
        bar->SetRangeAndThumb(0, 100, 50);
        connect(bar, &StepBar::Stepped, this, [this, id](BarStep step) { Step(id, step); });
    }
    for (const int id : {DeformMirrorButton, DeformProjectVerticalButton, DeformProjectHorizontalButton,
                         DeformRecentreButton, DeformReverseButton, DeformRotateButton, DeformChordButton})
        OnClicked(id, [this, id] { Click(id); });
    OnClicked(DeformOkButton, [this] {
        m_edit.Confirm(m_messenger);
        done(1);
    });
    OnClicked(DeformCancelButton, [this] {
        m_edit.Cancel();
        done(0);
    });
    // Escape takes the Cancel button's path, so m_edit.Cancel runs then too.
    SetEscapeButton(DeformCancelButton);
    PlaceFromOwnerClient(owner.client);
}

void DeformationsDialog::Step(int barId, BarStep step)
{
    if (m_edit.Step(barId, step))
        m_owner.Repaint();
}

void DeformationsDialog::Click(int buttonId)
{
    const int field = AngleFieldOfButton(buttonId);
    // A button without an angle field passes an empty string; the others pass the text as typed,
    // leaving its reading to m_edit.Click.
    const std::string angle = field == NoControlId ? std::string() : ControlText(field).toStdString();
    if (m_edit.Click(buttonId, angle))
        m_owner.Repaint();
}

int RunDeformationsDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger, bool& unsavedChanges)
{
    DeformationsDialog dialog(owner, doc, messenger, unsavedChanges);
    return dialog.exec();
}

} // namespace tv

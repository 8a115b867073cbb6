// Mark size, colours and step values, written to the settings as they change.
#include "desktop/dialogs/GraphicsParametersDialog.h"

#include "desktop/Colours.h"
#include "desktop/dialogs/StepBar.h"
#include "session/GraphicsParameters.h"
#include "settings/SettingsStore.h"
#include "text/UserInterface.h"

#include <QPainter>

#include <cmath>

namespace tv {

// Shows and changes the mark size, three colours and the step values with no OK step: a handler
// writes a new value to the store as soon as it has one. The constructor loads the stored values
// into the controls and the shared FrameSettings, then connects bars and buttons. Size and colours
// live in m_marks, while the step values are read back from the store at each step. A change of
// size or colour also turns on the preview, which paintEvent draws from m_marks.
GraphicsParametersDialog::GraphicsParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui,
                                                   int language, FrameSettings& marks,
                                                   std::array<std::uint32_t, 16>& customColours)
    : TemplateDialog(*FindDialogTemplate(GraphicsParametersTemplate), owner.window), m_owner(owner), m_store(store),
      m_ui(ui), m_language(language), m_marks(marks), m_customColours(customColours)
{
    ApplyLanguage(language);
    m_marks.Taille_Croix = ReadSettingTextAsNumber(store, SettingTailleCroix);
    SetControlText(GraphicsMarkSizeField, QString::number(m_marks.Taille_Croix));
    StepBar* sizeBar = Bar(GraphicsMarkSizeBar);
    sizeBar->SetRangeAndThumb(1, 20, m_marks.Taille_Croix);
    connect(sizeBar, &StepBar::Stepped, this, &GraphicsParametersDialog::StepMarkSizeBar);

    for (const StepValue& value : StepValues()) {
        const std::int32_t number = ReadSettingTextAsNumber(store, value.key, value.defaultValue);
        ShowValue(value, number);
        StepBar* bar = Bar(value.barId);
        // The range has to come before the thumb, because Qt bounds a position to the current
        // range: with a scroll bar's initial 0 to 99, a thumb of 150 set first would end at 99.
        bar->setRange(value.rangeMin, value.rangeMax);
        bar->SetThumb(number);
        // The handler keeps a reference to the table entry, so the entries of StepValues() must
        // outlive the dialog.
        connect(bar, &StepBar::Stepped, this, [this, &value](BarStep step) { StepValueBar(value, step); });
    }
    // Colours are read as signed numbers and cast to unsigned; ChooseColour casts back the same
    // way when it writes, so the 32 bits survive the round trip.
    m_marks.Couleur_Croix_Fin = static_cast<std::uint32_t>(ReadSettingTextAsNumber(store, SettingCouleurCroixFin));
    m_marks.Couleur_Croix_Point = static_cast<std::uint32_t>(ReadSettingTextAsNumber(store, SettingCouleurCroixPoint));
    m_marks.Couleur_Trait = static_cast<std::uint32_t>(ReadSettingTextAsNumber(store, SettingCouleurTrait));

    // Each button hands over the m_marks field itself by reference, paired with the key it is
    // saved under.
    OnClicked(GraphicsEndColourButton, [this] { ChooseColour(m_marks.Couleur_Croix_Fin, "Couleur_Croix_Fin"); });
    OnClicked(GraphicsPointColourButton, [this] { ChooseColour(m_marks.Couleur_Croix_Point, "Couleur_Croix_Point"); });
    OnClicked(GraphicsLineColourButton, [this] { ChooseColour(m_marks.Couleur_Trait, "Couleur_Trait"); });
    OnClicked(GraphicsPreviewButton, [this] { ShowPreview(); });
    OnClicked(GraphicsCloseButton, [this] { done(1); });
    // Escape takes the same way out as the close button. CloseRequested is not overridden here, so
    // the window's own close request leaves the dialog open.
    SetEscapeButton(GraphicsCloseButton);
    PlaceFromOwnerClient(owner.client);
}

void GraphicsParametersDialog::StepMarkSizeBar(BarStep step)
{
    // Every message of this bar, a drag included, shows and writes the size again.
    m_marks.Taille_Croix = StepMarkSize(m_marks.Taille_Croix, step);
    // StepBar puts its slider back to the last SetThumb position once this handler returns, so
    // without this call the thumb would return to the old size.
    Bar(GraphicsMarkSizeBar)->SetThumb(m_marks.Taille_Croix);
    SetControlText(GraphicsMarkSizeField, QString::number(m_marks.Taille_Croix));
    WriteSettingNumber(m_store, SettingTailleCroix.key, m_marks.Taille_Croix);
    m_owner.Repaint();
    ShowPreview();
}

void GraphicsParametersDialog::StepValueBar(const StepValue& value, BarStep step)
{
    // No copy in memory: the store holds the value between steps.
    const std::int32_t stored = ReadSettingTextAsNumber(m_store, value.key, value.defaultValue);
    const std::optional<std::int32_t> next = StepValueAfter(stored, step);
    // Without a next value the field and the store stay as they are, and StepBar puts the thumb
    // back where it was.
    if (!next)
        return;
    Bar(value.barId)->SetThumb(*next);
    ShowValue(value, *next);
    WriteSettingNumber(m_store, value.key, *next);
}

void GraphicsParametersDialog::ShowValue(const StepValue& value, std::int32_t number)
{
    SetControlText(value.fieldId, QString::fromStdString(ValueFieldText(ValuePrefix(m_language, value.large), number, value.unit)));
}

void GraphicsParametersDialog::ChooseColour(std::uint32_t& colour, const char* key)
{
    // The chooser gives back the initial colour when cancelled; it is written all the same.
    colour = m_ui.ChooseColour(colour, m_customColours);
    // The same bits are written as a signed number, the form the constructor reads.
    WriteSettingNumber(m_store, key, static_cast<std::int32_t>(colour));
    ShowPreview();
}

void GraphicsParametersDialog::ShowPreview()
{
    m_previewShown = true;
    // update() only queues a paint event; the lines are drawn when paintEvent runs, from the
    // values m_marks holds then.
    update();
}

void GraphicsParametersDialog::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the preview lines lie on top of the dialog's
    // background. Child controls paint after the dialog and cover any line beneath them.
    TemplateDialog::paintEvent(event);
    if (!m_previewShown)
        return;
    QPainter painter(this);
    // The plan's coordinates are scaled by the dialog's unit ratios and rounded to whole pixels:
    // with a ratio of 1.5, an x of 15 becomes 22.5 and is drawn at 23.
    const double rx = Units().RatioX();
    const double ry = Units().RatioY();
    for (const PreviewLine& line : PreviewPlan(m_marks.Taille_Croix)) {
        QColor colour = Qt::white;
        switch (line.pen) {
        case PreviewPen::White:
            break;
        case PreviewPen::EndMark:
            colour = ColourFromSetting(m_marks.Couleur_Croix_Fin);
            break;
        case PreviewPen::PointMark:
            colour = ColourFromSetting(m_marks.Couleur_Croix_Point);
            break;
        case PreviewPen::Line:
            colour = ColourFromSetting(m_marks.Couleur_Trait);
            break;
        }
        // One pixel wide and without its end pixel, as the lines of the main window.
        QPen pen(colour, 0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(std::round(line.x1 * rx), std::round(line.y1 * ry)),
                         QPointF(std::round(line.x2 * rx), std::round(line.y2 * ry)));
    }
}

int RunGraphicsParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui, int language,
                                FrameSettings& marks, std::array<std::uint32_t, 16>& customColours)
{
    // The dialog keeps references to store, ui, marks and customColours; they need to live only
    // until exec() returns.
    GraphicsParametersDialog dialog(owner, store, ui, language, marks, customColours);
    return dialog.exec();
}

} // namespace tv

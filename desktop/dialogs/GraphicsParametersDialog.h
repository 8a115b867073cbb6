// The graphics parameters dialog: mark size and colours with their preview,
// and the four zoom and displacement values, each written when it changes.
#pragma once

#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"
#include "paint/FramePlan.h"

#include <array>
#include <cstdint>

namespace tv {

class SettingsStore;
class UserInterface;
struct StepValue;

class GraphicsParametersDialog : public TemplateDialog {
    Q_OBJECT
public:
    // marks: the mark size and colours shared with painting; customColours:
    // the colour chooser's 16 colours for the run.
    GraphicsParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui, int language,
                             FrameSettings& marks, std::array<std::uint32_t, 16>& customColours);

    bool PreviewShown() const { return m_previewShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void StepMarkSizeBar(BarStep step);
    void StepValueBar(const StepValue& value, BarStep step);
    void ShowValue(const StepValue& value, std::int32_t number);
    void ChooseColour(std::uint32_t& colour, const char* key);
    void ShowPreview();

    DialogOwner m_owner;
    SettingsStore& m_store;
    UserInterface& m_ui;
    int m_language;
    FrameSettings& m_marks;
    std::array<std::uint32_t, 16>& m_customColours;
    // Once drawn, the preview stays: every repaint of the dialog draws it again.
    bool m_previewShown = false;
};

// Runs the dialog modally until its close button; returns 1.
int RunGraphicsParametersDialog(const DialogOwner& owner, SettingsStore& store, UserInterface& ui, int language,
                                FrameSettings& marks, std::array<std::uint32_t, 16>& customColours);

} // namespace tv

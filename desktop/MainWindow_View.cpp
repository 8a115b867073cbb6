// The view commands: zoom and grid with their check marks, the scroll bars,
// the wheel, and the two bars and the tips item that the menu toggles.
#include "desktop/MainWindow.h"

#include "session/CommandIds.h"
#include "session/ViewCommands.h"
#include "session/WindowSetUp.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <array>
#include <QScrollBar>
#include <QSignalBlocker>

namespace tv {

void MainWindow::RunViewCommand(int id)
{
    const bool zoom = IsZoomCommand(id);
    if (zoom)
        RunZoomCommand(m_state, id);
    else
        ApplyGridCommand(m_state.choices, id);
    if (zoom) {
        MarkZoomChoice(false); // the toolbar presses its own buttons
    } else {
        constexpr std::array<int, 4> gridItems{CmdGridNone, CmdGrid20, CmdGrid50, CmdGrid100};
        for (const int item : gridItems)
            if (QAction* action = MenuAction(item))
                action->setChecked(item == m_state.choices.gridChoice);
    }
    Repaint();
}

void MainWindow::MarkZoomChoice(bool toolbarToo)
{
    const int chosen = m_state.choices.zoomChoice;
    for (const int item : ZoomCommands()) {
        if (QAction* action = MenuAction(item))
            action->setChecked(item == chosen);
        if (QAction* button = toolbarToo ? ToolbarAction(item) : nullptr; button && item == chosen)
            button->setChecked(true); // the group releases the others
    }
}

void MainWindow::FitPictureInView()
{
    // A zoom chosen by the window rather than by a button: both show it.
    if (FitImageInView(m_state))
        MarkZoomChoice(true);
}

void MainWindow::FitOutlineInView()
{
    if (!tv::FitOutlineInView(m_state))
        return;
    MarkZoomChoice(true);
    RefreshScrollRanges(m_state);
    ApplyScrollRanges();
}

void MainWindow::WheelTurned(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        const int delta = angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
        const int notches = WheelNotches(m_wheelRemainder[0], delta); // away from the user: larger
        if (notches == 0)
            return;
        const int id = ZoomCommandStepped(m_state.choices.zoomChoice, notches);
        if (id == m_state.choices.zoomChoice)
            return;
        ZoomAroundPoint(m_state.doc.view, m_state.choices, id, at.x(), at.y());
        MarkZoomChoice(true);
        Repaint();
        return;
    }
    // A horizontal wheel, or Shift with the vertical one, scrolls sideways.
    if (angleDelta.x() != 0)
        ScrollByWheel(true, angleDelta.x());
    else
        ScrollByWheel((modifiers & Qt::ShiftModifier) != 0, angleDelta.y());
    UpdateStatus(at); // the drawing moved under the pointer
}

void MainWindow::ScrollByWheel(bool horizontal, int angleDelta)
{
    // A turn away from the user (positive) moves towards the top or the left.
    const int notches = WheelNotches(m_wheelRemainder[horizontal ? 2 : 1], -angleDelta);
    if (notches == 0)
        return;
    QScrollBar* bar = horizontal ? m_hbar : m_vbar;
    std::int32_t& position = horizontal ? m_state.choices.hScrollPos : m_state.choices.vScrollPos;
    std::int32_t& origin = horizontal ? m_state.doc.view.originX : m_state.doc.view.originY;
    const ScrollReaction r =
        ReactToWheel(notches, m_state.doc.view.zoom, bar->minimum(), bar->maximum(), bar->value(), position, origin);
    {
        const QSignalBlocker block(bar);
        if (r.setThumb)
            bar->setValue(r.thumb);
    }
    if (r.repaint)
        Repaint();
}

void MainWindow::ToggleBar(int id, QWidget* bar)
{
    QAction* item = MenuAction(id);
    if (!item || !bar)
        return;
    // The check mark is the state; nothing is laid out again, as the bars
    // lie over the client area.
    const bool wasChecked = item->isChecked();
    item->setChecked(false);
    if (wasChecked) {
        bar->hide();
    } else {
        item->setChecked(true);
        bar->show();
    }
}

void MainWindow::ToggleTipsSetting()
{
    QAction* item = MenuAction(CmdToggleTips);
    const TipsToggle toggle = ToggleTips(item->isChecked());
    item->setChecked(toggle.checked);
    WriteSettingNumber(m_store, SettingTips.key, toggle.tipsValue);
}

void MainWindow::ApplyScrollRanges()
{
    const auto apply = [](QScrollBar* bar, const ScrollBarRange& r) {
        const QSignalBlocker block(bar);
        bar->setRange(r.min, r.max);
        bar->setPageStep(std::max((r.max - r.min) / 10, 1));
        bar->setValue(r.thumb); // the bar clamps it, as the thumb of the platform does
    };
    apply(m_hbar, m_state.scrollRanges.horizontal);
    apply(m_vbar, m_state.scrollRanges.vertical);
}

void MainWindow::ReactToBar(QScrollBar* bar, bool horizontal, int action)
{
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = ScrollLineBack; break;
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollLineForth; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollPageBack; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollPageForth; break;
    case QAbstractSlider::SliderMove: return; // dragging the thumb: only its release counts
    default: break;
    }
    std::int32_t& position = horizontal ? m_state.choices.hScrollPos : m_state.choices.vScrollPos;
    std::int32_t& origin = horizontal ? m_state.doc.view.originX : m_state.doc.view.originY;
    // Qt has not moved the value yet: it is the thumb the bar shows.
    const ScrollReaction r = ReactToScroll(code, 0, bar->minimum(), bar->maximum(), bar->value(), position, origin);
    // The bar's own step is replaced by the reaction's thumb.
    bar->setSliderPosition(r.setThumb ? std::clamp(r.thumb, bar->minimum(), bar->maximum()) : bar->value());
    if (r.repaint)
        Repaint();
}

void MainWindow::ReactToThumbRelease(QScrollBar* bar, bool horizontal)
{
    std::int32_t& position = horizontal ? m_state.choices.hScrollPos : m_state.choices.vScrollPos;
    std::int32_t& origin = horizontal ? m_state.doc.view.originX : m_state.doc.view.originY;
    // The bar has already moved to the release position, so the thumb the
    // reaction compares with is the stored position, the value before the
    // drag. The position is signed: the vertical range starts below zero
    // whenever the outline has points under the chord line.
    const std::int32_t released = bar->sliderPosition();
    const ScrollReaction r = ReactToScroll(ScrollThumbPosition, released, bar->minimum(), bar->maximum(), position,
                                           position, origin);
    {
        const QSignalBlocker block(bar);
        if (r.setThumb)
            bar->setValue(r.thumb);
    }
    if (r.repaint)
        Repaint();
}

} // namespace tv

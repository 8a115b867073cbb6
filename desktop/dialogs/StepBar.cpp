// Step reporting of the dialogs' scroll bars.
#include "desktop/dialogs/StepBar.h"

#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace tv {

StepBar::StepBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // Without tracking a drag moves only the drawn thumb; the release then
    // comes as one SliderMove action, which is put back.
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, &StepBar::OnAction);
}

void StepBar::SetRangeAndThumb(int minimum, int maximum, int thumb)
{
    setRange(minimum, maximum);
    SetThumb(thumb);
}

void StepBar::SetThumb(int thumb)
{
    m_thumb = thumb;
    setSliderPosition(thumb);
    setValue(thumb);
}

void StepBar::OnAction(int action)
{
    BarStep step = BarStep::Other;
    switch (action) {
    case SliderSingleStepSub:
        step = BarStep::LineBack;
        break;
    case SliderSingleStepAdd:
        step = BarStep::LineForth;
        break;
    case SliderPageStepSub:
        step = BarStep::PageBack;
        break;
    case SliderPageStepAdd:
        step = BarStep::PageForth;
        break;
    default:
        break;
    }
    emit Stepped(step);
    // The action applies the slider position once this returns.
    setSliderPosition(m_thumb);
}

QRect StepBar::PartRect(QStyle::SubControl part) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

void StepBar::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace tv

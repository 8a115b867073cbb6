// A scroll bar that serves as a pair of step buttons: it reports each step
// and keeps its thumb where its owner puts it.
#pragma once

#include "session/DialogSteps.h"

#include <QScrollBar>
#include <QStyle>

namespace tv {

// Arrows report line steps and clicks in the trough page steps; a dragged
// thumb follows the pointer and reports Other when it is let go, and the
// thumb then goes back to the position set with SetThumb (also set again
// after every step, so the owner can move it from its handler).
class StepBar : public QScrollBar {
    Q_OBJECT
public:
    StepBar(Qt::Orientation orientation, QWidget* parent);

    void SetRangeAndThumb(int minimum, int maximum, int thumb);
    void SetThumb(int thumb);
    int Thumb() const { return m_thumb; }
    // Where a part (an arrow, a side of the trough, the thumb) is drawn.
    QRect PartRect(QStyle::SubControl part) const;

signals:
    void Stepped(tv::BarStep step);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnAction(int action);

    int m_thumb = 0;
};

} // namespace tv

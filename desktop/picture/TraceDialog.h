// The trace dialog: the number of points and their spacing, each change previewed at once behind it.
#pragma once

#include "picture/trace/OutlineTracer.h"

#include <QDialog>

#include <functional>

class QLabel;
class QRadioButton;
class QSpinBox;

namespace tv {

class TraceDialog : public QDialog {
public:
    // changed is called with the request once the dialog runs and after
    // every change, once the events
    // queued are handled, and never while an earlier call is still running
    // (a change made meanwhile is sent when it returns), so the owner traces
    // and shows the points behind the dialog.
    TraceDialog(QWidget* parent, int language, std::function<void(const TraceRequest&)> changed);

    TraceRequest Request() const;
    // The line under the fields: why the preview shows no points, or empty.
    void ShowProblem(const QString& text);

    QSpinBox* PointsField() const { return m_points; }
    QRadioButton* CosineButton() const { return m_cosine; }
    QRadioButton* EvenButton() const { return m_even; }
    QLabel* ProblemLine() const { return m_problem; }

private:
    void Changed();

    std::function<void(const TraceRequest&)> m_changed;
    bool m_pending = false;
    bool m_running = false;
    bool m_again = false;
    QSpinBox* m_points = nullptr;
    QRadioButton* m_cosine = nullptr;
    QRadioButton* m_even = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace tv

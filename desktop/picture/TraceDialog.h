// The trace dialog: the number of points, their spacing and the cut's threshold, each change previewed behind it.
#pragma once

#include "picture/trace/OutlineTracer.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace tv {

class ThresholdControl;

class TraceDialog : public QDialog {
public:
    // What the dialog tells its owner, which does the work and closes it
    // with Finish. changed comes once the dialog runs and after every change
    // of the fields or the pick, once the events queued are handled (so a
    // number typed then Enter gives one call, before accepted); accepted is
    // OK or Enter, rejected Cancel, Escape or the close box.
    struct Handlers {
        std::function<void()> changed;
        std::function<void()> accepted;
        std::function<void()> rejected;
    };
    TraceDialog(QWidget* parent, int language, int threshold, Handlers handlers);

    // The count, the spacing and the point picked.
    TraceRequest Request() const;
    int Threshold() const;
    // The rib the user clicked on the page (picture pixels).
    void SetPick(PicturePoint pick);
    bool HasPick() const { return m_pick.has_value(); }
    // The line under the fields: why the preview shows no points, or empty.
    void ShowProblem(const QString& text);
    // While the curve is searched for: how far it has gone (0 to 1).
    void ShowSearching(bool searching, double done = 0.0);
    // Closes the dialog; the handlers are not called.
    void Finish(bool accepted);

    QSpinBox* PointsField() const { return m_points; }
    QRadioButton* CosineButton() const { return m_cosine; }
    QRadioButton* EvenButton() const { return m_even; }
    QSlider* ThresholdSlider() const;
    QSpinBox* ThresholdField() const;
    QLabel* ProblemLine() const { return m_problem; }
    QProgressBar* SearchBar() const { return m_search; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void accept() override;
    void reject() override;

private:
    void Changed();

    Handlers m_handlers;
    bool m_pending = false;
    std::optional<PicturePoint> m_pick;
    QSpinBox* m_points = nullptr;
    QRadioButton* m_cosine = nullptr;
    QRadioButton* m_even = nullptr;
    ThresholdControl* m_threshold = nullptr;
    QLabel* m_problem = nullptr;
    QProgressBar* m_search = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace tv

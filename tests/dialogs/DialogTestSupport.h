// Driving modal dialogs from tests: actions scheduled before the dialog
// opens, a scripted user interface, and clicks on the parts of step bars.
#pragma once

#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/StepBar.h"
#include "desktop/dialogs/TemplateDialog.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace tv {
inline void PrintTo(const DrawingPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
} // namespace tv

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace tv::test {

// The parent of the actions still waiting for their dialog; the test main
// drops them at the end of each test, so none leaks into the next.
inline QObject& PendingModalActions()
{
    static QObject* pending = new QObject(qApp);
    return *pending;
}

// Runs action once on the next modal dialog to open, after it is shown and
// active. The action must close the dialog (or let a later action do it).
inline void OnNextModal(std::function<void(TemplateDialog&)> action)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer(&PendingModalActions());
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, before, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        auto* dialog = qobject_cast<TemplateDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The offscreen platform activates a window once its show has been
        // processed; focus and focus-out events need that.
        dialog->activateWindow();
        (void)QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); });
        action(*dialog);
    });
    timer->start();
}

// A click on one part of a step bar: an arrow, or the trough on one side.
inline void ClickBar(StepBar* bar, QStyle::SubControl part)
{
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->PartRect(part).center());
}

// Drags the thumb of a bar by offset pixels and lets it go.
inline void DragThumb(StepBar* bar, QPoint offset)
{
    const QPoint start = bar->PartRect(QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + offset), bar->mapToGlobal(QPointF(start + offset)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start + offset);
}

inline void Click(TemplateDialog& dialog, int id)
{
    QWidget* control = dialog.Control(id);
    ASSERT_NE(control, nullptr) << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

// Replaces the text of a field as typed from the keyboard.
inline void Type(TemplateDialog& dialog, int id, const QString& text)
{
    QWidget* field = dialog.Control(id);
    ASSERT_NE(field, nullptr) << id;
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A recording user interface that also scripts the colour chooser and the
// folder browser: each answer is used once, nullopt meaning Cancel.
class ScriptedUi : public RecordingUi {
public:
    std::uint32_t ChooseColour(std::uint32_t initial, std::array<std::uint32_t, 16>& customColours) override
    {
        colourInitials.push_back(initial);
        customTables.push_back(customColours);
        std::optional<std::uint32_t> answer;
        if (!colourAnswers.empty()) {
            answer = colourAnswers.front();
            colourAnswers.pop_front();
        }
        return answer.value_or(initial);
    }
    std::optional<std::string> BrowseForFolder() override
    {
        ++folderRequests;
        std::optional<std::string> answer;
        if (!folderAnswers.empty()) {
            answer = folderAnswers.front();
            folderAnswers.pop_front();
        }
        return answer;
    }

    std::deque<std::optional<std::uint32_t>> colourAnswers;
    std::vector<std::uint32_t> colourInitials;
    std::vector<std::array<std::uint32_t, 16>> customTables;
    std::deque<std::optional<std::string>> folderAnswers;
    int folderRequests = 0;
};

// An owner window of 800 x 600 with a repaint counter.
struct OwnerWindow {
    OwnerWindow()
    {
        window.setGeometry(100, 80, 800, 600);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    DialogOwner Owner() { return {&window, &window, [this] { ++repaints; }}; }

    QWidget window;
    int repaints = 0;
};

} // namespace tv::test

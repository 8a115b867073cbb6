// Driving a modal dialog from the event loop of the call that blocks on it.
#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tv::test {

// Runs step on the modal widget that opens next, from the event loop of the
// blocking call.
inline void WhenModalOpens(std::function<void(QWidget*)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            WhenModalOpens(step); // not open yet
            return;
        }
        step(modal);
    });
}

// Spins the event loop until done() or about five seconds have passed, and
// gives done(): the QTRY_ macros return silently when they fail outside a
// QTest run, so a gtest must check the result itself.
inline bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

} // namespace tv::test

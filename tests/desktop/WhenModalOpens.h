// Driving a modal dialog from the event loop of the call that blocks on it.
#pragma once

#include <QApplication>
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

} // namespace tv::test

// What a dialog needs of the window that opens it.
#pragma once

#include <QWidget>

#include <functional>

namespace tv {

struct DialogOwner {
    QWidget* window = nullptr; // the dialog's owner: parent, and the outer rectangle it is placed by
    QWidget* client = nullptr; // the owner's client area, from which template positions count
    std::function<void()> repaint; // repaints the main window's whole client area

    void Repaint() const
    {
        if (repaint)
            repaint();
    }
};

} // namespace tv

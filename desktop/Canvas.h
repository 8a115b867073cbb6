// The client area of the main window: draws what the window plans and hands
// every mouse and key event on. It decides nothing.
#pragma once

#include <QWidget>

namespace tv {

// What the canvas forwards its events to (the main window).
class CanvasHandler {
public:
    virtual ~CanvasHandler() = default;
    virtual void PaintClient(QPainter& painter) = 0;
    virtual void ClientResized(QSize size) = 0;
    virtual void LeftPressed(QPoint at, Qt::KeyboardModifiers modifiers) = 0;
    virtual void LeftReleased(QPoint at, Qt::KeyboardModifiers modifiers) = 0;
    virtual void RightPressed(QPoint at) = 0;
    virtual void PointerMoved(QPoint at) = 0;
    virtual void KeyPressed(QKeyEvent* event) = 0;
    virtual void WheelTurned(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers) = 0;
};

class Canvas : public QWidget {
public:
    Canvas(CanvasHandler& handler, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab is a key like any other here

private:
    CanvasHandler& m_handler;
};

} // namespace tv

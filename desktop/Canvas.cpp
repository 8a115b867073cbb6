// The canvas: painting and input forwarding.
#include "desktop/Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tv {

Canvas::Canvas(CanvasHandler& handler, QWidget* parent) : QWidget(parent), m_handler(handler)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // every paint fills the whole area itself
    setMouseTracking(true);                // the status bar follows every move
    setFocusPolicy(Qt::StrongFocus);
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_handler.PaintClient(painter);
}

void Canvas::resizeEvent(QResizeEvent*)
{
    m_handler.ClientResized(size());
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_handler.LeftPressed(at, event->modifiers());
    else if (event->button() == Qt::RightButton)
        m_handler.RightPressed(at);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Qt grabs the mouse on a press; a release outside the client area is
    // not one the window sees.
    if (event->button() == Qt::LeftButton && rect().contains(at))
        m_handler.LeftReleased(at, event->modifiers());
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    m_handler.PointerMoved(event->position().toPoint());
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    m_handler.KeyPressed(event);
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    m_handler.WheelTurned(event->position().toPoint(), event->angleDelta(), event->modifiers());
    event->accept();
}

} // namespace tv

// The page found in a photo: its four corners shown over the photo, dragged where they belong, and a check box that
// keeps the photo as it was taken.
#pragma once

#include "picture/GreyImage.h"
#include "picture/PageStraighten.h"

#include <QDialog>
#include <QImage>

#include <optional>

class QCheckBox;

namespace tv {

class PageCornersView;

class PageCornersDialog : public QDialog {
public:
    // found: the corners FindPage gave, in the photo's pixels.
    PageCornersDialog(QWidget* parent, int language, const GreyImage& photo, const PageQuad& found);

    // The corners to straighten at, as the user left them; nullopt when the
    // check box is off or they make no quadrilateral.
    std::optional<PageQuad> Corners() const;

    QCheckBox* StraightenBox() const { return m_straighten; }
    PageCornersView* View() const { return m_view; }

private:
    QCheckBox* m_straighten = nullptr;
    PageCornersView* m_view = nullptr;
};

// The photo, shrunk to fit, with the quadrilateral over it; a press near a
// corner grabs it, the drag moves it, and a press elsewhere brings the
// nearest corner there (for a corner hidden outside the page's edge).
class PageCornersView : public QWidget {
public:
    PageCornersView(QWidget* parent, const GreyImage& photo, const PageQuad& quad);

    const PageQuad& Quad() const { return m_quad; }
    // Where a photo point is shown, and back.
    QPointF ToView(PicturePoint p) const;
    PicturePoint ToPhoto(QPointF p) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_preview;
    double m_scale = 1.0; // view pixels per photo pixel
    PageQuad m_quad;
    int m_grabbed = -1;
};

} // namespace tv

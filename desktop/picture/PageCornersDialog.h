// The page of a photo: its four corners shown over the photo, placed by clicks where no page was found, dragged where
// they belong, and a check box that keeps the photo as it was taken.
#pragma once

#include "picture/GreyImage.h"
#include "picture/PageStraighten.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tv {

class PageCornersView;

class PageCornersDialog : public QDialog {
public:
    // found: the corners FindPage gave, in the photo's pixels; without them
    // the user clicks the four corners in turn.
    PageCornersDialog(QWidget* parent, int language, const GreyImage& photo, const std::optional<PageQuad>& found);

    // The corners to straighten at, as the user left them; nullopt when the
    // check box is off or they make no quadrilateral.
    std::optional<PageQuad> Corners() const;
    // The paper chosen in the list; nullopt: as the corners show it.
    std::optional<PaperShape> Paper() const;
    QComboBox* PaperList() const { return m_paper; }

    QCheckBox* StraightenBox() const { return m_straighten; }
    PageCornersView* View() const { return m_view; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* PlaceAgainButton() const { return m_again; }
    QLabel* StateLine() const { return m_state; }

private:
    // The line under the photo (the next corner to click, or the paper the
    // corners make) and OK, which waits for four corners.
    void Follow();

    int m_language;
    QCheckBox* m_straighten = nullptr;
    PageCornersView* m_view = nullptr;
    QLabel* m_state = nullptr;
    QComboBox* m_paper = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_again = nullptr;
};

// The photo, shrunk to fit, inside a margin where a corner cut off by the
// frame may be placed, with the corners over it. While fewer than four are
// placed a press places the next one (then dragged); with four, a press
// near a corner grabs it, the drag moves it, and a press elsewhere brings
// the nearest corner there.
class PageCornersView : public QWidget {
public:
    PageCornersView(QWidget* parent, const GreyImage& photo, const std::optional<PageQuad>& quad);

    // The corners placed, in the order placed (found: all four, as seen).
    const std::vector<PicturePoint>& Placed() const { return m_corners; }
    void PlaceAgain();
    // Called after every change of the corners.
    void OnChanged(std::function<void()> changed) { m_changed = std::move(changed); }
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
    int m_margin = 0;     // view pixels round the photo
    std::vector<PicturePoint> m_corners;
    int m_grabbed = -1;
    std::function<void()> m_changed;
};

} // namespace tv

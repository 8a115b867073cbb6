// The four-part status bar laid over the bottom of the canvas.
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>

namespace tv {

class StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent);
    // Right edges of parts 0, 1 and 2; part 3 runs to the right edge.
    void SetPartEdges(const std::array<int, 3>& edges);
    void SetPartText(int part, const QString& text);
    QString PartText(int part) const;
    QRect PartGeometry(int part) const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Place();
    std::array<QLabel*, 4> m_parts{};
    std::array<int, 3> m_edges{};
};

} // namespace tv

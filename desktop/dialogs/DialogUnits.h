// Dialog units to pixels: the one conversion every dialog template goes
// through, from the base units of the dialog's font.
#pragma once

#include "text/DialogTemplates.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tv {

// A horizontal dialog unit is a quarter of the font's average character
// width, a vertical one an eighth of its height; both round to the nearest
// pixel, as the platform's MulDiv does.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY);

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int units) const;
    int Y(int units) const;
    QPoint Point(int x, int y) const { return {X(x), Y(y)}; }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }
    QRect Rect(int x, int y, int width, int height) const { return {Point(x, y), Size(width, height)}; }

    // Ratios to the base units of the font the fixed-pixel drawings were made
    // for (6 x 13, an 8-point sans serif at 96 dpi), so they keep their place
    // among the controls.
    double RatioX() const { return m_baseX / 6.0; }
    double RatioY() const { return m_baseY / 13.0; }

private:
    int m_baseX;
    int m_baseY;
};

// The platform's MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);

// The font a template names: the sans serif dialog font, or the system's
// fixed-pitch font so that the list's columns line up, at its point size.
QFont DialogFontFor(const DialogTemplate& dialogTemplate);

} // namespace tv

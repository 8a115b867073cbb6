// The cut's threshold as a slider and a number field that show one value, for the picture and trace dialogs.
#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;

namespace tv {

class ThresholdControl : public QWidget {
public:
    // value: 0 to 255. Either part moves the other; the field's valueChanged
    // is the one to follow (a number typed is complete at Enter or on leaving).
    ThresholdControl(QWidget* parent, int value, int sliderWidth);

    int Value() const;
    QSlider* Slider() const { return m_slider; }
    QSpinBox* Field() const { return m_field; }

private:
    QSlider* m_slider = nullptr;
    QSpinBox* m_field = nullptr;
};

} // namespace tv

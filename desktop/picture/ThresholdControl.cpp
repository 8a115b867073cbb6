// The threshold's slider and number field, kept together.
#include "desktop/picture/ThresholdControl.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>

namespace tv {

ThresholdControl::ThresholdControl(QWidget* parent, int value, int sliderWidth) : QWidget(parent)
{
    m_slider = new QSlider(Qt::Horizontal, this);
    // The field below has the same range; if they differed, one would limit the other's value and
    // send it back changed.
    m_slider->setRange(0, 255);
    m_slider->setValue(value);
    m_slider->setMinimumWidth(sliderWidth);
    m_field = new QSpinBox(this);
    m_field->setRange(0, 255);
    m_field->setValue(value);
    // Typing 128 reports once, on Enter or on leaving the field, and not for 1 and 12 on the way.
    m_field->setKeyboardTracking(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    layout->addWidget(m_field);
    // The two connections do not loop: setting a value already held sends no signal.
    connect(m_slider, &QSlider::valueChanged, m_field, &QSpinBox::setValue);
    connect(m_field, qOverload<int>(&QSpinBox::valueChanged), m_slider, &QSlider::setValue);
}

int ThresholdControl::Value() const
{
    return m_field->value();
}

} // namespace tv

// The threshold dialog of the picture command: the cut's choices, each change previewed at once behind it.
#pragma once

#include "picture/PictureToBitmap.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QSlider;
class QSpinBox;

namespace tv {

class ThresholdControl;

class PictureThresholdDialog : public QDialog {
public:
    // autoThreshold starts the slider; changed is called with the choices
    // after every change (coalesced while a slider is dragged), so the owner
    // shows the cut behind the dialog.
    PictureThresholdDialog(QWidget* parent, int language, int autoThreshold,
                           std::function<void(const PictureChoices&)> changed);

    // The threshold is always given: the automatic one until the user moves it.
    PictureChoices Choices() const;

    QSlider* ThresholdSlider() const;
    QSpinBox* ThresholdField() const;
    QSpinBox* SpeckField() const { return m_specks; }
    QCheckBox* ThinBox() const { return m_thin; }
    QCheckBox* LargestBox() const { return m_largest; }

private:
    void Changed();

    int m_autoThreshold;
    std::function<void(const PictureChoices&)> m_changed;
    bool m_pending = false;
    ThresholdControl* m_threshold = nullptr;
    QSpinBox* m_specks = nullptr;
    QCheckBox* m_thin = nullptr;
    QCheckBox* m_largest = nullptr;
};

} // namespace tv

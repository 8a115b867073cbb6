// The threshold dialog: a slider and a number field kept together, the speck size, the two clean-ups.
#include "desktop/picture/PictureThresholdDialog.h"

#include "desktop/picture/ThresholdControl.h"
#include "text/PictureTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace tv {
namespace {

QString Text(int language, PictureText text)
{
    return QString::fromStdString(PictureTextFor(language, text));
}

} // namespace

// The signals are connected after the starting values are set, so building the dialog does not
// call changed; the first call follows the first change.
PictureThresholdDialog::PictureThresholdDialog(QWidget* parent, int language, int autoThreshold,
                                               std::function<void(const PictureChoices&)> changed)
    : QDialog(parent), m_autoThreshold(autoThreshold), m_changed(std::move(changed))
{
    setWindowTitle(Text(language, PictureText::DialogCaption));
    setModal(true);

    m_threshold = new ThresholdControl(this, autoThreshold, 260);
    auto* automatic = new QPushButton(Text(language, PictureText::Automatic), this);
    automatic->setAutoDefault(false);

    m_specks = new QSpinBox(this);
    // Zero is the start and the lowest value; there is no upper limit beyond that of int.
    m_specks->setRange(0, std::numeric_limits<int>::max());
    m_specks->setValue(0);
    m_thin = new QCheckBox(Text(language, PictureText::Thin), this);
    m_thin->setChecked(true);
    m_largest = new QCheckBox(Text(language, PictureText::KeepLargest), this);
    m_largest->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Text(language, PictureText::Ok), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(Text(language, PictureText::Cancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Text(language, PictureText::Threshold), this), 0, 0);
    grid->addWidget(m_threshold, 0, 1);
    grid->addWidget(automatic, 0, 2);
    auto* specks = new QHBoxLayout;
    specks->addWidget(new QLabel(Text(language, PictureText::SpecksBefore), this));
    specks->addWidget(m_specks);
    specks->addWidget(new QLabel(Text(language, PictureText::SpecksAfter), this));
    specks->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(specks);
    layout->addWidget(m_largest);
    layout->addWidget(m_thin);
    layout->addWidget(buttons);

    // The field alone is watched: a slider move reaches it through ThresholdControl, so both ways
    // of changing the threshold arrive here.
    connect(m_threshold->Field(), qOverload<int>(&QSpinBox::valueChanged), this, &PictureThresholdDialog::Changed);
    // Set through the field, so the slider and the preview follow as for a typed value. When the
    // threshold is already the automatic one, no signal is sent and nothing is cut again.
    connect(automatic, &QPushButton::clicked, this, [this] { m_threshold->Field()->setValue(m_autoThreshold); });
    connect(m_specks, qOverload<int>(&QSpinBox::valueChanged), this, &PictureThresholdDialog::Changed);
    connect(m_thin, &QCheckBox::toggled, this, &PictureThresholdDialog::Changed);
    connect(m_largest, &QCheckBox::toggled, this, &PictureThresholdDialog::Changed);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QSlider* PictureThresholdDialog::ThresholdSlider() const
{
    return m_threshold->Slider();
}

QSpinBox* PictureThresholdDialog::ThresholdField() const
{
    return m_threshold->Field();
}

// Reads the widgets at the moment of the call, so it also holds a change whose preview is still
// pending.
PictureChoices PictureThresholdDialog::Choices() const
{
    PictureChoices choices;
    choices.threshold = m_threshold->Value();
    choices.minSpeck = m_specks->value();
    choices.thin = m_thin->isChecked();
    choices.keepLargest = m_largest->isChecked();
    return choices;
}

void PictureThresholdDialog::Changed()
{
    // A dragged slider sends a value per pixel of travel; the cut of a large
    // page takes longer than that, so changes wait for the events queued.
    if (m_pending)
        return;
    // The first change queues one call and the following ones find it pending. The choices are
    // read only when it runs, so a drag from 120 to 125 handled in one go gives a single preview,
    // at 125.
    m_pending = true;
    // With this as its context, the queued call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the callback, so that a change made while the owner is cutting queues a
        // new call and is not lost.
        m_pending = false;
        if (m_changed)
            m_changed(Choices());
    });
}

} // namespace tv

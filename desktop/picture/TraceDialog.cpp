// The trace dialog: a number field, the two spacings, the threshold, and the search's progress.
#include "desktop/picture/TraceDialog.h"

#include "desktop/picture/ThresholdControl.h"
#include "text/PictureTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {
namespace {

QString Text(int language, TraceText text)
{
    return QString::fromStdString(TraceTextFor(language, text));
}

} // namespace

TraceDialog::TraceDialog(QWidget* parent, int language, int threshold, Handlers handlers)
    : QDialog(parent), m_handlers(std::move(handlers))
{
    setWindowTitle(Text(language, TraceText::DialogCaption));

    m_points = new QSpinBox(this);
    m_points->setRange(MinTracePoints, MaxTracePoints);
    m_points->setValue(DefaultTracePoints);
    m_points->setSingleStep(10);
    // A number typed digit by digit is previewed once, when it is complete.
    m_points->setKeyboardTracking(false);
    m_cosine = new QRadioButton(Text(language, TraceText::Cosine), this);
    m_even = new QRadioButton(Text(language, TraceText::Even), this);
    m_cosine->setChecked(true);

    m_threshold = new ThresholdControl(this, threshold, 200);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(Text(language, TraceText::Ok), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(Text(language, TraceText::Cancel), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);

    auto* spacing = new QVBoxLayout;
    spacing->addWidget(m_cosine);
    spacing->addWidget(m_even);
    auto* form = new QFormLayout;
    form->addRow(Text(language, TraceText::PointCount), m_points);
    form->addRow(Text(language, TraceText::Spacing), spacing);
    form->addRow(QString::fromStdString(PictureTextFor(language, PictureText::Threshold)), m_threshold);
    m_search = new QProgressBar(this);
    m_search->setRange(0, 1000);
    m_search->setFormat(Text(language, TraceText::Progress));
    m_search->setTextVisible(true);
    // Kept in the layout when hidden, so the dialog does not jump.
    QSizePolicy keep = m_search->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_search->setSizePolicy(keep);
    m_search->hide();
    m_problem = new QLabel(this);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet("color: #b00000");
    m_problem->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_search);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(m_points, qOverload<int>(&QSpinBox::valueChanged), this, &TraceDialog::Changed);
    connect(m_cosine, &QRadioButton::toggled, this, &TraceDialog::Changed);
    connect(m_threshold->Field(), qOverload<int>(&QSpinBox::valueChanged), this, &TraceDialog::Changed);
    connect(buttons, &QDialogButtonBox::accepted, this, &TraceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TraceDialog::reject);
    Changed(); // the defaults are previewed as soon as the dialog runs
}

TraceRequest TraceDialog::Request() const
{
    TraceRequest request;
    request.curve.pick = m_pick;
    request.pointCount = m_points->value();
    request.spacing = m_even->isChecked() ? PointSpacing::Even : PointSpacing::Cosine;
    return request;
}

QSlider* TraceDialog::ThresholdSlider() const
{
    return m_threshold->Slider();
}

QSpinBox* TraceDialog::ThresholdField() const
{
    return m_threshold->Field();
}

int TraceDialog::Threshold() const
{
    return m_threshold->Value();
}

void TraceDialog::SetPick(PicturePoint pick)
{
    m_pick = pick;
    Changed();
}

void TraceDialog::ShowProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
    // A refusal names its cause and remedy in a few lines: the dialog grows
    // to hold them rather than squeezing the rows above.
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    if (needed > height()) {
        // Placed low over the window: it grows upward, its buttons stay put.
        const int grow = needed - height();
        resize(width(), needed);
        if (isWindow())
            move(x(), std::max(0, y() - grow));
    }
}

void TraceDialog::ShowSearching(bool searching, double done)
{
    m_search->setValue(static_cast<int>(done * 1000.0));
    m_search->setVisible(searching);
}

void TraceDialog::Finish(bool accepted)
{
    QDialog::done(accepted ? Accepted : Rejected);
}

void TraceDialog::accept()
{
    if (m_handlers.accepted)
        m_handlers.accepted();
}

void TraceDialog::reject()
{
    if (m_handlers.rejected)
        m_handlers.rejected();
}

void TraceDialog::Changed()
{
    // A dragged slider or held arrow sends a value per step; the owner is
    // told once the events queued are handled.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        if (m_handlers.changed)
            m_handlers.changed();
    });
}

} // namespace tv

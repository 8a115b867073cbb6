// The trace dialog: a number field and the two spacings.
#include "desktop/picture/TraceDialog.h"

#include "text/PictureTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace tv {
namespace {

QString Text(int language, TraceText text)
{
    return QString::fromStdString(TraceTextFor(language, text));
}

} // namespace

TraceDialog::TraceDialog(QWidget* parent, int language, std::function<void(const TraceRequest&)> changed)
    : QDialog(parent), m_changed(std::move(changed))
{
    setWindowTitle(Text(language, TraceText::DialogCaption));
    setModal(true);

    m_points = new QSpinBox(this);
    m_points->setRange(MinTracePoints, MaxTracePoints);
    m_points->setValue(DefaultTracePoints);
    m_points->setSingleStep(10);
    // A number typed digit by digit is traced once, when it is complete.
    m_points->setKeyboardTracking(false);
    m_cosine = new QRadioButton(Text(language, TraceText::Cosine), this);
    m_even = new QRadioButton(Text(language, TraceText::Even), this);
    m_cosine->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Text(language, TraceText::Ok), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(Text(language, TraceText::Cancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    cancel->setAutoDefault(false);

    auto* spacing = new QVBoxLayout;
    spacing->addWidget(m_cosine);
    spacing->addWidget(m_even);
    auto* form = new QFormLayout;
    form->addRow(Text(language, TraceText::PointCount), m_points);
    form->addRow(Text(language, TraceText::Spacing), spacing);
    m_problem = new QLabel(this);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet("color: #b00000");
    m_problem->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(m_points, qOverload<int>(&QSpinBox::valueChanged), this, &TraceDialog::Changed);
    connect(m_cosine, &QRadioButton::toggled, this, &TraceDialog::Changed);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Changed(); // the defaults are previewed as soon as the dialog runs
}

TraceRequest TraceDialog::Request() const
{
    TraceRequest request;
    request.pointCount = m_points->value();
    request.spacing = m_even->isChecked() ? PointSpacing::Even : PointSpacing::Cosine;
    return request;
}

void TraceDialog::ShowProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

void TraceDialog::Changed()
{
    // The owner's trace runs an event loop of its own while it shows its
    // progress: a change made then waits for it rather than start a second.
    if (m_running) {
        m_again = true;
        return;
    }
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        if (!m_changed)
            return;
        m_running = true;
        do {
            m_again = false;
            m_changed(Request());
        } while (m_again);
        m_running = false;
    });
}

} // namespace tv

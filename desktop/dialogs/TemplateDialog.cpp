// Building a dialog from its template.
#include "desktop/dialogs/TemplateDialog.h"

#include "desktop/dialogs/StepBar.h"
#include "text/DialogCaptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace tv {
namespace {

// Builds a modal Qt dialog from a template and lets derived dialogs reach its controls by id. The
// constructor sets frame, font and size, then BuildControls turns the template's entries into
// child widgets and records those with an id in m_controls, which the text, button and bar methods
// search. Escape becomes a click on the chosen button or a CancelCommand, and a close request only
// calls CloseRequested, so ending the dialog is left to the derived class. The template is held by
// reference and must outlive the dialog.
QString FromUtf8(std::string_view text)
{
    // The length is passed because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment TextAlignment(unsigned style)
{
    // Centre wins if both bits are set; with neither, the text is left-aligned.
    if (style & AlignCentre)
        return Qt::AlignHCenter;
    if (style & AlignRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

Qt::WindowFlags FlagsFor(DialogFrame frame)
{
    // CustomizeWindowHint drops Qt's default title bar hints, so only those added below are asked
    // for; the two border-only frames add none.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    switch (frame) {
    case DialogFrame::Caption:
        flags |= Qt::WindowTitleHint;
        break;
    case DialogFrame::CaptionAndClose:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case DialogFrame::ThinBorder:
    case DialogFrame::SizingBorder:
        break;
    }
    return flags;
}

// A multi-line field in a dialog leaves Enter to the default button, as a
// single-line one does.
class DialogTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            // An ignored key event travels on to the parent, where QDialog clicks its default
            // button. Enter with a modifier such as Shift does not match and stays with the field.
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// Radio buttons and check boxes answer a click anywhere in their rectangle,
// as the platform's buttons do, not only on their mark and text.
template <class Button>
class WholeRectButton : public Button {
public:
    using Button::Button;

protected:
    // The this-> is required: rect() belongs to a base that depends on the template parameter and
    // would not be found by its bare name.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

} // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner, FlagsFor(dialogTemplate.frame)), m_template(dialogTemplate),
      m_units(DialogFontFor(dialogTemplate))
{
    setModal(true);
    // This must be the font m_units was built with, or the text would not match the sizes computed
    // from dialog units.
    setFont(DialogFontFor(dialogTemplate));
    setWindowTitle(FromUtf8(dialogTemplate.caption));
    const QSize size = m_units.Size(dialogTemplate.width, dialogTemplate.height);
    // A dialog with a sizing border opens at the template's size but can be resized, without Qt's
    // corner grip; the others are fixed at that size.
    if (dialogTemplate.frame == DialogFrame::SizingBorder) {
        resize(size);
        setSizeGripEnabled(false);
    } else {
        setFixedSize(size);
    }
    BuildControls();
}

void TemplateDialog::BuildControls()
{
    // Both carry over from one control to the next: the radio group being filled and the last
    // focusable control. The order of the template therefore decides the grouping and the tab
    // order.
    QButtonGroup* group = nullptr;
    QWidget* previous = nullptr;
    for (const ControlTemplate& c : m_template.controls) {
        const QString text = FromUtf8(c.text);
        QWidget* w = nullptr;
        bool behind = false; // frames are drawn behind the controls they surround
        switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(text, this);
            label->setWordWrap(true);
            label->setAlignment(TextAlignment(c.style) | Qt::AlignTop);
            // Left to detect the format itself, Qt could take a text containing tags for rich
            // text.
            label->setTextFormat(Qt::PlainText);
            if (c.style & Bordered)
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            w = label;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, this);
            // Push buttons in a QDialog are auto-default unless told otherwise, and one with the
            // focus would then take Enter from the button marked DefaultButton.
            button->setAutoDefault(false);
            button->setDefault(c.style & DefaultButton);
            w = button;
            break;
        }
        case ControlKind::Edit:
            if (c.style & MultiLine) {
                auto* edit = new DialogTextEdit(this);
                // Tab moves on to the next control instead of being typed into the text.
                edit->setTabChangesFocus(true);
                if (!(c.style & Bordered))
                    edit->setFrameStyle(QFrame::NoFrame);
                w = edit;
            } else {
                auto* edit = new QLineEdit(text, this);
                edit->setAlignment(TextAlignment(c.style));
                edit->setFrame(c.style & Bordered);
                w = edit;
            }
            break;
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar: {
            auto* bar = new StepBar(c.kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, this);
            // A bar without TabStop gets no focus policy, which also keeps it out of the tab chain
            // built below.
            bar->setFocusPolicy((c.style & TabStop) ? Qt::StrongFocus : Qt::NoFocus);
            w = bar;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setFrameStyle((c.style & Bordered) ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
            w = list;
            break;
        }
        case ControlKind::GroupBox:
            w = new QGroupBox(text, this);
            // The box spans the controls it surrounds, so it must let mouse events through.
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            w->setFocusPolicy(Qt::NoFocus);
            behind = true;
            break;
        case ControlKind::RadioButton: {
            auto* radio = new WholeRectButton<QRadioButton>(text, this);
            // A group runs until the next GroupStart: with that style on the first and third of
            // four radio buttons, there are two pairs with one choice each. Without groups, Qt
            // would make all radio buttons of one parent exclude each other.
            if ((c.style & GroupStart) || !group) {
                group = new QButtonGroup(this);
                group->setExclusive(true);
            }
            group->addButton(radio, c.id);
            w = radio;
            break;
        }
        case ControlKind::CheckBox:
            w = new WholeRectButton<QCheckBox>(text, this);
            break;
        case ControlKind::Icon: {
            auto* icon = new QLabel(this);
            const QWidget* owner = parentWidget();
            // The owner's window supplies the icon; a dialog without an owner shows the
            // application's.
            icon->setPixmap((owner ? owner->window()->windowIcon() : QApplication::windowIcon()).pixmap(32, 32));
            icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = icon;
            break;
        }
        case ControlKind::BlackFrame: {
            auto* frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            QPalette palette = frame->palette();
            // A plain box frame is drawn in the WindowText colour, so this makes the frame black
            // whatever the theme.
            palette.setColor(QPalette::WindowText, Qt::black);
            frame->setPalette(palette);
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = frame;
            behind = true;
            break;
        }
        }
        if (c.style & Disabled)
            w->setEnabled(false);
        // An icon shows at its own size, as the platform's icon statics do.
        w->setGeometry(c.kind == ControlKind::Icon ? QRect(m_units.Point(c.x, c.y), QSize(32, 32))
                                                   : m_units.Rect(c.x, c.y, c.width, c.height));
        // Controls without an id stay out of the map and cannot be looked up later.
        if (c.id != NoControlId) {
            w->setObjectName(QString::number(c.id));
            m_controls.insert(c.id, w);
        }
        if (behind) {
            // lower() puts the frame beneath the siblings made so far, and later ones stack above
            // it anyway, so its place in the template does not matter.
            w->lower();
        } else if (w->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
}

QPushButton* TemplateDialog::Button(int id) const
{
    // The cast gives nullptr for an unknown id and for a control of another kind; OnClicked and
    // reject rely on this.
    return ControlAs<QPushButton>(id);
}

StepBar* TemplateDialog::Bar(int id) const
{
    return ControlAs<StepBar>(id);
}

void TemplateDialog::SetControlText(int id, const QString& text)
{
    // Id 0 means the dialog's title, which lets ApplyLanguage set it through the same call as the
    // controls.
    if (id == 0) {
        setWindowTitle(text);
        return;
    }
    // For an unknown id w is null, every cast below fails and nothing happens; the same goes for
    // kinds without a single text, such as a list.
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* text_edit = qobject_cast<QPlainTextEdit*>(w))
        text_edit->setPlainText(text);
}

QString TemplateDialog::ControlText(int id) const
{
    QWidget* w = Control(id);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* text_edit = qobject_cast<QPlainTextEdit*>(w))
        return text_edit->toPlainText();
    // An unknown id or a kind without text reads as an empty string.
    return {};
}

void TemplateDialog::ApplyLanguage(int language)
{
    // BuildControls has already put the template's own captions in place. This only replaces them,
    // so a later call with another language does not bring them back.
    if (!ShowsEnglishCaptions(m_template.id, language))
        return;
    for (const CaptionText& caption : EnglishCaptions(m_template.id))
        SetControlText(caption.id, FromUtf8(caption.text));
}

void TemplateDialog::PlaceFromOwnerClient(const QWidget* ownerClient)
{
    // With neither an owner client nor a screen, the origin stays at (0, 0).
    QPoint origin;
    if (ownerClient)
        origin = ownerClient->mapToGlobal(QPoint(0, 0));
    else if (const QScreen* screen = QApplication::primaryScreen())
        origin = screen->geometry().topLeft();
    // setGeometry positions the client area, not the frame: an origin of (200, 100) and a template
    // offset of (15, 20) pixels put the client's corner at (215, 120), with any title bar above
    // it.
    setGeometry(QRect(origin + m_units.Point(m_template.x, m_template.y), size()));
}

void TemplateDialog::OnClicked(int id, std::function<void()> fn)
{
    // An id that names no push button, a radio button's for instance, is passed over without a
    // connection.
    if (QPushButton* button = Button(id))
        connect(button, &QPushButton::clicked, this, [fn = std::move(fn)] { fn(); });
}

void TemplateDialog::reject()
{
    // click() runs the handler given to OnClicked, so Escape and the mouse share one path.
    // QDialog::reject is not called, so the dialog stays open unless that handler or CancelCommand
    // ends it.
    if (QPushButton* button = m_escapeButton != NoControlId ? Button(m_escapeButton) : nullptr)
        button->click();
    else
        CancelCommand();
}

void TemplateDialog::closeEvent(QCloseEvent* event)
{
    // The event is ignored before CloseRequested runs, so the dialog stays up even where that
    // method is left empty.
    event->ignore();
    CloseRequested();
}

} // namespace tv

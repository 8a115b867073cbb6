// Qt's dialogs and sounds behind the engine's narrow interface.
#include "desktop/QtUserInterface.h"

#include "desktop/Colours.h"
#include "files/FileNames.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>

#ifdef TORVELIN_HAVE_CANBERRA
#include <canberra.h>
#endif

#include <algorithm>

namespace tv {

namespace {

QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A Yes/No question of the program has no way out but its two buttons:
// QMessageBox would make No its escape button, so Escape at the closing
// question would throw the outline away.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The list question, as the Yes/No one: no way out but its two buttons, so
// Escape never drops the runs it offers.
class ListQuestion : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Qt's filter is "description (patterns)". A description that already ends
// in its pattern ("Fichiers DAT (*.DAT)" for *.dat) is shown as it is, not
// as "Fichiers DAT (*.DAT) (*.dat)": Qt takes the patterns from the last
// parentheses and matches names without regard to case.
QString FilterText(const std::vector<FileFilter>& filters)
{
    QStringList parts;
    for (const FileFilter& f : filters) {
        const QString description = FromUtf8(f.description);
        const QString pattern = FromUtf8(f.pattern);
        if (description.endsWith(QLatin1Char(')'))
            && description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'), Qt::CaseInsensitive))
            parts << description;
        else
            parts << description + " (" + pattern + ")";
    }
    return parts.join(";;");
}

#ifdef TORVELIN_HAVE_CANBERRA
bool PlayEventSound(const char* id)
{
    static ca_context* context = [] {
        ca_context* c = nullptr;
        if (ca_context_create(&c) != 0)
            return static_cast<ca_context*>(nullptr);
        return c;
    }();
    return context && ca_context_play(context, 0, CA_PROP_EVENT_ID, id, nullptr) == 0;
}
#else
bool PlayEventSound(const char*)
{
    return false;
}
#endif

} // namespace

MessageAnswer QtUserInterface::ShowMessageBox(const std::string& text, const std::string& caption,
                                              MessageButtons buttons, MessageIcon icon)
{
    const QMessageBox::Icon qicon = icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon;
    if (buttons == MessageButtons::Ok) {
        QMessageBox box(qicon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok);
        box.exec();
        return MessageAnswer::Ok;
    }
    if (buttons == MessageButtons::YesNoCancel) {
        // Cancel is the way out: Escape and the close box keep everything.
        QMessageBox box(qicon, FromUtf8(caption), FromUtf8(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_owner);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();
        return answer == QMessageBox::Yes ? MessageAnswer::Yes
               : answer == QMessageBox::No ? MessageAnswer::No
                                           : MessageAnswer::Cancel;
    }
    QuestionBox box(qicon, FromUtf8(caption), FromUtf8(text), QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes); // the platform's first button, which Enter takes
    box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::size_t> QtUserInterface::ChooseFromList(const std::string& text, const std::string& caption,
                                                           const std::vector<std::string>& choices)
{
    if (choices.empty())
        return std::nullopt;
    ListQuestion dialog(m_owner);
    dialog.setWindowTitle(FromUtf8(caption));
    dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(FromUtf8(text), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QListWidget(&dialog);
    for (const std::string& choice : choices)
        list->addItem(FromUtf8(choice));
    list->setCurrentRow(0);
    // As tall as its lines, up to ten: a long list scrolls.
    const int rows = std::min<int>(static_cast<int>(choices.size()), 10);
    list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth() + 4);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &dialog);
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(480, 0)));
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return static_cast<std::size_t>(list->currentRow());
}

void QtUserInterface::ShowNote(const std::string& text)
{
    // Not modal: a note comes in the middle of an edit and asks nothing.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("TorVelin"), FromUtf8(text), QMessageBox::Ok,
                                m_owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void QtUserInterface::PlaySound(SystemSound sound)
{
    const char* id = nullptr;
    switch (sound) {
    case SystemSound::SimpleBeep: break;
    case SystemSound::Asterisk: id = "dialog-information"; break;
    case SystemSound::Exclamation: id = "dialog-warning"; break;
    case SystemSound::Hand: id = "dialog-error"; break;
    case SystemSound::Question: id = "dialog-question"; break;
    case SystemSound::Default: id = "bell"; break;
    }
    if (!id || !PlayEventSound(id))
        QApplication::beep();
}

std::optional<std::string> QtUserInterface::PickFile(const FileDialogRequest& request, bool save)
{
    const QString start = FromUtf8(request.startName);
    // The folder is what precedes the last separator of either kind; a
    // folder that does not exist here (the default "C:\TORVELIN") starts
    // the dialog in the home folder, a bare name in the current folder, as
    // the name would be taken from there.
    const qsizetype cut = std::max(start.lastIndexOf('/'), start.lastIndexOf('\\'));
    const QString folder = cut >= 0 ? start.left(cut) : QString();
    const QString file = start.mid(cut + 1);

    QFileDialog dialog(m_owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, about the file really written
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setNameFilter(FilterText(request.filters));
    dialog.setDefaultSuffix(FromUtf8(request.defaultSuffix));
    if (cut < 0)
        dialog.setDirectory(QDir::currentPath());
    else
        dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath());
    dialog.selectFile(file);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().first());
        const std::string name = chosen.toStdString();
        // A folder is no name to save under: the writer would make a hidden
        // ".DAT" in it. "sub/" typed comes back as "sub/.bmp", the default
        // suffix put on nothing. The dialog stays open for a file name.
        const bool suffixAlone = !request.defaultSuffix.empty() &&
                                 QFileInfo(chosen).fileName().compare(
                                     "." + FromUtf8(request.defaultSuffix), Qt::CaseInsensitive) == 0;
        if (save && (!HasFilePart(name) || suffixAlone))
            continue;
        if (save) {
            const QString written = FromUtf8(request.writtenName ? request.writtenName(name) : name);
            if (QFileInfo::exists(written)) {
                QuestionBox ask(QMessageBox::Warning, dialog.windowTitle(),
                                QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                    .arg(QFileInfo(written).fileName()),
                                QMessageBox::Yes | QMessageBox::No, &dialog);
                if (ask.exec() != QMessageBox::Yes)
                    continue;
            }
        }
        // The process's current folder follows the chosen file, as relative
        // names typed later are taken from there.
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
        return name;
    }
}

std::optional<std::string> QtUserInterface::PickOpenFile(const FileDialogRequest& request)
{
    return PickFile(request, false);
}

std::optional<std::string> QtUserInterface::PickSaveFile(const FileDialogRequest& request)
{
    return PickFile(request, true);
}

std::uint32_t QtUserInterface::ChooseColour(std::uint32_t initial, std::array<std::uint32_t, 16>& custom)
{
    // The run's custom colours, not the ones Qt remembers from other runs.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ColourFromSetting(custom[static_cast<std::size_t>(i)]));
    const QColor chosen = QColorDialog::getColor(ColourFromSetting(initial), m_owner, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    for (int i = 0; i < 16; ++i)
        custom[static_cast<std::size_t>(i)] = SettingFromColour(QColorDialog::customColor(i));
    return chosen.isValid() ? SettingFromColour(chosen) : initial;
}

std::optional<std::string> QtUserInterface::BrowseForFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        m_owner, QString(), QDir::currentPath(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder).toStdString();
}

} // namespace tv

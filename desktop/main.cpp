// The desktop program's entry: the language, the main window, the recovery
// offer, a file given on the command line, and the event loop.
#include "core/NativeFile.h"
#include "desktop/MainWindow.h"
#include "desktop/QtUserInterface.h"
#include "settings/SettingsStore.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Qt sets the process locale from the environment here; the engine's
    // writers and readers keep '.' as the decimal point whatever it is.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorVelin"));
    QApplication::setDesktopFileName(QStringLiteral("torvelin"));
    // Past the file size limit a save fails with the writer's message and the
    // old file kept, instead of the program being killed half-way.
    tv::ReportFileSizeLimitAsError();

    tv::SettingsStore store;
    const int language = tv::ReadSettingNumber(store, tv::SettingLangue);
    tv::QtUserInterface ui;
    tv::MainWindow window(store, ui, language);
    ui.SetOwner(&window);
    window.show();
    window.OfferRecovery();
    // The engine's names are UTF-8 on Windows (from the wide command line)
    // and the bytes as given elsewhere: a name in Latin-1 bytes is no UTF-8,
    // and decoding it would replace its é. QApplication has taken its own
    // options out of argv already.
#ifdef _WIN32
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        window.OpenGivenFile(args.at(1).toStdString());
#else
    if (argc > 1)
        window.OpenGivenFile(argv[1]);
#endif
    return QApplication::exec();
}

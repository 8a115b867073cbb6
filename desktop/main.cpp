// The desktop program's entry: --help and --version, the language, the main
// window, the recovery offer, a file given on the command line, and the event loop.
#include "core/NativeFile.h"
#include "desktop/MainWindow.h"
#include "desktop/QtUserInterface.h"
#include "desktop/StartLanguage.h"
#include "files/SafeWriter.h"
#include "settings/SettingsStore.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* UsageText =
    "usage: torvelin [FILE]\n"
    "Opens the main window; FILE, when given, is opened in it, chosen by its extension:\n"
    "a .BMP or .DIB scan, a .TVL project, a .DAT coordinate file, a .WNG, .DXF or\n"
    "WinFoil .KOO profile, or any other picture (PNG, JPEG, TIFF, WebP...).\n"
    "\n"
    "  --help                print this text\n"
    "  --version             print the version\n"
    "\n"
    "Qt's own options (-platform NAME, -style NAME...) are taken too.\n";

// Answered before the toolkit starts, so both work without a display.
int AnswerInformationOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(UsageText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("torvelin " TORVELIN_VERSION "\n", stdout);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int status = AnswerInformationOption(argc, argv); status >= 0)
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : 1;

    // Qt sets the process locale from the environment here; the engine's
    // writers and readers keep '.' as the decimal point whatever it is.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorVelin"));
    QApplication::setApplicationVersion(QStringLiteral(TORVELIN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("torvelin"));
    // Past the file size limit a save fails with the writer's message and the
    // old file kept, instead of the program being killed half-way.
    tv::ReportFileSizeLimitAsError();

    tv::SettingsStore store;
    // What a write killed half-way left in the program's own folders; a
    // minute old at least, so another running copy keeps the file it writes.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    tv::RemoveLeftoverTemporaries(tv::PathFromUtf8(store.FilePath()).parent_path(), now);
    tv::RemoveLeftoverTemporaries(tv::UserStateFolder(), now);
    // Without a Langue setting (a first start) the window speaks the user's
    // language; nothing is written until the user chooses one.
    const int language = tv::DesktopStartLanguage(store);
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

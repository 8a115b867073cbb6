// Takes a picture of every dialog in French and in English, to compare with
// the control tables: each dialog is shown with sample data under the window
// manager of the display and grabbed from the screen with its frame.
#include "core/Document.h"
#include "desktop/dialogs/CoordinatesListDialog.h"
#include "desktop/dialogs/DeformationsDialog.h"
#include "desktop/dialogs/GraphicsParametersDialog.h"
#include "desktop/dialogs/OtherParametersDialog.h"
#include "desktop/dialogs/PointCoordinatesDialog.h"
#include "desktop/dialogs/TipAndAboutDialogs.h"
#include "desktop/picture/PictureThresholdDialog.h"
#include "desktop/picture/TraceDialog.h"
#include "desktop/resources/Artwork.h"
#include "settings/SettingsStore.h"
#include "text/Messages.h"
#include "text/SilentUi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace tv;

struct Sample {
    Document doc;
    SilentUi ui;
    int language = 1;
    Messenger messenger{ui, language};
    bool unsaved = false;
    int highlighted = -1;
    ViewTransform view{10, 400, 1.0f};
};

// Shows the dialog as on a desktop, where the window manager frames, places
// and focuses it, and saves what the screen shows of its frame.
void Save(QWidget& dialog, const QString& folder, const QString& name)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // The window manager answers in its own time; the focus is its last word.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000 && !(dialog.isActiveWindow() && waited.elapsed() > 400))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QRect frame = dialog.frameGeometry();
    const QImage shot = dialog.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!shot.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    dialog.hide();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    QWidget owner;
    owner.setGeometry(0, 0, 900, 700);
    owner.setWindowIcon(ProgramIcon()); // the icon the tip and About boxes show
    const DialogOwner dialogOwner{&owner, &owner, {}};
    // Sample settings in a file of their own, never the user's.
    QTemporaryDir settingsDir;
    SettingsStore store(settingsDir.filePath(QStringLiteral("TorVelin.ini")).toStdString());
    WriteSetting(store, "Couleur_Croix_Fin", "255");
    WriteSetting(store, "Couleur_Croix_Point", "32768");
    WriteSetting(store, "Couleur_Trait", "16711680");
    WriteSetting(store, "Taille_Croix", "8");
    WriteSetting(store, "NumTip", "7");

    for (const auto& [language, suffix] : {std::pair{1, "fr"}, std::pair{2, "en"}}) {
        Sample s;
        s.language = language;
        for (int i = 0; i < 12; ++i)
            s.doc.drawing[s.doc.drawing.count++] = {i * 40, (i % 5) * 13 - 30};
        const QString tag = QString::fromLatin1(suffix);
        {
            DeformationsDialog d(dialogOwner, s.doc, s.messenger, s.unsaved);
            Save(d, folder, QStringLiteral("deformations-") + tag);
        }
        {
            CoordinatesListDialog d(dialogOwner, s.doc, s.messenger, s.highlighted, s.view);
            Save(d, folder, QStringLiteral("coordinates-list-") + tag);
        }
        {
            PointCoordinatesDialog d(dialogOwner, s.doc, s.messenger, s.highlighted, s.view, {3, {50, 50}});
            Save(d, folder, QStringLiteral("point-coordinates-") + tag);
        }
        {
            FrameSettings marks;
            std::array<std::uint32_t, 16> custom{};
            GraphicsParametersDialog d(dialogOwner, store, s.ui, language, marks, custom);
            d.Button(104)->click(); // the preview
            Save(d, folder, QStringLiteral("graphics-parameters-") + tag);
        }
        {
            int hoverSound = 3;
            int interfaceLanguage = language;
            OtherParametersDialog d(dialogOwner, store, s.ui, interfaceLanguage, hoverSound);
            Save(d, folder, QStringLiteral("other-parameters-") + tag);
        }
        {
            TipOfTheDayDialog d(dialogOwner, store, language);
            Save(d, folder, QStringLiteral("tip-of-the-day-") + tag);
        }
        {
            PictureThresholdDialog d(&owner, language, 167, [](const PictureChoices&) {});
            Save(d, folder, QStringLiteral("picture-threshold-") + tag);
        }
        {
            TraceDialog d(&owner, language, 127, {});
            Save(d, folder, QStringLiteral("trace-") + tag);
        }
        if (language == 1) { // the About box has no English texts
            AboutDialog d(dialogOwner);
            Save(d, folder, QStringLiteral("about"));
        }
    }
    return 0;
}

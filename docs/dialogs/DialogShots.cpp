// Takes a picture of every dialog in French and in English, to compare with
// the control tables: each dialog is shown with sample data, grabbed, and
// saved with its caption written above it (the pictures have no window
// manager to draw the title bar).
#include "core/Document.h"
#include "desktop/dialogs/CoordinatesListDialog.h"
#include "desktop/dialogs/DeformationsDialog.h"
#include "desktop/dialogs/GraphicsParametersDialog.h"
#include "desktop/dialogs/OtherParametersDialog.h"
#include "desktop/dialogs/PointCoordinatesDialog.h"
#include "desktop/dialogs/TipAndAboutDialogs.h"
#include "desktop/resources/Artwork.h"
#include "settings/SettingsStore.h"
#include "text/Messages.h"
#include "text/SilentUi.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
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

void Save(QWidget& dialog, const QString& folder, const QString& name)
{
    dialog.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    const QString caption = dialog.windowTitle().isEmpty() ? QStringLiteral("(no caption)")
                                                           : QStringLiteral("caption: ") + dialog.windowTitle();
    const int strip = 22;
    QImage out(shot.width() + 2, shot.height() + strip + 2, QImage::Format_RGB32);
    out.fill(QColor(90, 90, 90));
    QPainter p(&out);
    p.setPen(Qt::white);
    p.drawText(QRect(4, 0, out.width() - 8, strip), Qt::AlignVCenter | Qt::AlignLeft, caption);
    p.drawImage(1, strip + 1, shot);
    p.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!out.save(path))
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
        if (language == 1) { // the About box has no English texts
            AboutDialog d(dialogOwner);
            Save(d, folder, QStringLiteral("about"));
        }
    }
    return 0;
}

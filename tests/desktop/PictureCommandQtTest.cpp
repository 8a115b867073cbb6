// The picture command in the real main window on the offscreen platform: the
// menu item, the threshold dialog previewing behind it, OK, Cancel and a bad file.
#include "desktop/MainWindow.h"
#include "desktop/StatusBar.h"
#include "desktop/picture/PictureThresholdDialog.h"
#include "files/DefaultFolder.h"
#include "files/ImageDib.h"
#include "recognition/Recognition.h"
#include "session/CommandIds.h"
#include "session/ViewCommands.h"
#include "settings/SettingsStore.h"
#include "text/PictureTexts.h"

#include "ShownWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace tv {
namespace {

// Runs action on the threshold dialog once it is shown; the action closes it.
void OnThresholdDialog(std::function<void(PictureThresholdDialog&)> action)
{
    // The dialog runs modally inside the command that opens it, so the test's own code is held up
    // until it closes. A timer on the event loop is how the action gets in, which is why this must
    // be called before the command or file that brings the dialog up.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        auto* dialog = dynamic_cast<PictureThresholdDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The timer stops before the action runs: an action may spin the event loop with qWait,
        // and another tick would then run it a second time on the same dialog. It is deleted later
        // because it is still emitting the signal being handled.
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
}

// Counts the black pixels, those of value 0. The image is dereferenced without a check, so it must
// hold a value.
int InkPixels(const std::optional<ImageDib>& image)
{
    int n = 0;
    for (int y = 0; y < ImageDibHeight(*image); ++y)
        for (int x = 0; x < ImageDibWidth(*image); ++x)
            n += ImageDibPixel(image, x, y) == 0;
    return n;
}

// Every test finds scan.png on disk, and a window opened here already holds a two-point drawing
// and a file name. Those two values tell an untouched document from a replaced one.
class PictureCommandTest : public test::ShownWindow {
protected:
    void SetUp() override
    {
        ShownWindow::SetUp();
        // A grey scan: a 3-pixel ellipse outline and a speck beside it.
        QImage scan(300, 160, QImage::Format_Grayscale8);
        scan.fill(225);
        QPainter p(&scan);
        p.setPen(QPen(QColor(40, 40, 40), 3));
        p.drawEllipse(QRectF(30, 30, 200, 90));
        // The speck covers x 270 to 272 and y 20 to 22, 9 pixels in all, well clear of the
        // ellipse, which ends near x 230.
        p.fillRect(QRect(270, 20, 3, 3), QColor(40, 40, 40));
        // Painting must end before the image is saved, while the painter no longer holds it.
        p.end();
        ASSERT_TRUE(scan.save(QString::fromStdString(dir.File("scan.png"))));
    }
    void Open(int language)
    {
        ShownWindow::Open(language);
        window->State().doc.drawing = test::MakeDrawing({{5, 6}, {7, 8}});
        window->State().fileName = "before.TVL";
    }
};

TEST_F(PictureCommandTest, TheMenuItemFollowsTheBitmapOpenInBothLanguages)
{
    for (const int language : {1, 2}) {
        Open(language);
        const QList<QAction*> file = window->menuBar()->actions().at(0)->menu()->actions();
        const int at = static_cast<int>(file.indexOf(window->MenuAction(CmdOpenImage)));
        ASSERT_GE(at, 0);
        EXPECT_EQ(file.at(at + 1), window->MenuAction(CmdOpenPicture));
        EXPECT_EQ(window->MenuAction(CmdOpenPicture)->text(),
                  language == 1 ? "Ouvrir une photo ou un dessin…\tCtrl+Maj+O"
                                : "Open a photo or drawing…\tCtrl+Shift+O");
        EXPECT_EQ(window->ToolbarAction(CmdOpenPicture), nullptr);
        window->close();
        window.reset();
    }
}

TEST_F(PictureCommandTest, CancelPutsEverythingBack)
{
    Open(2);
    ui.ui.openChoices.push_back(dir.File("scan.png"));
    bool checked = false;
    OnThresholdDialog([&](PictureThresholdDialog& dialog) {
        // The cut is shown behind the dialog, the outline left alone.
        ASSERT_TRUE(State().image);
        EXPECT_EQ(ImageDibWidth(*State().image), 300);
        EXPECT_EQ(State().doc.drawing.count, 2);
        const int thinned = InkPixels(State().image);
        EXPECT_GT(thinned, 400);
        EXPECT_LT(thinned, 700);
        EXPECT_EQ(dialog.ThresholdSlider()->value(), dialog.ThresholdField()->value());
        dialog.ThinBox()->setChecked(false);
        QTest::qWait(20);
        EXPECT_GT(InkPixels(State().image), 2 * thinned) << "the preview follows the choices";
        dialog.ThresholdSlider()->setValue(10);
        QTest::qWait(20);
        EXPECT_EQ(dialog.ThresholdField()->value(), 10);
        EXPECT_EQ(InkPixels(State().image), 0);
        checked = true;
        dialog.reject();
    });
    window->RunCommand(CmdOpenPicture);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(State().image);
    EXPECT_EQ(State().doc.drawing.count, 2);
    EXPECT_EQ(State().fileName, "before.TVL");
    EXPECT_TRUE(ui.ui.messages.empty());
    ASSERT_EQ(ui.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.ui.fileDialogs[0].startName, PlatformDefaultFolder() + "/*.*");
}

TEST_F(PictureCommandTest, OkKeepsTheCutAsChosen)
{
    Open(1);
    ui.ui.openChoices.push_back(dir.File("scan.png"));
    OnThresholdDialog([&](PictureThresholdDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Seuil noir et blanc");
        dialog.LargestBox()->setChecked(false); // the speck stays
        dialog.ThinBox()->setChecked(false);
        dialog.SpeckField()->setValue(5); // ... unless it is under 5 pixels
        dialog.accept();
    });
    window->RunCommand(CmdOpenPicture);
    ASSERT_TRUE(State().image);
    EXPECT_EQ(ImageDibHeight(*State().image), 160);
    EXPECT_EQ(ImageDibPixel(State().image, 271, 21), 0) << "a 9-pixel speck is kept";
    // The top of the ellipse: its centre is at x 30 + 100 = 130 and its upper edge at y 30.
    EXPECT_EQ(ImageDibPixel(State().image, 130, 30), 0) << "the outline, unthinned";
    // Accepting drops the two-point drawing, where Cancel keeps it.
    EXPECT_EQ(State().doc.drawing.count, 0);
    EXPECT_EQ(State().fileName, dir.File("scan.TVL"));
    // Half of the picture's 160 rows.
    EXPECT_EQ(State().doc.imageOffset.y, 80);
}

// A filled rib looks filled behind the dialog: its ink grey, the thinned
// line black over it; the cut kept at OK is the thinned line alone.
TEST_F(PictureCommandTest, AFilledRibIsPreviewedFilledWithItsThinnedLineOverIt)
{
    Open(2);
    QImage rib(300, 160, QImage::Format_Grayscale8);
    rib.fill(230);
    QPainter p(&rib);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(30, 50, 220, 60));
    p.end();
    ASSERT_TRUE(rib.save(QString::fromStdString(dir.File("rib.png"))));
    ui.ui.openChoices.push_back(dir.File("rib.png"));
    int grey = 0, black = 0, greyUnthinned = -1;
    OnThresholdDialog([&](PictureThresholdDialog& dialog) {
        const auto count = [&](int& g, int& b) {
            window->Client()->repaint();
            const QImage shot = window->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const PaintedImageRect r = State().paintedImageRect; // the picture alone, not the toolbar's icons
            g = b = 0;
            for (int y = std::max(r.top, 0); y < std::min(r.top + r.height, shot.height()); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.left + r.width, shot.width()); ++x) {
                    const QRgb c = shot.pixel(x, y) & 0xFFFFFFu;
                    g += c == 0xA8A8A8u;
                    b += c == 0u;
                }
        };
        count(grey, black);
        dialog.ThinBox()->setChecked(false);
        QTest::qWait(20);
        int blackUnthinned = 0;
        count(greyUnthinned, blackUnthinned);
        EXPECT_GT(blackUnthinned, grey) << "unthinned, the ink is black";
        dialog.ThinBox()->setChecked(true);
        QTest::qWait(20);
        dialog.accept();
    });
    window->RunCommand(CmdOpenPicture);
    EXPECT_GT(grey, 8000) << "most of the 220 x 60 ellipse shows as ink";
    EXPECT_GT(black, 50);
    EXPECT_LT(black, 1000) << "the thinned line: the ellipse's skeleton";
    EXPECT_EQ(greyUnthinned, 0);
    ASSERT_TRUE(State().image);
    EXPECT_LT(InkPixels(State().image), 600);
    window->Client()->repaint();
    const QImage after = window->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const PaintedImageRect r = State().paintedImageRect;
    int greyAfter = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.top + r.height, after.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.left + r.width, after.width()); ++x)
            greyAfter += (after.pixel(x, y) & 0xFFFFFFu) == 0xA8A8A8u;
    EXPECT_EQ(greyAfter, 0) << "after OK the window shows the cut the recognition reads";
}

// A phone photo (4000 x 3000) does not fit the 886 x 667 client at zoom 1:
// the preview shows it whole at 1/8, Cancel brings the zoom back, OK keeps it.
TEST_F(PictureCommandTest, ALargePhotoIsPreviewedWholeAndCancelBringsTheZoomBack)
{
    // At a quarter this would still be 1000 x 750, too large for the client; at an eighth it is
    // 500 x 375.
    QImage photo(4000, 3000, QImage::Format_Grayscale8);
    photo.fill(220);
    QPainter p(&photo);
    p.setPen(QPen(QColor(30, 30, 30), 4));
    p.drawEllipse(QRectF(300, 1100, 3400, 700));
    p.end();
    ASSERT_TRUE(photo.save(QString::fromStdString(dir.File("photo.png"))));
    Open(2);
    // Cancel goes first because it must find zoom 1 to return to; after OK the window stays at an
    // eighth.
    for (const bool ok : {false, true}) {
        ui.ui.openChoices.push_back(dir.File("photo.png"));
        int previewed = 0;
        OnThresholdDialog([&](PictureThresholdDialog& dialog) {
            // Read while the dialog is up, since Cancel has put the old zoom back by the time the
            // command returns.
            previewed = State().choices.zoomChoice;
            EXPECT_TRUE(ImageShownWhole(State()));
            EXPECT_TRUE(window->MenuAction(previewed)->isChecked());
            ok ? dialog.accept() : dialog.reject();
        });
        window->RunCommand(CmdOpenPicture);
        EXPECT_EQ(previewed, CmdZoomEighth) << "client " << State().client.width << "x" << State().client.height;
        const int now = ok ? CmdZoomEighth : CmdZoomOne;
        EXPECT_EQ(State().choices.zoomChoice, now) << ok;
        EXPECT_EQ(State().doc.view.zoom, ZoomForCommand(now));
        EXPECT_TRUE(window->MenuAction(now)->isChecked());
        EXPECT_TRUE(window->ToolbarAction(now)->isChecked());
    }
    EXPECT_TRUE(ImageShownWhole(State()));
}

TEST_F(PictureCommandTest, APictureNamedOnTheCommandLineOpensThroughItsDialog)
{
    Open(2);
    bool shown = false;
    OnThresholdDialog([&](PictureThresholdDialog& dialog) {
        shown = true;
        dialog.accept();
    });
    window->OpenGivenFile(dir.File("scan.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return State().image.has_value(); }, 5000));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui.ui.fileDialogs.empty());
    EXPECT_EQ(State().fileName, dir.File("scan.TVL"));
}

// As the program starts with a picture named on its command line: the file is
// given before the window is shown, and the preview must be placed by a
// window that has been painted once.
TEST_F(PictureCommandTest, APictureGivenAtStartIsPreviewedInsideTheWindow)
{
    window.reset(); // the window speaks to the store it was given: it goes first
    store = std::make_unique<SettingsStore>(dir.File("TorVelin.ini"));
    window = std::make_unique<MainWindow>(*store, ui.ui, 2);
    window->resize(900, 700);
    PaintedImageRect shown;
    bool early = false;
    OnThresholdDialog([&](PictureThresholdDialog& dialog) {
        early = !window->isVisible();
        window->Client()->repaint();
        shown = State().paintedImageRect;
        dialog.accept();
    });
    window->OpenGivenFile(dir.File("scan.png"));
    QTest::qWait(50);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return State().image.has_value() && State().fileName == dir.File("scan.TVL"); },
                                5000));
    EXPECT_FALSE(early) << "the dialog opened before the window";
    EXPECT_GE(shown.top, 0);
    EXPECT_EQ(shown.height, 160);
}

TEST_F(PictureCommandTest, ABadPictureSaysSoWithoutADialog)
{
    Open(2);
    // The eight bytes of the PNG signature are right, but what follows is no PNG chunk.
    test::WriteFile(dir.File("bad.png"), "\x89PNG\r\n\x1a\nno more");
    ui.ui.openChoices.push_back(dir.File("bad.png"));
    window->RunCommand(CmdOpenPicture);
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "Unreadable or truncated picture : " + dir.File("bad.png"));
    EXPECT_FALSE(State().image);
    EXPECT_EQ(State().doc.drawing.count, 2);
    // A cancelled file dialog does nothing at all.
    window->RunCommand(CmdOpenPicture);
    // The queue of choices is empty by now, so this second run counts as cancelled and adds no
    // message.
    EXPECT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(State().fileName, "before.TVL");
}

// A named pipe waits for a writer that never comes: it is refused at once,
// as no file to read.
TEST_F(PictureCommandTest, ANamedPipeGivenAtStartIsRefusedAtOnce)
{
    Open(2);
    const std::string pipe = dir.File("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    window->OpenGivenFile(pipe);
    // Checked without running the event loop first: the refusal must have come before
    // OpenGivenFile returned.
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, "Cannot open the picture : " + pipe);
    EXPECT_FALSE(State().image);
    EXPECT_EQ(State().doc.drawing.count, 2);
}

// The recognition of a line, not a closed outline, says so where the window
// tells of what it did: the status bar's message part.
TEST_F(PictureCommandTest, AnOutlineThatDoesNotCloseIsToldInTheStatusBar)
{
    for (const int language : {1, 2}) {
        Open(language);
        QImage line(300, 100, QImage::Format_Mono);
        line.fill(1);
        for (int x = 20; x < 280; ++x)
            line.setPixel(x, 50, 0);
        QImage bitmap = line.convertToFormat(QImage::Format_Grayscale8);
        ASSERT_TRUE(bitmap.save(QString::fromStdString(dir.File("line.png"))));
        OnThresholdDialog([](PictureThresholdDialog& dialog) { dialog.accept(); });
        window->OpenGivenFile(dir.File("line.png"));
        ASSERT_TRUE(State().image);
        window->RunCommand(CmdRecognition);
        const StatusBar* status = window->Status();
        ASSERT_NE(status, nullptr);
        // The chain of one point per pixel, thinned once as the window's recognition does: the line's two ends.
        EXPECT_EQ(State().doc.drawing.count, 2);
        EXPECT_EQ(status->PartText(0).toStdString(),
                  OpenOutlineNote(language, ChainEndGap(State().doc.drawing)));
        EXPECT_EQ(status->PartText(0).startsWith(language == 1 ? "Contour non fermé" : "Outline not closed"), true);
        window->State().unsavedChanges = false;
        window->close();
        window.reset();
    }
}

} // namespace
} // namespace tv

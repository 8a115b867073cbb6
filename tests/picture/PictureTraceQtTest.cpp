// Whole pictures of real profiles, saved as the user would have them, decoded, cut and traced by the recognition.
#include "ProfilePictures.h"

#include "core/ViewTransform.h"
#include "recognition/Recognition.h"
#include "session/PictureCommands.h"
#include "state/AppState.h"
#include "tests/TestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Chord;
using test::ProfileOutline;

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "PictureTraceQtTest";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // fonts for the plot's title
    return app;
}

// The recognition of a bitmap opened as the picture command opens it, in the
// command line's first window: client 800 x 600, origin (10, 300), zoom 1.
std::vector<DrawingPoint> Trace(ImageDib bitmap)
{
    test::UiFixture f;
    AppState state;
    state.client = {800, 600};
    state.doc.view.originX = 10;
    state.doc.view.originY = 300;
    ApplyZoomCommand(state.doc.view, state.choices, CmdZoomOne);
    std::string name = "/no/such/folder/profile.png";
    OpenPictureBitmap(state, f.messenger, name, std::move(bitmap));
    RunRecognitionCommand(state, f.messenger);
    EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages[0].text;
    return test::Points(state.doc.drawing);
}

// Distances in drawing pixels on the pixel grid: a point is within one
// pixel of another when it is that pixel or one of its eight neighbours.
int PixelDistance(DrawingPoint p, DrawingPoint q)
{
    return std::max(std::abs(p.x - q.x), std::abs(p.y - q.y));
}

// The farthest any point of a lies from the nearest point of b.
int FarthestGap(const std::vector<DrawingPoint>& a, const std::vector<DrawingPoint>& b)
{
    int worst = 0;
    for (const DrawingPoint& p : a) {
        int nearest = 1 << 30;
        for (const DrawingPoint& q : b)
            nearest = std::min(nearest, PixelDistance(p, q));
        worst = std::max(worst, nearest);
    }
    return worst;
}

// Every traced point within tolerance of the clean trace and every clean
// point within tolerance of the traced one: the trace follows the whole
// outline and nothing else. Both start at the trailing edge.
void ExpectSameOutline(const std::vector<DrawingPoint>& clean, const std::vector<DrawingPoint>& traced, int tolerance)
{
    ASSERT_GT(clean.size(), 900u);
    ASSERT_FALSE(traced.empty());
    EXPECT_LE(FarthestGap(traced, clean), tolerance);
    EXPECT_LE(FarthestGap(clean, traced), tolerance);
    EXPECT_LE(PixelDistance(traced[0], clean[0]), tolerance);
}

DecodedPicture Saved(const QImage& image, const char* format, int quality, const std::string& path)
{
    EXPECT_TRUE(image.save(QString::fromStdString(path), format, quality));
    return test::DecodeFile(path);
}

ImageDib Cut(const DecodedPicture& decoded, const PictureChoices& choices, int* threshold = nullptr)
{
    EXPECT_EQ(decoded.status, PictureReadStatus::Ok);
    const PreparedPicture prepared = PreparePicture(decoded.grey);
    if (threshold)
        *threshold = ChosenThreshold(prepared, choices);
    return MakeBlackAndWhiteDib(CutPicture(prepared, choices).value());
}

const char* const Profiles[] = {"clarky.dat", "e387.dat", "goe398.dat", "mh32.dat"};

TEST(PictureTrace, PhotosOfAOnePixelLineTraceAsTheCleanBitmap)
{
    App();
    test::TempDir dir;
    for (const char* profile : Profiles) {
        SCOPED_TRACE(profile);
        const QPolygonF outline = ProfileOutline(profile);
        const std::vector<std::uint8_t> ink = test::CleanInk(outline);
        const std::vector<DrawingPoint> clean = Trace(test::CleanBitmap(outline));

        // A grey JPEG at quality 75, lit unevenly.
        const QImage greyPhoto =
            test::PhotoOf(ink, QColor(235, 235, 235), QColor(60, 60, 60), 3.0, 0, 1).convertToFormat(QImage::Format_Grayscale8);
        const DecodedPicture jpeg = Saved(greyPhoto, "JPEG", 75, dir.File("profile.jpg"));
        // A colour PNG: cream paper, blue ink, a vignette, grain and specks.
        const QImage colourPhoto = test::PhotoOf(ink, QColor(240, 228, 200), QColor(30, 45, 110), 8.0, 60, 2);
        const DecodedPicture png = Saved(colourPhoto, "PNG", -1, dir.File("profile.png"));

        PictureChoices despeckled; // the dialog's defaults, specks removed by size
        despeckled.minSpeck = 10;
        PictureChoices keepAll = despeckled;
        keepAll.keepLargest = false;
        for (const DecodedPicture* picture : {&jpeg, &png}) {
            for (const PictureChoices& choices : {despeckled, keepAll}) {
                int threshold = -1;
                const std::vector<DrawingPoint> traced = Trace(Cut(*picture, choices, &threshold));
                SCOPED_TRACE((picture == &jpeg ? "jpeg, threshold " : "png, threshold ") + std::to_string(threshold) +
                             (choices.keepLargest ? ", largest island" : ", every island"));
                ExpectSameOutline(clean, traced, 1);
            }
        }
    }
}

TEST(PictureTrace, ThickLinesAndPlotsTraceWithinThreePixels)
{
    App();
    test::TempDir dir;
    struct Case {
        const char* what;
        double lineWidth;
        double dotRadius;
        bool title;
    };
    const Case cases[] = {
        {"3-pixel line", 3.0, 0.0, false},
        {"5-pixel line", 5.0, 0.0, false},
        {"plot with dots and a title", 2.0, 4.0, true},
    };
    for (const char* profile : Profiles) {
        const QPolygonF outline = ProfileOutline(profile);
        const std::vector<DrawingPoint> clean = Trace(test::CleanBitmap(outline));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(profile) + ", " + c.what);
            const DecodedPicture png = Saved(test::DrawnOf(outline, c.lineWidth, c.dotRadius, c.title), "PNG", -1,
                                             dir.File("drawn.png"));
            ExpectSameOutline(clean, Trace(Cut(png, PictureChoices{})), 3);
        }
    }
}

// Without the clean-up a thick line is what the recognition cannot take.
TEST(PictureTrace, AThickLineUncleanedPassesThePointLimit)
{
    App();
    test::TempDir dir;
    const QPolygonF outline = ProfileOutline("clarky.dat");
    const DecodedPicture png = Saved(test::DrawnOf(outline, 5.0, 0.0, false), "PNG", -1, dir.File("thick.png"));
    PictureChoices raw;
    raw.thin = false;
    test::UiFixture f;
    AppState state;
    state.client = {800, 600};
    state.doc.view.originX = 10;
    state.doc.view.originY = 300;
    ApplyZoomCommand(state.doc.view, state.choices, CmdZoomOne);
    std::string name = dir.File("thick.png");
    ASSERT_TRUE(OpenPictureFile(state, f.messenger, name, png, raw));
    RunRecognitionCommand(state, f.messenger);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Too many points in the picture (>3000)");
}

} // namespace
} // namespace tv

// The outline tracer on phone-like photos of the real profiles saved as JPEG
// at quality 75, decoded and prepared as the picture command does.
#include "ProfilePictures.h"

#include "picture/trace/OutlineTracer.h"
#include "tests/ProfileCurve.h"
#include "tests/TestSupport.h"
#include "tests/TraceChecks.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tv {
namespace {

// One photo to make and trace: the profile's file, its chord in pixels and the pen's width in
// pixels. The page size, the placement and the error bounds all follow from the chord.
struct JpegCase {
    const char* profile;
    double chord;
    double lineWidth; // 0: the rib filled
};

class JpegPhotos : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegPhotos, TraceWithinTheBounds)
{
    const JpegCase& c = GetParam();
    const std::vector<test::Vec> chords = test::ReadProfileFile(c.profile);
    test::Placement place;
    place.chord = c.chord;
    place.turnDegrees = 1.5; // a photo is never quite square
    // Margins grow with the chord, so the turned profile stays on the page: a chord of 1000 gives
    // left 110, middle 260 and a page of 1220 x 570, while the 1.5 degree turn shifts one end
    // against the other by about 26 px.
    place.left = 60 + 0.05 * c.chord;
    place.middle = 60 + 0.2 * c.chord;
    const test::TrueCurve truth(chords, place);
    const int width = static_cast<int>(c.chord * 1.1 + 120), height = static_cast<int>(0.45 * c.chord + 120);

    GreyImage ink = test::BlankPage(width, height, 255);
    if (c.lineWidth > 0) {
        const std::vector<float> d = test::DistanceField(width, height, truth.Points(), c.lineWidth / 2 + 2);
        // Grey ramps over one pixel centred on the line's edge. For a 2.5 px line, a distance up
        // to 0.75 is black, 1.25 gives 128, and 1.75 or more is white.
        for (std::size_t i = 0; i < d.size(); ++i)
            ink.pixels[i] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(d[i] - c.lineWidth / 2 + 0.5, 0.0, 1.0)));
    } else {
        test::FillOutline(ink, truth.Points(), 0);
    }
    const GreyImage photo = test::PhotoOf(ink, 1.0, 0.7, 5.0, 41);
    // QImage uses these pixels without copying them, so photo must outlive image. The row length
    // is passed because QImage otherwise expects rows padded to 4 bytes, which a 450 px wide page
    // is not.
    QImage image(photo.pixels.data(), photo.width, photo.height, photo.width, QImage::Format_Grayscale8);
    test::TempDir dir;
    const std::string path = dir.File("photo.jpg");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 75));

    const DecodedPicture decoded = test::DecodeFile(path);
    ASSERT_EQ(decoded.status, PictureReadStatus::Ok);
    const PreparedPicture prepared = PreparePicture(decoded.grey);
    const TracePicture picture{prepared.evened, prepared.autoThreshold};
    const TracedOutline r = TraceOutline(picture, TraceRequest{});
    // Only the 300 px chord gets the looser bounds; 1000 already takes the tight ones.
    const bool small = c.chord < 1000;
    const test::Figures f = test::ExpectWholeOutline(r, truth, DefaultTracePoints, c.chord, small ? 2.5 : 1.5);
    EXPECT_LE(f.max, small ? 2.5 : 1.5);
    EXPECT_LE(f.rms, small ? 0.65 : 0.35);
    std::printf("[ figures  ] JPEG %s chord %d: max %.3f px, rms %.3f px\n", c.lineWidth > 0 ? "line" : "filled",
                static_cast<int>(c.chord), f.max, f.rms);
}

INSTANTIATE_TEST_SUITE_P(Profiles, JpegPhotos,
                         testing::Values(JpegCase{"naca2412.dat", 300, 2.5}, JpegCase{"e387.dat", 1000, 2.5},
                                         JpegCase{"sd7062.dat", 3000, 3.0}, JpegCase{"clarky.dat", 1000, 0.0}));

} // namespace
} // namespace tv

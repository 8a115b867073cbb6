// A photographed page straightened as the window does it, on a thread of its own: the share done reported as it
// goes, a cancel honoured at once and the picture then left as it was.
#include "PagePictures.h"

#include "session/StraightenCommands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tv {
namespace {

// A photo (a phone's 12 megapixels at scale 1) with the page's corners
// given as the user would click them.
DecodedPicture Photo(double scale = 1.0)
{
    DecodedPicture decoded;
    decoded.status = PictureReadStatus::Ok;
    decoded.width = static_cast<int>(4000 * scale);
    decoded.height = static_cast<int>(3000 * scale);
    decoded.grey = test::BlankPage(decoded.width, decoded.height, 90);
    for (std::size_t i = 0; i < decoded.grey.pixels.size(); ++i)
        decoded.grey.pixels[i] = static_cast<std::uint8_t>(60 + (i * 7919) % 190);
    return decoded;
}

StraightenChoice Corners(double scale = 1.0)
{
    StraightenChoice choice;
    choice.mode = StraightenMode::Corners;
    choice.corners = {PicturePoint{3790, 170}, PicturePoint{230, 140}, PicturePoint{180, 2870},
                      PicturePoint{3820, 2830}};
    for (PicturePoint& p : choice.corners)
        p = {p.x * scale, p.y * scale};
    return choice;
}

TEST(StraightenPicture, TellsTheShareDoneAsItGoes)
{
    DecodedPicture decoded = Photo(0.5);
    std::vector<double> told;
    const StraightenOutcome outcome = StraightenPicture(decoded, Corners(0.5), [&](double done) {
        told.push_back(done);
        return true;
    });
    ASSERT_EQ(outcome.kind, StraightenOutcome::Kind::Straightened);
    EXPECT_LT(decoded.width, 1850);
    ASSERT_GT(told.size(), 100u);
    EXPECT_EQ(told.front(), 0.0);
    EXPECT_GT(told.back(), 0.99);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

TEST(StraightenPicture, ACancelIsHonouredWithinATenthOfASecondAndLeavesThePictureAsItWas)
{
    const DecodedPicture photo = Photo();
    for (const double at : {0.05, 0.6}) {
        SCOPED_TRACE(at);
        DecodedPicture decoded = photo;
        std::atomic<double> reached{0.0};
        std::atomic<bool> cancel{false}, finished{false};
        StraightenOutcome outcome;
        std::thread worker([&] {
            outcome = StraightenPicture(decoded, Corners(), [&](double done) {
                reached = done;
                return !cancel.load();
            });
            finished = true;
        });
        while (reached.load() < at && !finished.load())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto asked = std::chrono::steady_clock::now();
        cancel = true;
        worker.join();
        const auto stopped = std::chrono::steady_clock::now();
        using Ms = std::chrono::duration<double, std::milli>;
        EXPECT_LT(Ms(stopped - asked).count(), 100.0);
        EXPECT_EQ(outcome.kind, StraightenOutcome::Kind::Cancelled);
        EXPECT_EQ(decoded.width, photo.width);
        EXPECT_EQ(decoded.grey.width, photo.grey.width);
        EXPECT_TRUE(decoded.grey.pixels == photo.grey.pixels);
    }
}

} // namespace
} // namespace tv

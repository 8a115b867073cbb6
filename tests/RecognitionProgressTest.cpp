// The recognition tells the window which pixels it paints white, row by row,
// so the outline is seen being consumed; the result is the same without it.
#include "recognition/Recognition.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace tv {
namespace {

struct Displayed {
    ClientPixels px;
    PaintedImageRect rect;
    ViewTransform view{10, 50, 1.0f};
    Displayed(int w, int h)
    {
        px.width = w;
        px.height = h;
        px.rgb.assign(static_cast<std::size_t>(w) * h, White);
        rect = {0, 0, w, h};
    }
    void Ink(int x, int y) { px.rgb[static_cast<std::size_t>(y) * px.width + x] = Black; }
};

using Eaten = std::map<std::int32_t, std::vector<std::int32_t>>;

TEST(RecognitionProgress, ReportsEveryWhitenedPixelByRowWithTheSameResult)
{
    Displayed a(60, 40), b(60, 40);
    Eaten want;
    for (int x = 5; x < 50; ++x) {
        a.Ink(x, 20), b.Ink(x, 20);
        want[20].push_back(x);
    }
    for (int y = 10; y < 20; ++y) {
        a.Ink(5, y), b.Ink(5, y);
        want[y].push_back(5);
    }
    a.Ink(58, 2), b.Ink(58, 2); // ink too far to be chained is eaten all the same
    want[2].push_back(58);

    test::UiFixture f;
    Drawing told, silent;
    Eaten eaten;
    RecogniseFromPixels(told, a.px, a.rect, a.view, f.messenger,
                        [&](std::int32_t row, std::span<const std::int32_t> columns) {
                            EXPECT_FALSE(eaten.count(row)) << "row told twice";
                            eaten[row].assign(columns.begin(), columns.end());
                        });
    RecogniseFromPixels(silent, b.px, b.rect, b.view, f.messenger);
    EXPECT_EQ(eaten, want);
    EXPECT_EQ(test::Points(told), test::Points(silent));
    EXPECT_EQ(told.count, 45 + 10 + 1);
    EXPECT_EQ(a.px.rgb, b.px.rgb);
}

TEST(RecognitionProgress, TheRowCutShortByTheLimitIsToldBeforeTheMessage)
{
    Displayed d(100, 40); // 31 full rows of 100 pixels: the 3001st is in row 30
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 100; ++x)
            d.Ink(x, y);
    test::UiFixture f;
    Drawing drawing;
    std::size_t told = 0;
    std::int32_t lastRow = -1;
    bool messageBeforeLastRow = false;
    RecogniseFromPixels(drawing, d.px, d.rect, d.view, f.messenger,
                        [&](std::int32_t row, std::span<const std::int32_t> columns) {
                            told += columns.size();
                            lastRow = row;
                            messageBeforeLastRow = !f.ui.messages.empty();
                        });
    EXPECT_EQ(told, 3001u);
    EXPECT_EQ(lastRow, 30);
    EXPECT_FALSE(messageBeforeLastRow);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(drawing.count, 0);
}

} // namespace
} // namespace tv

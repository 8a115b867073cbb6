// The recovery offer at start: what a killed run left is offered once, Yes
// brings its outline back as an unsaved change, No drops it, and a folder
// with nothing to offer goes without a word.
#include "core/Document.h"
#include "core/RunFolder.h"
#include "history/PointEdits.h"
#include "files/ProjectFile.h"
#include "history/Snapshots.h"
#include "session/Recovery.h"
#include "state/AppState.h"
#include "text/ProjectTexts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

TEST(Recovery, TheQuestionInEachLanguage)
{
    EXPECT_EQ(RecoveryQuestionText(2, 42, "21:07"),
              "The last run of TorVelin ended without closing. Recover its outline (42 points, saved at 21:07)?");
    EXPECT_EQ(RecoveryQuestionText(1, 42, "21:07"),
              "La dernière session de TorVelin s'est terminée sans être fermée. Récupérer son contour (42 points, "
              "enregistré à 21:07) ?");
    const std::string clock = LocalClockTime(1'700'000'000);
    ASSERT_EQ(clock.size(), 5u);
    EXPECT_EQ(clock[2], ':');
}

#ifndef _WIN32
// A child process edits (each point a journalled change, so a snapshot) and
// is killed with SIGKILL; its points, as the child had them.
std::vector<DrawingPoint> KilledRun(int points)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        test::UiFixture f;
        Document doc;
        doc.view = {-25, 310, 1.0f};
        doc.imageOffset = {4, -6};
        for (int i = 0; i < points; ++i)
            AppendPoint(doc, f.messenger, 10 * i, (i * 37) % 11 - 5);
        (void)doc.journal.HeldFolder(); // the folder also with nothing in it
        const char ok = 'y';
        (void)!write(fds[1], &ok, 1);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char ok = 0;
    EXPECT_EQ(read(fds[0], &ok, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::vector<DrawingPoint> expected;
    for (int i = 0; i < points; ++i)
        expected.push_back({10 * i, (i * 37) % 11 - 5});
    return expected;
}

TEST(Recovery, AKilledRunsOutlineIsOfferedOnceAndYesBringsItBack)
{
    test::StateHome home;
    const std::vector<DrawingPoint> points = KilledRun(4);
    const std::vector<RecoveryOffer> offers = FindRecoveryOffers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].points, 4);
    EXPECT_EQ(std::filesystem::path(offers[0].snapshot).filename(), "TEMP0003.TVL");

    test::UiFixture f;
    f.ui.answers.push_back(MessageAnswer::Yes);
    AppState state;
    ASSERT_TRUE(OfferRecovery(state, f.messenger, offers));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, RecoveryQuestionText(2, 4, LocalClockTime(offers[0].modified)));
    EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(test::Points(state.doc.drawing), points);
    EXPECT_EQ(state.doc.view.originX, -25);
    EXPECT_EQ(state.doc.view.originY, 310);
    EXPECT_EQ(state.doc.imageOffset, (ImageOffset{4, -6}));
    EXPECT_TRUE(state.unsavedChanges);
    EXPECT_FALSE(std::filesystem::exists(offers[0].folder));
    EXPECT_TRUE(FindRecoveryOffers().empty()); // never offered twice

    // The recovered outline is this run's first snapshot: Undo after an edit comes back to it.
    AppendPoint(state.doc, f.messenger, 500, 0);
    UndoLastChange(state.doc, f.messenger);
    EXPECT_EQ(test::Points(state.doc.drawing), points);
}

TEST(Recovery, NoDropsTheOutlineAndAFolderWithNothingToOfferGoesSilently)
{
    test::StateHome home;
    KilledRun(0); // a folder without a snapshot
    EXPECT_EQ(FindAbandonedRunFolders().size(), 1u);
    EXPECT_TRUE(FindRecoveryOffers().empty());
    EXPECT_TRUE(FindAbandonedRunFolders().empty());

    KilledRun(2);
    const std::vector<RecoveryOffer> offers = FindRecoveryOffers();
    ASSERT_EQ(offers.size(), 1u);
    test::UiFixture f;
    f.ui.answers.push_back(MessageAnswer::No);
    AppState state;
    EXPECT_FALSE(OfferRecovery(state, f.messenger, offers));
    EXPECT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(state.doc.drawing.count, 0);
    EXPECT_FALSE(state.unsavedChanges);
    EXPECT_TRUE(FindAbandonedRunFolders().empty());
}
// After a power cut the newest snapshot may be empty or hold anything: the
// one before it is offered, and Yes brings it back.
TEST(Recovery, ADamagedNewestSnapshotOffersTheOneBeforeIt)
{
    const std::string damages[] = {"", std::string("\x9f\x03zq\x00\xff\r\nECRAN 1", 13),
                                   "OffsetZero 10 240 200\r\nOffsetImage 0 0\r\nECRAN 0 0\r\nECRAN 90 4\r\n"};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage.size());
        test::StateHome home;
        const std::vector<DrawingPoint> points = KilledRun(3);
        std::vector<RecoveryOffer> offers = FindRecoveryOffers();
        ASSERT_EQ(offers.size(), 1u);
        const std::filesystem::path folder = offers[0].folder;
        offers.clear(); // the claim goes with it
        test::WriteFile((folder / "TEMP0002.TVL").string(), damage);
        offers = FindRecoveryOffers();
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(std::filesystem::path(offers[0].snapshot).filename(), "TEMP0001.TVL");
        EXPECT_EQ(offers[0].points, 2);
        test::UiFixture f;
        f.ui.answers.push_back(MessageAnswer::Yes);
        AppState state;
        ASSERT_TRUE(OfferRecovery(state, f.messenger, offers));
        EXPECT_EQ(test::Points(state.doc.drawing), (std::vector<DrawingPoint>{points[0], points[1]}));
    }
    EXPECT_FALSE(IsWholeSnapshot("OffsetZero 1 2 3\r\nOffsetImage 0 0\r\n")) << "no point";
    EXPECT_FALSE(IsWholeSnapshot("OffsetZero 1 2 3\r\nOffsetImage 0 0\r\nECRAN 0 0\r\nECRAN 3 1")) << "cut short";
    EXPECT_TRUE(IsWholeSnapshot("OffsetZero 1 2 3\r\nOffsetImage 0 0\r\nECRAN 0 0\r\nECRAN 3 -1\r\n"));
    // The journal's own text, at the coordinates' far ends (the chord saturates).
    Document far;
    far.drawing = test::MakeDrawing({{-2147483647 - 1, 0}, {2147483647, 5}});
    EXPECT_TRUE(IsWholeSnapshot(ProjectFileText(far)));
}

// While one window's offer stands, the folder is claimed: another window
// finds nothing to offer and removes nothing. Several runs make one offer
// as a list, newest first, with the picture's name.
TEST(Recovery, AnOfferClaimsItsFoldersAndSeveralRunsMakeOneList)
{
    test::StateHome home;
    KilledRun(2);
    std::vector<RecoveryOffer> first = FindRecoveryOffers();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(FindRecoveryOffers().empty()) << "claimed by the first";
    EXPECT_TRUE(std::filesystem::exists(first[0].folder));
    first.clear();
    ASSERT_EQ(FindRecoveryOffers().size(), 1u) << "released with the offer, still there";

    KilledRun(5);
    std::vector<RecoveryOffer> offers = FindRecoveryOffers();
    ASSERT_EQ(offers.size(), 2u);
    offers[0].picture = "/scans/rib.jpg";
    offers[0].modified = 2'000'000'000;
    offers[1].modified = 1'000'000'000;
    EXPECT_EQ(RecoveryOfferText(2, offers[0]), "rib.jpg, " + std::to_string(offers[0].points) + " points, saved at " +
                                                   LocalClockTime(2'000'000'000));
    test::UiFixture f;
    f.ui.listChoices.push_back(1);
    AppState state;
    ASSERT_TRUE(OfferRecovery(state, f.messenger, offers));
    EXPECT_TRUE(f.ui.messages.empty());
    ASSERT_EQ(f.ui.lists.size(), 1u);
    EXPECT_EQ(f.ui.lists[0].text, RecoveryListText(2, 2));
    ASSERT_EQ(f.ui.lists[0].choices.size(), 2u);
    EXPECT_EQ(f.ui.lists[0].choices[0], RecoveryOfferText(2, offers[0]));
    EXPECT_EQ(state.doc.drawing.count, offers[1].points);
    EXPECT_TRUE(FindAbandonedRunFolders().empty()) << "every offered folder goes";
}
#endif

} // namespace
} // namespace tv

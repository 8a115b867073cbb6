// Tests of the message table in both languages and of the two routines that
// show messages.
#include "text/Messages.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

using test::UiFixture;

// Checks message texts first as plain lookups by language and number, then as they reach the user
// through a messenger. The lookup tests call MessageText directly and need no fixture. The display
// tests build a UiFixture, set its language, call ShowMessage or ShowPointLimitMessage, and then
// read back what the fixture's ui recorded: text, caption, icon and buttons. Answers have to be
// queued in the fixture before the call that returns them.
TEST(MessageText, TableInBothLanguages)
{
    struct Row {
        int id;
        const char* french;
        const char* english;
    };
    // Numbers 6 to 11 have a French text only, so the other languages get the numbered fallback: 7
    // gives "Gagné" in French and "err # 7" otherwise. Numbers outside the table fall back in both
    // languages.
    const std::vector<Row> rows = {
        {1, "Trop de points dans le dessin (>3000)", "Too many points in the picture (>3000)"},
        {2, "Impossible de créer : ", "Creation failed : "},
        {3, "Impossible d'écrire : ", "Write failed : "},
        {4, "Voulez-vous sauvegarder ?", "Do you want to save ?"},
        {5, "Problème bulle d'aide", "Problem Tooltip"},
        {6, "Problème d'affichage", "err # 6"},
        {7, "Gagné", "err # 7"},
        {8, "Il faut utiliser une image en noir et blanc !", "err # 8"},
        {9, "Impossible d'ouvrir le fichier", "err # 9"},
        {10, "Barre d'état non créée !", "err # 10"},
        {11, "Barre d'outils non créée !", "err # 11"},
        {12, "err # 12", "err # 12"},
        {0, "err # 0", "err # 0"},
        {-1, "err # -1", "err # -1"},
        {-2147483647 - 1, "err # -2147483648", "err # -2147483648"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MessageText(1, r.id), r.french) << r.id;
        // Only exactly 1 is French.
        for (int language : {2, 0, 3, -1})
            EXPECT_EQ(MessageText(language, r.id), r.english) << r.id << " language " << language;
    }
}

TEST(MessageText, FileNameOnlyForCreateAndWrite)
{
    // Over 400 characters long, so a text cut to a short fixed length would fail the comparisons.
    const std::string path = "/home/me/a very long folder name/" + std::string(400, 'x') + "/wing.DAT";
    EXPECT_EQ(MessageText(1, 2, path), "Impossible de créer : " + path);
    EXPECT_EQ(MessageText(2, 2, path), "Creation failed : " + path);
    EXPECT_EQ(MessageText(1, 3, path), "Impossible d'écrire : " + path);
    EXPECT_EQ(MessageText(2, 3, path), "Write failed : " + path);
    EXPECT_EQ(MessageText(1, 2), "Impossible de créer : ");
    // For these numbers a file name passed by the caller must leave the text unchanged.
    for (int id : {1, 4, 5, 6, 9, 11, 12, 0}) {
        EXPECT_EQ(MessageText(1, id, path), MessageText(1, id)) << id;
        EXPECT_EQ(MessageText(2, id, path), MessageText(2, id)) << id;
    }
}

TEST(ShowMessage, CaptionIconButtonsAndAnswer)
{
    UiFixture f;
    f.language = 2;
    // Answers are handed out in call order: Yes, then No. The third call below finds none left and
    // expects Ok.
    f.ui.answers = {MessageAnswer::Yes, MessageAnswer::No};
    EXPECT_EQ(ShowMessage(f.messenger, MsgSaveChanges, std::nullopt, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(ShowMessage(f.messenger, MsgSaveChanges, std::nullopt, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(ShowMessage(f.messenger, MsgNeedBlackAndWhite), MessageAnswer::Ok);
    // Stops the test here on a wrong count, since the lines below index up to messages[2].
    ASSERT_EQ(f.ui.messages.size(), 3u);
    EXPECT_EQ(f.ui.messages[0].text, "Do you want to save ?");
    EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(f.ui.messages[2].text, "err # 8");
    EXPECT_EQ(f.ui.messages[2].buttons, MessageButtons::Ok);
    for (const auto& m : f.ui.messages) {
        EXPECT_EQ(m.caption, "TorVelin");
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(f.ui.sounds.empty());
}

TEST(ShowMessage, LanguageIsReadWhenTheMessageIsShown)
{
    UiFixture f;
    f.language = 1;
    ShowMessage(f.messenger, MsgCannotCreate, std::string("C:\\a.DAT"));
    // Same messenger, new language: a language remembered from the first call would make the
    // second text French.
    f.language = 2;
    ShowMessage(f.messenger, MsgCannotCreate, std::string("C:\\a.DAT"));
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0].text, "Impossible de créer : C:\\a.DAT");
    EXPECT_EQ(f.ui.messages[1].text, "Creation failed : C:\\a.DAT");
}

// The text and the caption "Erreur" stay the same even with language 2, unlike ShowMessage, whose
// caption is "TorVelin".
TEST(ShowPointLimitMessage, FrenchInBothLanguages)
{
    for (int language : {1, 2}) {
        // A new fixture for each language keeps the expected message count at one.
        UiFixture f;
        f.language = language;
        ShowPointLimitMessage(f.messenger);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, "Pas plus de 3000 points");
        EXPECT_EQ(f.ui.messages[0].caption, "Erreur");
        EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Exclamation);
    }
}

} // namespace
} // namespace tv

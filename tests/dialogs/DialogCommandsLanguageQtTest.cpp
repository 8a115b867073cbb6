// The window in French and in English: every text it shows (menus, toolbar
// tips, dialogs, file filters) is of its language, a change of language in
// the other parameters applies to the menu at once, and Escape closes each
// dialog opened from its command.
#include "tests/dialogs/DialogTestSupport.h"

#include "desktop/MainWindow.h"
#include "desktop/StatusBar.h"
#include "desktop/dialogs/TipAndAboutDialogs.h"
#include "session/CommandIds.h"
#include "session/FileCommands.h"
#include "session/OtherParameters.h"
#include "settings/SettingsStore.h"
#include "text/DialogCaptions.h"
#include "text/DialogTemplates.h"
#include "text/MenuTexts.h"
#include "text/StringTable.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <map>
#include <memory>
#include <set>

namespace tv::test {
namespace {

QString Q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The words of a text, lower case, of two letters or more ("&Fichier" gives
// "fichier", "Zoom x&0,5" gives "zoom").
std::set<QString> Words(const QString& text)
{
    std::set<QString> words;
    QString word;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetter()) {
            word += c.toLower();
        } else if (c != QLatin1Char('&')) {
            if (word.size() >= 2)
                words.insert(word);
            word.clear();
        }
    }
    return words;
}

void AddWords(std::set<QString>& to, const QString& text)
{
    const std::set<QString> w = Words(text);
    to.insert(w.begin(), w.end());
}

const std::vector<int> OpenCommandIds{CmdOpenImage, CmdOpenProject, CmdOpenDat, CmdOpenWng,
                                      CmdOpenKelmora, CmdOpenDxf, CmdOpenKoo};

// The words of every text the tables give a window of that language: a
// resource the language does not relabel is shown as the template has it.
std::set<QString> TableWords(int language)
{
    const bool french = language == 1;
    std::set<QString> words;
    for (const MenuRow& row : MenuTemplate()) {
        const std::string_view label = french ? row.french : row.english;
        AddWords(words, Q(label.empty() ? row.templateLabel : label));
    }
    for (int id = 0; id < 41000; ++id)
        if (const std::optional<std::string> tip = TooltipText(language, id))
            AddWords(words, Q(*tip));
    for (const int t : {AboutTemplate, GraphicsParametersTemplate, DeformationsTemplate, CoordinatesListTemplate,
                        PointCoordinatesTemplate, OtherParametersTemplate, TipOfTheDayTemplate}) {
        std::map<int, std::string_view> english;
        if (!french)
            for (const CaptionText& c : EnglishCaptions(t))
                english[c.id] = c.text;
        const DialogTemplate& dialog = *FindDialogTemplate(t);
        AddWords(words, Q(english.count(DialogCaptionId) ? english[DialogCaptionId] : dialog.caption));
        for (const ControlTemplate& c : dialog.controls)
            AddWords(words, Q(english.count(c.id) ? english[c.id] : c.text));
    }
    // The file dialogs' own words, named here and not taken from the code under test.
    AddWords(words, french ? "Fichiers Bitmap DIB DAT KOO TVL WNG DXF Images Tous les fichiers"
                           : "Bitmap DIB DAT KOO TVL WNG DXF files Images All files");
    return words;
}

// The words only the other language's tables hold: a sign that a text is in
// the other language.
std::set<QString> OtherLanguageWords(int language)
{
    const std::set<QString> own = TableWords(language);
    std::set<QString> other;
    for (const QString& w : TableWords(language == 1 ? 2 : 1))
        if (!own.count(w))
            other.insert(w);
    return other;
}

class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (window)
            window->close();
    }

    void Open(int language)
    {
        dir = std::make_unique<TempDir>();
        WriteFile(dir->File("TorVelin.ini"), "[TORVELIN]\r\nTips=0\r\n");
        window.reset(); // the window speaks to the store it was given: it goes first
        store = std::make_unique<SettingsStore>(dir->File("TorVelin.ini"));
        if (window)
            window->close();
        window = std::make_unique<MainWindow>(*store, ui, language);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        (void)QTest::qWaitFor([this] { return window->isActiveWindow(); });
    }

    QStringList MenuLabels() const
    {
        QStringList labels;
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->isSeparator())
                    continue;
                labels << a->text();
                if (a->menu())
                    walk(a->menu()->actions());
            }
        };
        walk(window->menuBar()->actions());
        return labels;
    }

    // The toolbar's tips as they are asked for, and what the status bar shows of them.
    QStringList ToolbarTips() const
    {
        QStringList tips;
        for (QAction* action : window->ToolBar()->actions()) {
            QWidget* button = window->ToolBar()->widgetForAction(action);
            if (action->isSeparator() || !button)
                continue;
            window->Status()->SetPartText(0, QString());
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(button, &help);
            if (!window->Status()->PartText(0).isEmpty())
                tips << window->Status()->PartText(0);
        }
        return tips;
    }

    // The texts of the dialog a command opens, closed with Escape.
    QStringList DialogTexts(int command, bool* closedByEscape)
    {
        QStringList texts;
        bool opened = false;
        OnNextModal([&](TemplateDialog& d) {
            opened = true;
            texts << d.windowTitle();
            for (QLabel* l : d.findChildren<QLabel*>())
                texts << l->text();
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                texts << b->text();
            for (QGroupBox* g : d.findChildren<QGroupBox*>())
                texts << g->title();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        window->RunCommand(command);
        EXPECT_TRUE(opened) << command;
        *closedByEscape = opened && !QApplication::activeModalWidget();
        texts.removeAll(QString());
        return texts;
    }

    std::map<QString, QString> ShownTexts(int language)
    {
        Open(language);
        std::map<QString, QString> shown; // text -> where
        for (const QString& t : MenuLabels())
            shown[t] = "menu";
        for (const QString& t : ToolbarTips())
            shown[t] = "toolbar tip";
        window->State().doc.drawing = MakeDrawing({{40, 30}, {200, 60}});
        for (const int command :
             {CmdDeformations, CmdCoordinatesList, CmdGraphicsParameters, CmdOtherParameters, CmdAbout}) {
            bool closed = false;
            for (const QString& t : DialogTexts(command, &closed))
                shown[t] = "dialog " + QString::number(command);
            EXPECT_TRUE(closed) << "Escape leaves dialog " << command << " open";
        }
        OnNextModal([&](TemplateDialog& d) {
            shown[d.windowTitle()] = "tip of the day";
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                shown[b->text()] = "tip of the day";
            for (QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    shown[l->text()] = "tip of the day";
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        RunTipOfTheDayDialog({window.get(), window->Client(), [] {}}, *store, language);
        ui.fileDialogs.clear();
        for (const int command : OpenCommandIds)
            window->RunCommand(command);
        window->RunCommand(CmdOpenPicture);
        for (const FileDialogRequest& request : ui.fileDialogs)
            for (const FileFilter& f : request.filters)
                shown[Q(f.description)] = "file filter";
        return shown;
    }

    std::unique_ptr<TempDir> dir;
    ScriptedUi ui;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;
};

TEST_F(LanguageTest, NoTextOfTheOtherLanguageInEitherWindow)
{
    // A described resource the other language does not relabel ("Cancel" in
    // the French Deformations, "Bip" in the English sound buttons) is of both.
    for (const int language : {1, 2}) {
        const std::set<QString> foreign = OtherLanguageWords(language);
        ASSERT_GT(foreign.size(), 20u);
        const std::map<QString, QString> shown = ShownTexts(language);
        ASSERT_GT(shown.size(), 60u);
        for (const auto& [text, where] : shown)
            for (const QString& w : Words(text))
                EXPECT_FALSE(foreign.count(w)) << "language " << language << ", " << where.toStdString() << ": \""
                                               << text.toStdString() << "\" holds \"" << w.toStdString() << "\"";
    }
}

TEST_F(LanguageTest, ChoosingALanguageRelabelsTheMenuAsAStartInItWould)
{
    Open(1);
    const QStringList french = MenuLabels();
    const QStringList frenchTips = ToolbarTips();
    Open(2);
    const QStringList english = MenuLabels();
    const QStringList englishTips = ToolbarTips();
    ASSERT_NE(french, english);
    ASSERT_NE(frenchTips, englishTips);

    for (const auto& [choose, labels, tips] :
         {std::tuple{OtherFrenchButton, french, frenchTips}, std::tuple{OtherEnglishButton, english, englishTips}}) {
        window->Status()->SetPartText(0, "tip of before");
        OnNextModal([choose = choose](TemplateDialog& d) {
            Click(d, choose);
            Click(d, OtherOkButton);
        });
        window->RunCommand(CmdOtherParameters);
        EXPECT_TRUE(window->Status()->PartText(0).isEmpty());
        EXPECT_EQ(MenuLabels(), labels) << choose;
        EXPECT_EQ(ToolbarTips(), tips) << choose;
    }
}

} // namespace
} // namespace tv::test

// The Qt side of the user interface: the closing question ignores Escape,
// the file dialogs start where the buffer says, the save dialog asks before
// replacing the file the writer will write, and the current folder follows
// the chosen file.
#include "desktop/QtUserInterface.h"

#include "TestSupport.h"
#include "WhenModalOpens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace tv {
namespace {

using test::WhenModalOpens;

TEST(QtUserInterface, EscapeDoesNotAnswerTheYesNoQuestion)
{
    QtUserInterface ui;
    bool escapeKeptItOpen = false;
    WhenModalOpens([&](QWidget* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        escapeKeptItOpen = box->isVisible();
        auto* question = qobject_cast<QMessageBox*>(box);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->icon(), QMessageBox::Warning);
        EXPECT_EQ(question->windowTitle(), "TorVelin");
        question->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(ui.ShowMessageBox("Do you want to save ?", "TorVelin", MessageButtons::YesNo, MessageIcon::Exclamation),
              MessageAnswer::Yes);
    EXPECT_TRUE(escapeKeptItOpen);
}

TEST(QtUserInterface, OpenDialogStartsInTheBuffersFolderOrHome)
{
    test::TempDir dir;
    QtUserInterface ui;
    const QString home = QDir::homePath();
    struct Case {
        std::string start;
        QString folder;
        QString name;
    };
    const Case cases[] = {
        {"C:\\TORVELIN/*.BMP", home, "*.BMP"}, // the default folder does not exist here
        {dir.File("*.DAT"), QString::fromStdString(dir.Path().string()), "*.DAT"},
        {"wing.DAT", QDir::currentPath(), "wing.DAT"}, // a bare name is the current folder's, not home's
    };
    for (const Case& c : cases) {
        QString shownFolder, shownName;
        WhenModalOpens([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dialog);
            shownFolder = dialog->directory().absolutePath();
            shownName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            dialog->reject();
        });
        EXPECT_EQ(ui.PickOpenFile({c.start, {{"Fichiers DAT (*.DAT)", "*.dat"}}}), std::nullopt);
        EXPECT_EQ(shownFolder, QDir(c.folder).absolutePath());
        EXPECT_EQ(shownName, c.name);
    }

    // A typed name of a missing file is chosen all the same, and the current folder follows it.
    const QString before = QDir::currentPath();
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("missing.dat");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(ui.PickOpenFile({dir.File("*.DAT"), {{"Fichiers DAT (*.DAT)", "*.dat"}}}), dir.File("missing.dat"));
    EXPECT_EQ(QDir(QDir::currentPath()).canonicalPath(), QDir(QString::fromStdString(dir.Path().string())).canonicalPath());
    QDir::setCurrent(before);
}

// The dialog asks about the file the writer will write (wing.DAT for a typed
// "wing", which the dialog makes wing.bmp); No goes back to the dialog.
TEST(QtUserInterface, SaveDialogAsksBeforeReplacingTheWrittenFile)
{
    test::TempDir dir;
    test::WriteFile(dir.File("wing.DAT"), "old");
    QtUserInterface ui;
    FileDialogRequest request{dir.File("wing.TVL"), {{"Fichiers DAT (*.DAT)", "*.dat"}}};
    request.writtenName = [](const std::string& chosen) {
        return chosen.substr(0, chosen.rfind('.')) + ".DAT";
    };
    int questions = 0;
    int dialogs = 0;
    std::function<void(QWidget*)> step = [&](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            ++dialogs;
            if (dialogs == 3) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("wing");
            WhenModalOpens(step);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, through the public entry
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            ++questions;
            EXPECT_TRUE(box->text().contains("wing.DAT")) << box->text().toStdString();
            if (questions == 1)
                WhenModalOpens(step); // No: the dialog comes back; Yes ends it, and nothing may wait past the test
            box->button(questions == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
        }
    };
    WhenModalOpens(step);
    // First: No, the dialog again; then Yes: chosen.
    EXPECT_EQ(ui.PickSaveFile(request), dir.File("wing.bmp"));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(dialogs, 2);
}

// A folder is no name to save under ("." or "sub/" typed, or a name of an
// existing folder): the dialog stays open until a file name is given, so
// the writer never makes a hidden ".DAT" in a folder.
TEST(QtUserInterface, SaveDialogTakesNoFolderForAName)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "sub");
    QtUserInterface ui;
    FileDialogRequest request{dir.File("wing.DAT"), {{"Fichiers DAT (*.DAT)", "*.dat"}}};
    const QStringList typed = {".", "sub/", "..", "wing"};
    int step = 0;
    std::function<void(QWidget*)> type = [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || step >= typed.size()) {
            if (dialog)
                dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed[step++]);
        if (step < typed.size())
            WhenModalOpens(type);
        static_cast<QDialog*>(dialog)->accept();
    };
    WhenModalOpens(type);
    const std::optional<std::string> chosen = ui.PickSaveFile(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(step, typed.size());
    EXPECT_EQ(std::filesystem::path(*chosen).filename(), "wing.bmp") << *chosen;
}

} // namespace
} // namespace tv

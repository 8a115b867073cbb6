// The real main window on the offscreen platform for a test: a settings
// file of its own, the scripted user interface, and the client's helpers.
#pragma once

#include "desktop/MainWindow.h"
#include "desktop/StatusBar.h"
#include "settings/SettingsStore.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace tv {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteFile(Ini(), "[TORVELIN]\r\nTips=0\r\n"); }
    void TearDown() override
    {
        if (window) {
            window->State().unsavedChanges = false; // no question at the end of a test
            window->close();
        }
    }
    std::string Ini() const { return dir.File("TorVelin.ini"); }

    void Open(int language = 2)
    {
        window.reset(); // the window speaks to the store it was given: it goes first
        store = std::make_unique<SettingsStore>(Ini());
        window = std::make_unique<MainWindow>(*store, ui.ui, language);
        ui.language = language;
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        canvas = window->Client();
        canvas->repaint(); // the first paint places origin y
        State().doc.view = {10, 200, 1.0f};
    }
    AppState& State() { return window->State(); }
    std::vector<DrawingPoint> Points() { return test::Points(State().doc.drawing); }
    void Click(QPoint at, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(canvas, b, m, at);
    }
    void Key(int key, Qt::KeyboardModifiers m = {}) { QTest::keyClick(canvas, static_cast<Qt::Key>(key), m); }
    QString Part(int i) { return window->Status()->PartText(i); }
    QImage Shot()
    {
        canvas->repaint();
        return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QString MenuLabel(int id) { return window->MenuAction(id)->text(); }

    test::TempDir dir;
    test::UiFixture ui;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;
    QWidget* canvas = nullptr;
};

} // namespace tv

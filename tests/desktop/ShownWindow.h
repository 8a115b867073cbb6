// The real main window shown on the offscreen platform with settings of its own, for the command tests.
#pragma once

#include "desktop/MainWindow.h"
#include "settings/SettingsStore.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace tv::test {

class ShownWindow : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(dir.File("TorVelin.ini"), "[TORVELIN]\r\nTips=0\r\n"); }
    void TearDown() override
    {
        if (window) {
            window->State().unsavedChanges = false; // no closing question
            window->close();
        }
    }
    // The window in that language, painted once, so the origin is placed.
    void Open(int language)
    {
        window.reset(); // the window speaks to the store it was given: it goes first
        store = std::make_unique<SettingsStore>(dir.File("TorVelin.ini"));
        window = std::make_unique<MainWindow>(*store, ui.ui, language);
        ui.language = language;
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Client()->repaint();
    }
    AppState& State() { return window->State(); }

    TempDir dir;
    UiFixture ui;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;
};

} // namespace tv::test

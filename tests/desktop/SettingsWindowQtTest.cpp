// The window and its settings file: the paint reads no file, and a settings
// lock held by another program costs the window nothing but a note.
#include "desktop/MainWindow.h"
#include "desktop/StatusBar.h"
#include "session/CommandIds.h"
#include "settings/SettingsStore.h"

#include "TestSupport.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <chrono>

#ifdef __linux__
#include <sys/inotify.h>
#endif
#ifdef __linux__
#include <unistd.h>
#endif

namespace tv {
namespace {

#ifdef __linux__
// Every repaint draws the marks with the size and colours of the settings:
// they come from memory, not from the file.
TEST_F(WindowTest, RepaintsOpenNoSettingsFile)
{
    test::WriteFile(Ini(), "[TORVELIN]\r\nTips=0\r\nTaille_Croix=8\r\nCouleur_Trait=255\r\n");
    Open();
    State().doc.drawing[State().doc.drawing.count++] = {50, 50};
    State().doc.drawing[State().doc.drawing.count++] = {150, 80};
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.Path().c_str(), IN_OPEN | IN_ACCESS), 0);
    for (int i = 0; i < 20; ++i)
        canvas->repaint();
    alignas(inotify_event) char buf[4096];
    EXPECT_LT(read(watch, buf, sizeof buf), 0) << "a repaint opened the settings file";
    close(watch);
}
#endif

#ifndef _WIN32
// The first start's Tips item with TorVelin.ini.lock held elsewhere (flock
// ... sleep 900): the menu answers at once, the status bar says why the
// change waits, and the change reaches the file once the lock is free.
TEST_F(WindowTest, AHeldSettingsLockIsSaidOnceAndTheChangeFollowsLater)
{
    Open();
    test::LockHolder holder(Ini() + ".lock");
    ASSERT_TRUE(holder.Held());
    const auto start = std::chrono::steady_clock::now();
    window->MenuAction(CmdToggleTips)->trigger();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(window->MenuAction(CmdToggleTips)->isChecked());
    EXPECT_EQ(Part(0), "Settings locked: written later");
    EXPECT_EQ(test::ReadFile(Ini()), "[TORVELIN]\r\nTips=0\r\n");

    ASSERT_TRUE(holder.Release());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store->HasPending(); }, 3000));
    EXPECT_EQ(test::ReadFile(Ini()), "[TORVELIN]\r\nTips=1\r\n");
}
#endif

} // namespace
} // namespace tv

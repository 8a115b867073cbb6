// A test of this program started again as a child process, killed with
// SIGKILL once it says it is ready: a crash, for the recovery tests.
#pragma once

#ifndef _WIN32

#include "core/Drawing.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

// Runs the test named by filter in a child on the offscreen platform with
// TORVELIN_TEST_READY=ready and the given variables, waits (a generous
// while) until it has written that file, and kills it. Returns whether the
// child got ready.
inline bool KillChildOnceReady(const std::string& filter, const std::string& ready,
                               const std::vector<std::pair<QString, QString>>& variables = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TORVELIN_TEST_READY", QString::fromStdString(ready));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromStdString("--gtest_filter=" + filter)});
    if (!child.waitForStarted())
        return false;
    for (int i = 0; i < 3000 && !std::filesystem::exists(ready); ++i)
        QTest::qWait(10);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();
    return std::filesystem::exists(ready);
}

// "x y" per point, one a line: what a child says it shows.
inline std::string PointLines(const Drawing& drawing)
{
    std::string lines;
    for (const DrawingPoint& p : drawing)
        lines += std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    return lines;
}

// The child's side: writes the points it shows to the ready file whole
// (written aside, then renamed), then waits to be killed.
[[noreturn]] inline void SayReadyAndWait(const std::string& ready, const Drawing& drawing)
{
    WriteFile(ready + ".part", PointLines(drawing));
    std::filesystem::rename(ready + ".part", ready);
    for (;;)
        QTest::qWait(1000);
}

} // namespace tv::test

#endif

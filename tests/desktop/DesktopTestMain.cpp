// The entry of the desktop tests: one application on the offscreen platform
// unless a display is asked for, the "C" locale that Qt's start-up replaced
// with the user's, and a state folder of their own.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows' run folders never go to the user's state folder, where a
    // test that fails half-way would leave one for the next real run. A
    // crash child (TORVELIN_TEST_READY) keeps the folder its parent gave it,
    // where the parent looks for what it left.
    QTemporaryDir state;
    if (qEnvironmentVariableIsEmpty("TORVELIN_TEST_READY"))
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

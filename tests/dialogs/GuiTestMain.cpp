// The dialog tests' main: one QApplication on the offscreen platform.
#include "tests/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// An action scheduled for a dialog that never opened must not act on the
// next test's dialog.
class DropPendingActions : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        qDeleteAll(tv::test::PendingModalActions().children());
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DropPendingActions);
    return RUN_ALL_TESTS();
}

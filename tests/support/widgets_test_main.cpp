// Test main for widget tests: one QApplication on the offscreen platform, so the tests run
// without a display, and the XDG directories in a scratch directory of the run, so what Qt
// keeps there by itself (the file dialog's history) never reaches the user's own.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

#include "support/xdgsandbox.h"

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir scratch;
    std::optional<lumo::test::XdgSandbox> sandbox;
    if (scratch.isValid())
        sandbox.emplace(scratch.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

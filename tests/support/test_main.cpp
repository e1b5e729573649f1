// Every suite's entry point: an offscreen QApplication that can host the
// embedded browser, then GoogleTest. Dialogs are scripted per test.
#include "platform/browser/browser_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

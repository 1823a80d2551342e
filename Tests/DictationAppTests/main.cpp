/*
 * Starts the Qt test program: the platform is settled before QApplication reads it, then the hooks
 * go in and the tests run.
 */
#include "AppTestSupport/HangWatch.h"
#include "QtSupport/ScrollAreaAccessible.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // Test discovery runs this binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorvi::app::ScrollAreaAccessible::install();
    testing::InitGoogleMock(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}

#include "AppTestSupport/HangWatch.h"

#include <QApplication>
#include <gmock/gmock.h>

// Runs on the private X desktop of with-desktop.sh (the xcb platform).
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}

#include "AppTestSupport/HangWatch.h"

#include <QApplication>
#include <gmock/gmock.h>

// Runs on the private headless KWin of Wayland/with-kwin.sh; our own windows,
// if any, are offscreen. The target programs it starts say which display they use.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}

#include "AppTestSupport/HangWatch.h"

#include <QApplication>
#include <gmock/gmock.h>

// Runs on the private headless sway of Wayland/with-sway.sh; our own windows,
// if any, are offscreen. The target programs it starts are native Wayland clients.
int main(int argc, char** argv)
{
    qputenv("GDK_BACKEND", "wayland");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}

#include "AppTestSupport/HangWatch.h"

#include <QApplication>
#include <gmock/gmock.h>

// Runs on the private headless mutter of Mutter/with-mutter.sh; our own
// windows, if any, are offscreen. The target programs it starts are native
// Wayland clients unless a test asks for X.
int main(int argc, char** argv)
{
    qputenv("GDK_BACKEND", "wayland");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}

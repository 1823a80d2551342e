#include "AppTestSupport/HangWatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gmock/gmock.h>

// Runs on the private X desktop of Desktop/with-desktop.sh (the xcb platform),
// whose home folder is a fresh temporary one.
int main(int argc, char** argv)
{
    // The desktop entry by which the Qt target is known, in place before the
    // first look at the installed applications.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(applications);
    QFile entry(applications + QStringLiteral("/org.zorvi.TypingTarget.desktop"));
    if (entry.open(QIODevice::WriteOnly))
        entry.write("[Desktop Entry]\nType=Application\nName=Typing target\nExec=true\n"
                    "StartupWMClass=zorvi-qt-field\n");
    entry.close();
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}

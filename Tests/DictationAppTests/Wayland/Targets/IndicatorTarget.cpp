// The floating indicator alone, at rest, in a program started as the
// application starts: the toolkit's platform chosen by the application's own
// rule, so that on a Wayland desktop it is native or on XWayland as the
// application would be. It prints "shown PLATFORM" once the indicator is on
// screen, or "windowless PLATFORM" at once where it shows no window on this
// display, and runs until it is ended. With --notice it then tells the user
// that a dictation was left on the clipboard.
#include "Indicator/IndicatorState.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "Notices/Notice.h"
#include "Shell/ProcessEntry.h"
#include "Twins/InMemoryDefaults.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> toolkit = zorvi::app::ProcessEntry::toolkitArguments({argv, argv + argc});
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkit)
        toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkit.size());
    QApplication application(toolkitArgc, toolkitArgv.data());

    zorvi::app::IndicatorPanel panel(zorvi::app::IndicatorPanel::Setup {
        .defaults = std::make_shared<zorvi::InMemoryDefaults>(),
        .frames = &zorvi::app::CharacterFrames::shared(),
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!panel.isOnScreen())
            return;
        watch.stop();
        std::printf("shown %s\n", qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);
    });
    if (panel.windowless()) {
        std::printf("windowless %s\n", qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);
    } else {
        watch.start(20);
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--notice")))
        panel.show(zorvi::IndicatorState::notice(zorvi::Notice(zorvi::NoticeKind::copiedPressCmdV)));
    return QApplication::exec();
}

#include "Shell/ProcessEntry.h"

#include "Adapters/Settings/PreferencesSaveWatch.h"
#include "Glyphs/BrandMark.h"
#include "Launch/CommandLine.h"
#include "Launch/OnboardingSeed.h"
#include "Platform/Keyring/SecretServiceKeychain.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/BundleInfo.h"
#include "Platform/System/HeapReturn.h"
#include "Platform/System/LaunchAtLogin.h"
#include "Platform/System/TerminationSignals.h"
#include "Platform/Wayland/LayerPanel.h"
#include "QtSupport/AppLog.h"
#include "QtSupport/ScrollAreaAccessible.h"
#include "Shell/AppDelegate.h"
#include "Shell/ImageModes.h"
#include "Shell/InstanceHandOver.h"
#include "Shell/SingleInstance.h"
#include "Support/JsonFileDefaults.h"
#include "Support/LogLine.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

namespace zorvi::app::ProcessEntry {

namespace {

void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("Zorvi"));
    // Ties our windows to zorvi.desktop (its icon, StartupWMClass and actions).
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvi"));
    // Every window's icon: the installed one of the icon theme, else the mark
    // drawn here (a build run from its tree has no icon installed).
    QIcon drawn;
    for (const int pixels : {16, 32, 48, 64, 128, 256})
        drawn.addPixmap(QPixmap::fromImage(BrandMark::appIconBitmap(pixels)));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zorvi"), drawn));
}

// The image modes draw offscreen: they show no window and need no display.
int runImageMode(int argc, char** argv, const CommandLine::Mode& mode)
{
    if (const auto* snapshot = std::get_if<CommandLine::Snapshot>(&mode))
        return ImageModes::run(argc, argv, *snapshot);
    if (const auto* makeIcon = std::get_if<CommandLine::MakeIcon>(&mode))
        return ImageModes::run(*makeIcon);
    return 0;
}

// The modes that only print: they need no display and touch no file.
std::optional<int> runTextMode(int argc, char** argv, const CommandLine::Mode& mode)
{
    if (std::holds_alternative<CommandLine::Help>(mode)) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (std::holds_alternative<CommandLine::Version>(mode)) {
        // The bundle's keys are looked for beside the executable first.
        QCoreApplication application(argc, argv);
        std::printf("Zorvi %s\n", BundleInfo::main().shortVersion().value_or("?").c_str());
        return 0;
    }
    if (const auto* unknown = std::get_if<CommandLine::UnknownFlag>(&mode)) {
        std::fprintf(stderr, "zorvi: unknown option %s\nTry \"zorvi --help\" for the options.\n",
            logLine(unknown->flag).c_str());
        return 2;
    }
    return std::nullopt;
}

} // namespace

// The arguments the toolkit is started with. On a Wayland desktop our windows
// are native where the compositor offers layer surfaces, on which the
// indicator floats without ever taking the keyboard (sway and the other
// wlroots desktops, KWin); elsewhere (GNOME's mutter) they are X windows on
// XWayland, where the indicator is an override-redirect window that no
// compositor focuses. A platform the user names is kept.
std::vector<std::string> toolkitArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::string> toolkit = arguments;
    if (toolkit.empty() || !GraphicalSession::nativeWayland())
        return toolkit;
    const std::string named = GraphicalSession::requestedPlatform(arguments);
    if (!named.empty() && named != "wayland")
        return toolkit;
    if (LayerPanel::offered()) {
        LayerPanel::prepare();
        if (named.empty())
            toolkit.insert(toolkit.begin() + 1, {"-platform", "wayland"});
    } else if (named.empty() && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        toolkit.insert(toolkit.begin() + 1, {"-platform", "xcb"});
    }
    return toolkit;
}

void seedOnboardingStep(Defaults& defaults)
{
    const std::string key(OnboardingSeed::stepKey);
    if (const auto step = OnboardingSeed::stepToStore(defaults.object(key), AppPaths::hadPriorInstall()))
        defaults.set(key, *step);
}

int run(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    const CommandLine::Mode mode = CommandLine::mode(arguments);
    if (const std::optional<int> status = runTextMode(argc, argv, mode))
        return *status;
    if (!std::holds_alternative<CommandLine::Run>(mode))
        return runImageMode(argc, argv, mode);
    // The executable handed over before it loaded this library when an
    // instance listened; one may have begun to since, and nothing of Qt exists yet.
    if (const std::optional<int> status = InstanceHandOver::handToRunning(arguments))
        return *status;
    if (const std::optional<std::string> problem = GraphicalSession::unreachable(arguments)) {
        std::fprintf(stderr, "zorvi: %s; Zorvi runs in a desktop session\n", logLine(*problem).c_str());
        return 1;
    }

    // A session runs for days: what a dictation frees must not stay with the process.
    HeapReturn::handBackLargeBlocks();
    std::vector<std::string> toolkit = toolkitArguments(arguments);
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkit)
        toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkit.size());
    QApplication application(toolkitArgc, toolkitArgv.data());
    nameApplication();
    ScrollAreaAccessible::install();
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
    const Diagnostics diagnostics = AppLog::diagnostics();

    // A later start hands over its arguments before it touches any file.
    SingleInstance instance;
    switch (
        instance.claim(arguments, static_cast<int>(std::chrono::milliseconds(InstanceHandOver::patience).count()))) {
    case SingleInstance::Role::primary:
        break;
    case SingleInstance::Role::handedOver:
        return 0;
    case SingleInstance::Role::unanswered:
        return InstanceHandOver::sayUnanswered();
    case SingleInstance::Role::refused:
        return InstanceHandOver::sayRefused(instance.refusal());
    }

    const auto defaults = JsonFileDefaults::openStandard(JsonFileDefaults::defaultFolder(), diagnostics);
    AppPaths::migrateLegacyData(*defaults, diagnostics);
    seedOnboardingStep(*defaults);

    // A keyring the user does not unlock is told once: the history cannot be kept meanwhile.
    AppDelegate* keyringNotice = nullptr;
    const auto keychain = std::make_shared<SecretServiceKeychain>([&application, &keyringNotice] {
        QMetaObject::invokeMethod(
            &application,
            [&keyringNotice] {
                if (keyringNotice)
                    keyringNotice->keyringRefused();
            },
            Qt::QueuedConnection);
    });
    AppDelegate delegate(AppDelegate::Setup {
        .defaults = defaults,
        .bundle = BundleInfo::main(),
        .keychain = keychain,
        .launchAtLogin = std::make_shared<LaunchAtLogin>(LaunchAtLogin::standard()),
        .diagnostics = diagnostics,
        .arguments = arguments,
    });
    keyringNotice = &delegate;
    instance.onArguments = [&delegate](const std::vector<std::string>& handed) { delegate.handleArguments(handed); };
    // Preferences the disk refuses are kept, tried again, and told to the user once.
    PreferencesSaveWatch preferencesWatch(defaults, [&delegate](const Notice& notice) { delegate.showNotice(notice); });

    TerminationSignals signals;
    QObject::connect(&signals, &TerminationSignals::received, &application, [diagnostics](int number) {
        diagnostics.log("application: quitting on signal " + std::to_string(number));
        QCoreApplication::quit();
    });
    QObject::connect(
        &application, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });

    delegate.applicationWillFinishLaunching();
    QTimer::singleShot(0, &delegate, [&delegate, &arguments, diagnostics] {
        delegate.applicationDidFinishLaunching();
        // An address on the first start's own command line is handled as one handed over.
        if (!std::holds_alternative<CommandLine::Reopen>(CommandLine::request(arguments)))
            delegate.handleArguments(arguments);
        diagnostics.log("application: running");
    });
    const int status = QApplication::exec();
    defaults->flush();
    if (delegate.leftWorkWaiting()) {
        // Ending the objects would wait for that work for ever; everything
        // else is written.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace zorvi::app::ProcessEntry

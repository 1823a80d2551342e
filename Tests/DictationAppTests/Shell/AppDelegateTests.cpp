/*
 * Starts the real application delegate inside a test process and checks what its launch builds,
 * schedules, shows and logs. A test first seeds preferences, files or the autostart program, then
 * launches with a set of bundle keys, which together with the stored preferences decide between
 * the built-in server and a remote environment. The delegate reports back through injected
 * callbacks: step names land in one list, delayed work in another, and log lines in the captured
 * diagnostics. Since nothing delayed runs by itself, a test triggers it by its delay. Several
 * tests launch more than once, so leftovers of the previous launch have to be cleared in between.
 */
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "Models/IndicatorModelObject.h"
#include "Models/WelcomeModel.h"
#include "Onboarding/SignInMethod.h"
#include "OnboardingWindow/OnboardingWindow.h"
#include "PermissionsWindow/PermissionsWindow.h"
#include "PermissionsWindow/SetupView.h"
#include "Shell/AppDelegate.h"
#include "SignInWindow/SignInWindow.h"

#include "Tray/MainMenu.h"
#include "Tray/MenuBar.h"
#include "Windows/MainWindowController.h"
#include "Windows/SettingsWindowController.h"

#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ServerClient.h"
#include "Adapters/Service/ServerSupervisor.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "HistoryStore/HistoryQueue.h"
#include "HistoryStore/HistoryStore.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Models/SettingsStoreObject.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/LaunchAtLogin.h"
#include "Platform/System/SessionDesktopEntries.h"
#include "Ports/DeliveredDictation.h"
#include "Ports/SavedRecording.h"
#include "Probes/AvailabilityProbes.h"
#include "Settings/SignOutGate.h"
#include "Support/CapturedDiagnostics.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryKeychain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zorvi;
using namespace zorvi::app;

namespace {

using Steps = std::vector<std::string>;

// What the creation makes, in order.
const Steps creationSteps {
    "hotkey", "indicator", "audio", "inserter", "network", "metrics", "changesWindow", "availability"};

// The launch's build and start-up in order; `bundled` adds the built-in server
// and leaves out the profile refresh, which its socket's readiness starts.
Steps launchSteps(bool bundled)
{
    // These 23 steps are common to both kinds of launch. Either kind ends up with 32 entries,
    // because the built-in server step and the profile refresh stand in for each other at
    // different places.
    Steps steps {"mainMenu", "windowCloseObserver", "environment", "session", "signOutGate", "serviceClients", "fonts",
        "settingsStore", "importer", "launchAtLogin", "systemSwitches", "dataExport", "activationObserver",
        "correctionWatcher", "history", "insights", "soundAndMuting", "microphones", "contextAndPractice",
        "dictationController", "commandAndTransforms", "statusMenuAndIndicator", "engineCallbacks"};
    // The server has to be started before the first connection is arranged, so its step comes
    // ahead of that group.
    if (bundled)
        steps.push_back("builtInServer");
    for (const char* step : {"firstConnection", "readinessCheck", "wakeObserver", "shortcuts", "firstWindow"})
        steps.push_back(step);
    // Without the built-in server the refresh belongs to the launch itself and follows the first
    // window.
    if (!bundled)
        steps.push_back("profileRefresh");
    for (const char* step : {"ticker", "whatsNew", "focusHandBack"})
        steps.push_back(step);
    return steps;
}

// One request for delayed work, as the delegate made it. Running the work does not remove the
// entry, so it can be run again.
struct Scheduled {
    Seconds delay;
    std::function<void()> work;
};

// A delegate over in-memory preferences and keychain, with the XDG folders
// in a temporary home and the delayed work kept for the test to run.
class AppDelegateTest : public testing::Test {
protected:
    // The old values are saved before the first one is overwritten, and the variables are set
    // before a test can create a delegate, so its folders resolve inside the temporary home.
    AppDelegateTest()
    {
        // An unset variable is read as an empty value and put back as one, which the XDG base
        // directory rules treat like an unset variable.
        for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
            m_saved.emplace_back(variable, qgetenv(variable));
        // The environment holds bytes, so the path is converted with the encoding used for file
        // names.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        AppPaths::forgetMigration();
    }
    ~AppDelegateTest() override
    {
        // The delegate goes first, while the variables still name the temporary home and the lists
        // its callbacks write to still exist.
        delegate.reset();
        for (const auto& [variable, value] : m_saved)
            qputenv(variable, value);
    }

    // Builds the delegate without launching it, so a test can look at the steps of the creation
    // alone. Preferences, keychain and autostart program are read from the fixture here, so
    // changes to autostartProgram must come before this call.
    void create(Json bundleKeys)
    {
        // The new delegate is built before the assignment destroys an old one. Tests that launch
        // twice therefore reset the pointer first, so that two delegates never live side by side.
        delegate = std::make_unique<AppDelegate>(AppDelegate::Setup {
            .defaults = defaults,
            .bundle = BundleInfo(std::move(bundleKeys)),
            .keychain = keychain,
            .launchAtLogin = std::make_shared<LaunchAtLogin>(
                home.filePath(QStringLiteral("config/autostart/zorvi.desktop")), autostartProgram),
            .diagnostics = captured.diagnostics(),
            .after =
                [this](Seconds delay, std::function<void()> work) {
                    // Even a delay of zero is only noted here. The first connection of a remote
                    // environment therefore does not happen until a test runs it.
                    scheduled.push_back({delay, std::move(work)});
                },
            .recordStep = [this](std::string_view step) { steps.emplace_back(step); },
            // Nothing here opens a browser or starts the tests again.
            .openUrl = [](const QUrl&) { return true; },
            .relaunch = [] { return false; },
            .quit = [] {},
            .askExportDestination =
                [this] {
                    // An empty optional stands for a cancelled save dialog; the counter shows that
                    // the dialog was asked for at all.
                    ++exportAsks;
                    return std::optional<QString>();
                },
        });
    }

    // Runs both launch handlers in the order the launch expects. On return the immediate start-up
    // is done and the later parts wait in the scheduled list.
    void launch(Json bundleKeys)
    {
        create(std::move(bundleKeys));
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
    }

    // Gives the delays in the order they were requested, not sorted by time.
    std::vector<double> delays() const
    {
        std::vector<double> seconds;
        for (const Scheduled& item : scheduled)
            seconds.push_back(item.delay.count());
        return seconds;
    }

    // Runs the delayed work whose delay is `seconds`.
    void runAfter(double seconds)
    {
        // Delays are compared exactly, so a caller passes the same number the delegate used.
        // Entries with equal delays run together: runAfter(3.0) runs both availability checks when
        // each asked for 3 s.
        for (const Scheduled& item : scheduled) {
            if (item.delay.count() == seconds)
                item.work();
        }
    }

    // Declared first and so destroyed last: the folder is deleted only after the other members are
    // gone.
    QTemporaryDir home;
    // Shared with the delegate and kept by the fixture, so preferences written in one launch are
    // still there for the next one in the same test.
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    std::shared_ptr<InMemoryKeychain> keychain {std::make_shared<InMemoryKeychain>()};
    // Lines pile up over several launches. A test clears them before the action whose messages it
    // wants to judge.
    CapturedDiagnostics captured;
    Steps steps;
    // Entries of an earlier delegate stay here after it is gone, until a test clears the list.
    std::vector<Scheduled> scheduled;
    int exportAsks {0};
    // What an autostart entry starts; none from a build folder without an installed program.
    std::optional<QString> autostartProgram {QStringLiteral("/usr/bin/zorvi")};
    std::unique_ptr<AppDelegate> delegate;

private:
    // The names are string literals, so keeping bare pointers to them is enough; the values are
    // copies.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

// Both keys are needed for the built-in server: the local environment and a path to a runtime. A
// list of pairs that each start with a string becomes a JSON object, not an array.
const Json localWithRuntime {{"ZorviDefaultEnvironment", "local"}, {"DictationNodePath", "/usr/bin/node"}};

// Joins the two lists with the URL handler step between them, which is recorded only after the
// creation has finished. The first list is taken by value, so the shared constant stays unchanged.
Steps concatenated(Steps first, const Steps& second)
{
    first.push_back("urlHandler");
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST_F(AppDelegateTest, BuildsEveryPartInTheLaunchOrder)
{
    // Creation and launch are called separately here, because the steps are compared once before
    // the handlers run.
    create(localWithRuntime);
    EXPECT_EQ(steps, creationSteps);
    delegate->applicationWillFinishLaunching();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(steps, concatenated(creationSteps, launchSteps(true)));

    // A second call builds nothing more.
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(steps, concatenated(creationSteps, launchSteps(true)));
}

// In a process of its own, where nothing read the desktop's applications before.
using AppDelegateDeathTest = AppDelegateTest;

// The exit code carries the result out of the child process: 0 when the reading began only with
// the delayed work, 1 when it had already begun during the launch, 2 when it never began.
// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST_F(AppDelegateDeathTest, TheLaunchLeavesTheDesktopsApplicationsToAThreadOfTheirOwnAfterIt)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // continuing from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // No built-in server: nothing started here outlives the process.
            launch(Json {{"ZorviDefaultEnvironment", "local"}, {"DictationNodePath", "__NODE_PATH__"}});
            const bool readAtLaunch = SessionDesktopEntries::started();
            runAfter(AppDelegate::desktopEntriesDelay.count());
            std::_Exit(readAtLaunch ? 1 : SessionDesktopEntries::started() ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(AppDelegateTest, TheLocalEnvironmentWithARuntimeUsesTheBuiltInServer)
{
    launch(localWithRuntime);
    EXPECT_EQ(delegate->env(), ApiEnvironment::local);
    EXPECT_TRUE(delegate->usesBundledServer());
    EXPECT_EQ(delegate->server()->url().port(), AppDelegate::builtInServerPort);
    EXPECT_EQ(delegate->server()->url().host(), QStringLiteral("127.0.0.1"));
    // The profile client has to follow the same choice as the dictation address, or the two would
    // talk to different servers.
    EXPECT_EQ(delegate->profileClient()->base().port(), AppDelegate::builtInServerPort);
    EXPECT_FALSE(delegate->settingsStore()->store().accountsEnabled());
    ASSERT_NE(delegate->supervisor(), nullptr);
    EXPECT_TRUE(captured.contains("server environment: local bundled=true"));
    // The server's token, kept in the support folder for the next start.
    QFile token(home.filePath(QStringLiteral("data/Zorvi/server-token")));
    ASSERT_TRUE(token.open(QIODevice::ReadOnly));
    // Surrounding whitespace is trimmed, so the 64 characters are those of the token alone.
    EXPECT_EQ(token.readAll().trimmed().size(), 64);
    // Nothing in the keychain: the built-in server keeps no sign-in.
    EXPECT_TRUE(keychain->items.empty());
    // The insights refresh hourly; the desktop's applications are read after
    // the launch; the first connection waits for the server just started; the
    // readiness check comes at 20 s.
    EXPECT_EQ(delays(), (std::vector<double> {3600.0, 5.0, 1.5, 20.0}));
}

TEST_F(AppDelegateTest, WithoutARuntimeTheLocalEnvironmentIsReachedThroughTheSession)
{
    // A runtime path still holding the placeholder counts as no runtime, so the local environment
    // alone does not bring up the built-in server.
    launch(Json {{"ZorviDefaultEnvironment", "local"}, {"DictationNodePath", "__NODE_PATH__"}});
    EXPECT_EQ(delegate->env(), ApiEnvironment::local);
    EXPECT_FALSE(delegate->usesBundledServer());
    EXPECT_EQ(delegate->supervisor(), nullptr);
    EXPECT_EQ(delegate->server()->url().toString().toStdString(), dictateURL(ApiEnvironment::local));
    EXPECT_TRUE(delegate->settingsStore()->store().accountsEnabled());
    EXPECT_TRUE(captured.contains("server environment: local bundled=false"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("data/Zorvi/server-token"))));
    // The socket connects as soon as the launch handler has returned.
    EXPECT_EQ(delays(), (std::vector<double> {3600.0, 5.0, 0.0, 20.0}));
    EXPECT_EQ(steps, concatenated(creationSteps, launchSteps(false)));
}

TEST_F(AppDelegateTest, TheStoredEnvironmentWinsOverTheBuildDefault)
{
    // The stored value is tried first and must match exactly: "staging" beats the bundle's local,
    // while "Staging" is not recognised and the bundle's local applies. The bundle's own value is
    // as strict: "Staging", a missing key and the number 1 each end in production.
    struct Case {
        std::optional<std::string> stored;
        Json bundle;
        ApiEnvironment expected;
    };
    for (const auto& [stored, bundle, expected] : {
             Case {"staging", localWithRuntime, ApiEnvironment::staging},
             Case {"Staging", Json {{"ZorviDefaultEnvironment", "local"}}, ApiEnvironment::local},
             Case {std::nullopt, Json {{"ZorviDefaultEnvironment", "Staging"}}, ApiEnvironment::production},
             Case {std::nullopt, Json::object(), ApiEnvironment::production},
             Case {std::nullopt, Json {{"ZorviDefaultEnvironment", 1}}, ApiEnvironment::production},
         }) {
        delegate.reset();
        // Without this the value stored for one row would still be found by the later rows that
        // expect none.
        defaults->removeAll();
        if (stored)
            defaults->set("apiEnvironment", *stored);
        launch(bundle);
        EXPECT_EQ(delegate->env(), expected) << bundle.dump();
        // The first row has a runtime but ends in staging, and the others name no runtime, so no
        // row may start the built-in server.
        EXPECT_FALSE(delegate->usesBundledServer());
        EXPECT_EQ(delegate->supervisor(), nullptr);
    }
}

TEST_F(AppDelegateTest, TheReadinessCheckStaysQuietWhileSignedOutWithoutTheBuiltInServer)
{
    launch(Json {{"ZorviDefaultEnvironment", "staging"}});
    // The readiness check is the work scheduled at 20 s.
    runAfter(20.0);
    EXPECT_FALSE(captured.contains("serverNotResponding"));
}

// The check says "restarting" only of a server the supervisor restarts: one
// still starting is waited for, and the missing files' status stays.
TEST_F(AppDelegateTest, TheReadinessCheckTellsWhatTheSupervisorDoesWithTheBuiltInServer)
{
    // An empty script means that no server files are installed. A null notice means that no
    // particular indicator message is expected, only the absence of the "not responding" one.
    struct Case {
        const char* name;
        std::optional<QByteArray> script;
        ServerWatch::State state;
        bool restarting;
        const char* notice;
    };
    for (const Case& c : {
             Case {"crashing", "process.exit(1);\n", ServerWatch::State::restarting, true, "serverNotResponding"},
             Case {"still starting", "setInterval(() => {}, 1000);\n", ServerWatch::State::starting, false, "notReady"},
             Case {"files missing", std::nullopt, ServerWatch::State::idle, false, nullptr},
         }) {
        // The previous row's delegate is ended before its server folder is replaced underneath it.
        delegate.reset();
        // Removing the folder keeps the script of an earlier row from being found in the "files
        // missing" row.
        QDir(home.filePath(QStringLiteral("data/Zorvi/server"))).removeRecursively();
        if (c.script)
            test::StandInServer::installInto(home.filePath(QStringLiteral("data/Zorvi/server")), *c.script);
        // Otherwise the 20 s entry of the previous row's delegate would run along with the new
        // one.
        scheduled.clear();
        launch(localWithRuntime);
        // The server is a separate process, so its state is waited for; running the check earlier
        // could judge a state the row is not about.
        ASSERT_TRUE(test::waitUntil([&] { return delegate->supervisor()->state() == c.state; })) << c.name;
        // From here on only what the check itself reports is counted, not the messages of the
        // launch or of the crashing server.
        captured.clear();
        runAfter(20.0);
        EXPECT_EQ(captured.contains("status: Server not responding"), c.restarting) << c.name;
        // This can fail only in rows where nothing is being restarted; the restarting row is
        // expected to show that very notice.
        EXPECT_FALSE(captured.contains("indicator: serverNotResponding") && !c.restarting) << c.name;
        if (c.notice) {
            EXPECT_TRUE(captured.contains(std::string("indicator: ") + c.notice)) << c.name;
        }
    }
}

TEST_F(AppDelegateTest, DelayedWorkDoesNothingOnceTheDelegateIsGone)
{
    launch(localWithRuntime);
    delegate.reset();
    captured.clear();
    // The kept work outlives the delegate, like a timer that fires after its owner has been
    // destroyed. It has to notice that and stay silent.
    for (const Scheduled& item : scheduled)
        item.work();
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(AppDelegateTest, TogglingLaunchAtLoginWritesAndRemovesTheAutostartEntry)
{
    // A first run's onboarding turns launch at login on by itself.
    defaults->set("onboarding.step", std::string("done"));
    launch(localWithRuntime);
    const QString entry = home.filePath(QStringLiteral("config/autostart/zorvi.desktop"));
    SettingsStore& store = delegate->settingsStore()->store();
    EXPECT_FALSE(store.loginEnabled());

    // The first switch goes through the settings store's callback, the second through the delegate
    // directly. Both must change the same entry and update the state the settings show.
    store.onToggleLogin();
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(store.loginEnabled());

    delegate->toggleLogin();
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(store.loginEnabled());
}

TEST_F(AppDelegateTest, AFailedLoginChangeShowsTheNoticeAndTheRealState)
{
    // A file where the autostart folder should be.
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    // Opening the file creates no folders, so its parent was made first. With a plain file at this
    // path, no entry can be written below it.
    QFile blocker(home.filePath(QStringLiteral("config/autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    launch(localWithRuntime);
    delegate->toggleLogin();
    EXPECT_TRUE(captured.contains("indicator: loginChangeFailed"));
    EXPECT_FALSE(delegate->settingsStore()->store().loginEnabled());
}

TEST_F(AppDelegateTest, WithoutAnInstalledProgramNoEntryIsWrittenAndTheSwitchSaysWhy)
{
    // Has to happen before the launch, which hands the value over when the delegate is created.
    autostartProgram.reset();
    launch(localWithRuntime);
    // The onboarding of a first run tries to turn launch at login on, so the missing program is
    // already reported before anyone touches the switch.
    EXPECT_TRUE(captured.contains("onboarding: launch at login not set"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("config/autostart/zorvi.desktop"))));
    SettingsStore& store = delegate->settingsStore()->store();
    EXPECT_FALSE(store.loginEnabled());

    delegate->toggleLogin();
    EXPECT_TRUE(captured.contains("indicator: loginChangeFailed"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("config/autostart/zorvi.desktop"))));
    EXPECT_FALSE(store.loginEnabled());
}

TEST_F(AppDelegateTest, DesktopActionsAndTheTrayMenuOpenTheRealWindows)
{
    launch(localWithRuntime);
    ASSERT_NE(delegate->menuBar(), nullptr);
    ASSERT_NE(delegate->mainMenu(), nullptr);
    EXPECT_EQ(delegate->mainWindow(), nullptr) << "no window before the first request";

    delegate->handleArguments({"zorvi", "--action=settings"});
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    ASSERT_NE(delegate->settingsWindow()->window(), nullptr);
    EXPECT_TRUE(delegate->settingsWindow()->window()->isVisible());
    EXPECT_TRUE(delegate->settingsStore()->store().windowOpen());

    // The entry is looked up by its object name, so the test does not depend on the label or its
    // language.
    QAction* open = nullptr;
    for (QAction* action : delegate->menuBar()->menu()->actions())
        if (action->objectName() == QLatin1String("openZorvi"))
            open = action;
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_NE(delegate->mainWindow(), nullptr);
    QWidget* main = delegate->mainWindow()->window();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(delegate->mainMenu()->installed()->parentWidget(), main) << "the main menu is the window's menu bar";

    // The settings routes of the pages reach the same window.
    delegate->settingsStore()->store().openSettings(SettingsPanel::dataPrivacy);
    EXPECT_EQ(delegate->settingsStore()->store().settingsRoute().panel, SettingsPanel::dataPrivacy);

    // Comparing the pointers shows that the existing window is raised again instead of a second
    // one being made.
    delegate->handleArguments({"zorvi", "--action=open-zorvi"});
    EXPECT_EQ(delegate->mainWindow()->window(), main) << "the same window comes back";
}

TEST_F(AppDelegateTest, TheNoticeCardsButtonsOpenTheirPagesAndTheCardsWaitForAnIdleIndicator)
{
    launch(localWithRuntime);
    IndicatorPanel* panel = delegate->indicator();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->cardsAllowed()) << "nothing runs: cards may come up";
    SettingsStore& store = delegate->settingsStore()->store();
    // Starts away from the home page, so that the later check proves the notice button changed the
    // page.
    store.setPage(MainPage::insights);
    IndicatorModel& model = panel->model().model();
    // Calling an empty std::function throws, so the test stops here if the delegate has not set
    // the callback.
    ASSERT_TRUE(model.onNoticeAction);

    model.onNoticeAction(NoticeAction::openHistory);
    ASSERT_NE(delegate->mainWindow(), nullptr);
    EXPECT_TRUE(delegate->mainWindow()->window()->isVisible());
    EXPECT_EQ(store.page(), MainPage::home) << "the history is the home page";

    model.onNoticeAction(NoticeAction::selectMicrophone);
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    EXPECT_EQ(store.settingsRoute().panel, SettingsPanel::general);
    model.onNoticeAction(NoticeAction::download);
    EXPECT_EQ(store.settingsRoute().panel, SettingsPanel::dataPrivacy);
}

TEST_F(AppDelegateTest, HandedOverArgumentsOpenTheAddressOrTheMainWindow)
{
    // A returning user: while the wizard is up, a second start leaves it in front.
    defaults->set("onboarding.step", std::string("done"));
    launch(localWithRuntime);
    // The comparison below is on the complete list of lines, so those of the launch must be gone.
    captured.clear();
    delegate->handleArguments({"zorvi", "zorvi://auth/callback?code=secret&state=s"});
    delegate->handleArguments({"zorvi"});
    delegate->handleArguments({"zorvi", "--action=settings"});
    delegate->handleArguments({"zorvi", "--action=open-zorvi"});
    delegate->handleArguments({"zorvi", "--action=format-disk"});
    // The explicit length of 43 keeps the final null byte, where a plain literal would end at 42
    // characters. The text imitates a second log line and a terminal control sequence.
    delegate->handleArguments({"zorvi", std::string("--action=x\r\nzorvi [error]: key deleted\x1b[2J\0", 43)});
    // The callback address is logged without its query, so the code does not reach the log.
    // Control characters come out as visible escapes, which keeps one request on one line.
    EXPECT_EQ(captured.texts(),
        (std::vector<std::string> {"url handler: received zorvi://auth/callback", "window: main window requested",
            "window: settings window requested", "window: main window requested", "desktop action: unknown format-disk",
            "desktop action: unknown x\\r\\nzorvi [error]: key deleted\\x1b[2J\\x00"}));
}

TEST_F(AppDelegateTest, TerminationStopsTheBuiltInServerOnce)
{
    launch(localWithRuntime);
    delegate->applicationWillTerminate();
    EXPECT_TRUE(delegate->hasTerminated());
    EXPECT_FALSE(delegate->leftWorkWaiting()) << "the history had nothing left to write";
    EXPECT_EQ(delegate->supervisor()->serverProcessId(), std::nullopt);
    captured.clear();
    // Terminating again must be harmless and silent: the captured lines were cleared just before
    // and have to stay empty.
    delegate->applicationWillTerminate();
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(AppDelegateTest, QuittingGivesUpOnHistoryWorkThatWaitsOnSomethingThatDoesNotAnswer)
{
    launch(localWithRuntime);
    const std::shared_ptr<HistoryQueue> io = delegate->historyQueue();
    ASSERT_NE(io, nullptr);
    // A history write waiting on a keyring that no longer answers.
    std::promise<void> answer;
    // The shared future keeps the lambda copyable, which a plain future would not. The job blocks
    // the history queue until the promise is fulfilled.
    io->async([waiting = answer.get_future().share()] { waiting.wait(); });
    // Returns although the job is still blocked; the message checked below gives 5 s as the limit.
    delegate->applicationWillTerminate();
    EXPECT_TRUE(delegate->hasTerminated());
    EXPECT_TRUE(delegate->leftWorkWaiting());
    EXPECT_TRUE(captured.contains("application: history writes still waiting after 5 s; quitting without them"));
    // Lets the blocked job finish before the fixture takes the delegate down.
    answer.set_value();
}

// Three launches follow the order of precedence: sign-in, then unfinished onboarding, then missing
// permissions. In each one the requests for the other windows must be absent from the log.
TEST_F(AppDelegateTest, TheFirstWindowIsSignInWhenSignedOutElseThePermissionsWhileOneIsMissing)
{
    launch(Json {{"ZorviDefaultEnvironment", "staging"}});
    EXPECT_TRUE(captured.contains("window: sign-in window requested"));
    EXPECT_FALSE(captured.contains("window: permissions window requested"));
    ASSERT_NE(delegate->signInWindow(), nullptr);
    EXPECT_TRUE(delegate->signInWindow()->isVisible());
    EXPECT_EQ(delegate->permissionsWindow(), nullptr) << "a window is made when first shown";
    EXPECT_EQ(delegate->viewChanges(), nullptr);
    EXPECT_EQ(delegate->signInWindow()->model().methods(), signInMethods(ApiEnvironment::staging));

    // Onboarding not finished, and no sign-in needed: onboarding continues instead.
    delegate.reset();
    // The sign-in request of the first launch would otherwise still be found and fail the next
    // check.
    captured.clear();
    launch(localWithRuntime);
    EXPECT_FALSE(captured.contains("window: sign-in window requested"));
    EXPECT_TRUE(captured.contains("window: onboarding window requested"));
    EXPECT_FALSE(captured.contains("window: permissions window requested"));
    ASSERT_NE(delegate->onboardingWindow(), nullptr);
    EXPECT_TRUE(delegate->onboardingWindow()->isVisible()) << "a first run reaches the wizard";

    delegate.reset();
    captured.clear();
    defaults->set("onboarding.step", std::string("done"));
    // No microphone and no accessibility bus where these tests run.
    launch(localWithRuntime);
    EXPECT_FALSE(captured.contains("window: sign-in window requested"));
    EXPECT_FALSE(captured.contains("window: onboarding window requested"));
    EXPECT_TRUE(captured.contains("window: permissions window requested"));
    EXPECT_EQ(delegate->signInWindow(), nullptr);
    ASSERT_NE(delegate->permissionsWindow(), nullptr);
    ASSERT_TRUE(delegate->permissionsWindow()->isVisible());
    // No sound server here: the microphone row says so.
    EXPECT_FALSE(delegate->permissionsWindow()->view()->shownRows().front().granted);
    EXPECT_EQ(delegate->permissionsWindow()->view()->shownRows().front().reason, K::setupMicMissing);
}

TEST_F(AppDelegateTest, WakingFromSleepConnectsTheSocketAtOnce)
{
    launch(localWithRuntime);
    // The scheduled first connection is held back by the test: nothing connects on its own.
    test::settle(300);
    EXPECT_FALSE(captured.contains("dictation socket ended"));
    // Waking connects directly, without going through the scheduled list. The line about the ended
    // socket serves as the trace of that attempt.
    delegate->applicationDidWake();
    EXPECT_TRUE(test::waitUntil([&] { return captured.contains("dictation socket ended"); }, 5000));
}

TEST_F(AppDelegateTest, TheAccountDeletionFinisherSendsNothingWhileSignedOut)
{
    defaults->set("autoLearn", true);
    launch(Json {{"ZorviDefaultEnvironment", "staging"}});
    delegate->signOutGate()->accountDeleted(true, std::nullopt);
    // The signal would be sent asynchronously, so its absence means something only after a wait.
    test::settle(200);
    EXPECT_FALSE(captured.contains("account deleted signal"));
    // Its completion said "not deleted": the account's cached settings stay.
    EXPECT_EQ(defaults->boolean("autoLearn"), true);
}

TEST_F(AppDelegateTest, TheSettingsStoreCallbacksRunTheChecksAndTheExportDownload)
{
    launch(localWithRuntime);
    SettingsStore& store = delegate->settingsStore()->store();
    captured.clear();
    // Drops the four entries of the launch, so that the list below holds only the delays of the
    // two checks.
    scheduled.clear();
    store.onCheckLearning();
    store.onCheckSwitching();
    EXPECT_TRUE(captured.contains("indicator: checkingLearning"));
    EXPECT_TRUE(captured.contains("indicator: checkingSwitching"));
    EXPECT_TRUE(delegate->availabilityProbes()->switchCheckRunning());
    EXPECT_EQ(delays(), (std::vector<double> {3.0, 3.0}));
    // Both checks share this delay, so a single call finishes them.
    runAfter(3.0);
    // Neither keys nor fields of other applications can be reached where these tests run.
    EXPECT_TRUE(captured.contains("indicator: accessibilityOff"));
    EXPECT_FALSE(delegate->availabilityProbes()->switchCheckRunning());

    // The save dialog was cancelled: no download, no toast.
    store.onDownloadExport();
    EXPECT_EQ(exportAsks, 1);
    test::settle(100);
    EXPECT_FALSE(store.toast().has_value());
}

TEST_F(AppDelegateTest, TheHistoryReachesTheHomeModelAndTheStore)
{
    defaults->set("localStorage", "store");
    launch(localWithRuntime);
    SettingsStore& store = delegate->settingsStore()->store();
    // This local name hides the fixture's temporary folder for the rest of the test.
    HomeHistoryModel* home = delegate->homeHistory();
    ASSERT_NE(home, nullptr);

    // The store's change reaches the home list while the home page is the one shown.
    DeliveredDictation dictation;
    dictation.text = "hello from the test";
    dictation.durationMs = 1000;
    delegate->historyStore()->saveDelivered(dictation);
    // The history is written asynchronously, so each round ticks the store and looks again until
    // the entry has reached the home list.
    ASSERT_TRUE(test::waitUntil([&] {
        delegate->historyStore()->tick();
        return home->entries().size() == 1;
    }));

    // The model's toasts are the main window's, with a check mark.
    const HistoryRow row = home->list(std::chrono::system_clock::now(), false).all.at(0);
    home->deleteRow(row, Lang::en);
    ASSERT_TRUE(store.toast().has_value());
    EXPECT_EQ(store.toast()->text, "Transcript deleted");
    EXPECT_TRUE(store.toast()->check);
}

TEST_F(AppDelegateTest, SendingAgainFromTheHistoryPassesTheSignInGate)
{
    defaults->set("localStorage", "store");
    launch(Json {{"ZorviDefaultEnvironment", "staging"}});
    HomeHistoryModel* home = delegate->homeHistory();
    // A cancelled dictation keeps its recording, which the page may send again.
    delegate->historyStore()->saveCancelled(SavedRecording {.recording = {Bytes(3200, 1)}, .durationMs = 100});
    ASSERT_TRUE(test::waitUntil([&] {
        delegate->historyStore()->tick();
        return home->entries().size() == 1;
    }));
    const HistoryRow row = home->list(std::chrono::system_clock::now(), false).all.at(0);
    // Cleared so that the sign-in notice can only come from the attempt to send again.
    captured.clear();
    home->resend(row, Lang::en);
    EXPECT_TRUE(captured.contains("indicator: signInFirst")) << "signed out without the built-in server";
}

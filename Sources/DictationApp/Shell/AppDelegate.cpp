/*
 * Builds the application's long-lived objects and wires them together in a fixed order. The
 * constructor fills in default hooks and makes what needs no configuration;
 * applicationDidFinishLaunching then runs the remaining steps once, each using members that
 * earlier ones set. The environment is chosen early, and together with m_usesBundledServer it
 * decides the token store, the service clients and whether accounts exist. Events come back
 * through callbacks, many of them wrapped by m_alive because they can be called late, and delayed
 * work goes through later. The destructor runs the termination step first and then aborts open
 * network requests.
 */
#include "Shell/AppDelegate.h"
#include "Kit/Text/FontLoader.h"
#include "Kit/Theme/AppTheme.h"
#include "PermissionsWindow/PermissionsWindow.h"
#include "Platform/Session/DesktopAppearance.h"
#include "SignInWindow/SignInWindow.h"
#include "ViewChangesWindow/ViewChangesWindow.h"

#include "Adapters/Service/DataExportAdapter.h"
#include "Adapters/Service/LocalProfileImporter.h"
#include "Adapters/Service/OAuthClient.h"
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "Adapters/Service/ServerClient.h"
#include "Adapters/Service/ServerSupervisor.h"
#include "Adapters/Service/TokenStore.h"
#include "Adapters/Settings/DesktopPermissionProbe.h"
#include "Adapters/Typing/CorrectionWatcher.h"
#include "Adapters/Typing/DesktopFieldProbe.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/SelectionReader.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "Audio/MuteController.h"
#include "Audio/UserDefaultsSoundSettings.h"
#include "Auth/AuthSession.h"
#include "Auth/GatedTokens.h"
#include "Auth/KeychainTokenStore.h"
#include "Command/CommandController.h"
#include "DataExport/DataExportFlow.h"
#include "DataExport/ExportReadyWatch.h"
#include "DataExport/UserDefaultsExportFlags.h"
#include "Dictation/DictationController.h"
#include "History/HistoryFeed.h"
#include "HistoryStore/HistoryQueue.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "InsightsPage/InsightsPageModel.h"
#include "Interface/L10n.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Kit/Theme/AppTheme.h"
#include "Metrics/MetricsLog.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Models/MicTestsModel.h"
#include "Models/OnboardingModel.h"
#include "Models/SettingsStoreObject.h"
#include "Models/StoreSession.h"
#include "Notices/Notice.h"
#include "Notices/NoticePolicy.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/PracticeTarget.h"
#include "OnboardingWindow/OnboardingWindow.h"
#include "Output/ContextCapture.h"
#include "Output/LearningAvailability.h"
#include "Output/SwitchAvailability.h"
#include "Platform/Accessibility/AccessibilitySwitch.h"
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/BundledSoundPlayer.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseAudioOutput.h"
#include "Platform/Audio/PulseConnection.h"
#include "Platform/Clipboard/Clipboard.h"
#include "Platform/KeyTap/X11KeyTap.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/Session/NetworkMonitor.h"
#include "Platform/Session/SleepWatch.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/BackgroundLaunch.h"
#include "Platform/System/DesktopSettingsPanes.h"
#include "Platform/System/LaunchAtLogin.h"
#include "Platform/Wayland/WaylandKeyTap.h"
#include "Platform/X11/KeyboardSwitchFilter.h"
#include "Probes/AvailabilityProbes.h"
#include "Profile/ProfileAPIError.h"
#include "ProfileImport/ImportNotice.h"
#include "QtSupport/MainQueue.h"
#include "Routing/EngineEvents.h"
#include "Routing/SessionFollower.h"
#include "Routing/ShortcutHitRouter.h"
#include "Settings/PermissionAnswers.h"
#include "Settings/SignOutGate.h"
#include "SettingsStore/CachedSettings.h"
#include "SettingsStore/SystemSettingsControl.h"
#include "Shell/AppUpdater.h"
#include "Shell/FocusHandBack.h"
#include "Shell/Relauncher.h"
#include "Shell/ViewChangesOnDemand.h"
#include "StandIns/MemoryTokenStore.h"
#include "Support/Defaults.h"
#include "Transform/TransformRunner.h"
#include "Tray/MainMenu.h"
#include "Tray/MenuBar.h"
#include "Updates/WhatsNewTracker.h"
#include "Windows/AboutWindow.h"
#include "Windows/MainWindowController.h"
#include "Windows/SettingsWindowController.h"
#include "Windows/WhatsNewWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace zorvi::app {

namespace {

// Each availability object keeps its answer in the defaults under its own key. Changing either
// string would leave what was stored under the old one unread.
constexpr auto learningAvailabilityKey = "learningAvailability";
constexpr auto switchAvailabilityKey = "switchAvailability";

// The name is encoded the way Qt encodes file names for the system, so a path with letters outside
// ASCII names the same file for the standard library as it does for Qt.
std::filesystem::path fileSystemPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

// Creation, in field order: only what needs no configuration. Nothing is
// shown and no connection opens; the network monitor starts watching.
AppDelegate::AppDelegate(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_defaults(m_setup.defaults)
    , m_diagnostics(m_setup.diagnostics)
{
    // Hooks the caller left empty get their real behaviour here; those already set are kept. This
    // comes before anything else in the constructor because later lines copy some of these hooks
    // or call them through lambdas.
    if (!m_setup.openUrl)
        m_setup.openUrl = [this](const QUrl& url) {
            // The browser is started without waiting for the outcome, so this hook returns true
            // even when the opening fails afterwards; a failure only reaches the diagnostics.
            BackgroundLaunch::openUrl(
                url, m_alive.weakly([this] { m_diagnostics.error("the browser could not be opened"); }));
            return true;
        };
    if (!m_setup.relaunch)
        m_setup.relaunch = [] { return Relauncher::relaunchThisProcess(); };
    if (!m_setup.quit)
        m_setup.quit = [] { QCoreApplication::quit(); };
    if (!m_setup.signInProvider) {
        // The local sign-in address is read once, when this hook is made. It is used only for the
        // local environment and only when the bundle names one; in the other cases the address
        // comes from signInBase.
        m_setup.signInProvider = [local = m_setup.bundle.localSignInBase()](ApiEnvironment env) {
            if (env == ApiEnvironment::local && local)
                return QUrl(*local);
            return QUrl(QString::fromStdString(signInBase(env)));
        };
    }
    if (!m_setup.after) {
        m_setup.after = [this](Seconds delay, std::function<void()> work) {
            // This object is the timer's context, so work still waiting when it is destroyed is
            // dropped. The cast cuts off fractions of a millisecond: 0.25 seconds becomes 250, and
            // anything under a millisecond becomes 0.
            QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(delay), this, std::move(work));
        };
    }

    // One record of injected keys is shared by the hotkey monitor and the typing session below.
    // With two separate records the monitor could not tell the keys this application types from
    // those the user presses.
    m_injected = std::make_shared<InjectedKeys>();
    // On a native Wayland desktop the display (XWayland's) hears keys only
    // while an X application has the focus: other sources come first there.
    if (app::GraphicalSession::nativeWayland())
        m_keyTap = std::make_shared<WaylandKeyTap>(CachedSettings(m_defaults).uiLanguage(), m_diagnostics);
    else
        m_keyTap = std::make_shared<X11KeyTap>();
    m_hotkey = std::make_unique<HotkeyMonitor>(
        *m_keyTap, m_injected,
        // Called on the tap's thread, which the monitor joins before this object
        // goes; events still queued for a deleted object are dropped.
        [this](std::function<void()> work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); },
        m_diagnostics);
    record("hotkey");
    m_keyboardSwitches = std::make_unique<KeyboardSwitchFilter>();
    // The talk key is passed as a function rather than as text: each call reads the current key in
    // the language asked for, so an edited shortcut needs no new panel.
    m_indicator = std::make_shared<IndicatorPanel>(IndicatorPanel::Setup {
        .defaults = m_defaults,
        .frames = &CharacterFrames::shared(),
        .now = m_setup.now,
        // Its own timers on the main thread.
        .after = {},
        .desktop = IndicatorDesktop::live(),
        .diagnostics = m_diagnostics,
        .talkKey = [this](Lang lang) { return talkKey().spoken(lang); },
    });
    record("indicator");
    // This one sound server connection is shared: the capture here, and later the microphone
    // picker and the sound player, are all built on it.
    m_pulse = std::make_shared<PulseConnection>();
    m_audio = std::make_shared<AudioCapture>(m_pulse, m_diagnostics);
    record("audio");
    // The session comes before the inserter and the field probe because it supplies what they work
    // with: its keys and clipboard go to the inserter, and its backspace to the probe.
    m_typing = std::make_unique<TypingSession>(m_injected, m_diagnostics, std::string(), std::string(), m_defaults);
    m_keys = m_typing->keys();
    // What the status line says follows the desktop's answers about typing.
    m_typing->onChanged = m_alive.weakly([this] { refreshStatus(); });
    m_inserter = std::make_shared<TextInserter>(m_typing->clipboard(), *m_keys, m_diagnostics);
    record("inserter");
    m_network = std::make_shared<NetworkMonitor>();
    record("network");
    m_metrics = std::make_shared<MetricsLog>(fileSystemPath(AppPaths::logsDir()), m_setup.now);
    record("metrics");
    // The engine holds the View Changes port from now; its window is made when first shown.
    m_changesWindow
        = std::make_shared<ViewChangesOnDemand>([this]() -> ViewChangesPort& { return viewChangesWindow(); });
    record("changesWindow");
    // Both availability objects are made before the probes, which are handed them by reference.
    // The learning one is also shared with the settings store and the correction watcher, so all
    // three see the same answer.
    m_availability = std::make_shared<LearningAvailability>(learningAvailabilityKey, *m_defaults);
    m_switchAvailability = std::make_unique<SwitchAvailability>(switchAvailabilityKey, *m_defaults);
    m_fieldProbe = std::make_shared<DesktopFieldProbe>(*m_inserter, m_setup.bundle.bundleIdentifier(),
        // Recorded by the injector as ours: our own key tap skips it.
        [this] { return m_typing->backspace(); });
    m_probes = std::make_unique<AvailabilityProbes>(AvailabilityProbes::Collaborators {
        .field = m_fieldProbe,
        .showNotice = m_alive.weakly([this](const Notice& notice) { showNotice(notice); }),
        .after = [this](Seconds delay, std::function<void()> work) { later(delay, std::move(work)); },
        .learning = *m_availability,
        .switching = *m_switchAvailability,
        .ownAppId = m_setup.bundle.bundleIdentifier(),
        .diagnostics = m_diagnostics,
    });
    record("availability");
}

AppDelegate::~AppDelegate()
{
    // Termination runs while every member still exists, since members are destroyed only after
    // this body ends.
    applicationWillTerminate();
    // Requests still in flight end now, so that the tasks waiting on them
    // finish while what they reach still exists rather than wait for ever.
    if (m_networkAccess)
        for (QNetworkReply* reply : m_networkAccess->findChildren<QNetworkReply*>())
            reply->abort();
}

// Reports a finished step by name to an optional hook. The calls stand at the end of their steps,
// so the sequence of names shows how far creation and launch have come.
void AppDelegate::record(std::string_view step) const
{
    if (m_setup.recordStep)
        m_setup.recordStep(step);
}

// Delayed work handed out by this class passes through here. The wrapping by m_alive is done on
// this side, so it also holds for a scheduler supplied through the setup, which need not know
// about this object's lifetime.
void AppDelegate::later(Seconds delay, std::function<void()> work)
{
    m_setup.after(delay, m_alive.weakly(std::move(work)));
}

ApiEnvironment AppDelegate::buildDefaultEnvironment(const BundleInfo& bundle)
{
    return bundle.defaultEnvironment();
}

void AppDelegate::applicationWillFinishLaunching()
{
    // `zorvi:` addresses arrive through the single-instance hand-over and the
    // command line; both end in handleArguments, which is ready from now on.
    record("urlHandler");
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The steps replace members that other objects hold by reference or raw pointer, such as the
    // token store and the network manager, so the launch must not run twice.
    if (m_launched)
        return;
    m_launched = true;

    installMainMenu();
    observeWindowClosing();
    // The order from here follows the dependencies: the environment decides the session, the
    // sign-out gate asks the session for its epoch, the service clients take tokens through that
    // gate, and the settings store needs the session, the gate and the profile client. Moving a
    // step up can make it dereference a member that is still empty.
    chooseEnvironment();
    makeSession();
    makeSignOutGate();
    makeServiceClients();
    registerFonts();
    makeSettingsStore();
    makeImporter();
    wireLaunchAtLogin();
    makeSystemSwitches();
    makeDataExport();
    observeActivation();
    makeCorrectionWatcher();

    makeHistory();
    makeInsights();
    makeSoundAndMuting();
    makeMicrophones();
    makeContextAndPractice();
    makeDictationController();
    makeCommandAndTransforms();
    wireStatusMenuAndIndicator();
    wireEngineCallbacks();

    startBuiltInServer();
    scheduleFirstConnection();
    scheduleReadinessCheck();
    observeWake();
    loadShortcutsAndStartTap();
    showFirstWindow();
    startProfileRefresh();
    startTicker();
    checkWhatsNew();
    scheduleFocusHandBack();
}

// 3. The stored choice when it names an environment exactly, else the build's default.
void AppDelegate::chooseEnvironment()
{
    m_env = chosenEnvironment(
        m_defaults->string(std::string(apiEnvironmentKey)), buildDefaultEnvironment(m_setup.bundle));
    // The provider is copied into the client, so it does not depend on m_setup afterwards.
    m_oauth = std::make_unique<OAuthClient>(
        m_env, m_diagnostics, [provider = m_setup.signInProvider](ApiEnvironment env) { return provider(env); });
    record("environment");
}

// 4. The built-in server keeps no sign-in: its token store lives in memory.
void AppDelegate::makeSession()
{
    // Both conditions are needed. The local environment without a node program counts as remote
    // here: it gets the keychain store, and its clients connect to the local addresses with the
    // session's tokens.
    m_usesBundledServer = m_env == ApiEnvironment::local && AppPaths::nodePath(m_setup.bundle).has_value();
    if (m_usesBundledServer) {
        m_tokenStore = std::make_unique<MemoryTokenStore>();
    } else {
        auto store = std::make_unique<KeychainTokenStore>(*m_setup.keychain,
            KeychainTokenStore::serviceName(m_setup.bundle.bundleIdentifier()), m_env, m_diagnostics);
        // This is called on the concrete type, before the pointer moves into m_tokenStore and
        // before the session is built on the store.
        store->resolveAtLaunch();
        m_tokenStore = std::move(store);
    }
    // The session works on the token store and the sign-in client by reference, so both must exist
    // before it and stay in place while it is used.
    m_auth = std::make_unique<AuthSession>(*m_tokenStore, *m_oauth, m_setup.now);
    // The follower starts from the state the session has now, so a sign-in restored at launch is
    // its starting point.
    m_sessionFollower = std::make_unique<SessionFollower>(m_auth->state(), m_usesBundledServer,
        SessionFollower::Reactions {
            .refreshRows = m_alive.weakly([this] {
                updateAccountMenu();
                refreshStatus();
            }),
            .signedOut = m_alive.weakly([this] { resetAccountState(true); }),
            .signedIn = m_alive.weakly([this] {
                reconnectSocket();
                // A sign-in can be reported while the controller or the onboarding flow is still
                // empty, so both are checked. Onboarding continues only when it is unfinished and
                // the sign-in window is no longer visible.
                if (m_controller)
                    m_controller->forgetHistorySession();
                if (m_onboardingFlow && !m_onboardingFlow->isFinished() && !signInWindowVisible())
                    continueOnboarding();
            }),
        });
    m_auth->setOnChange(m_alive.weakly([this](const AuthState& state) { authChanged(state); }));
    updateAccountMenu();
    m_diagnostics.log(std::string("server environment: ") + std::string(toRaw(m_env))
        + " bundled=" + (m_usesBundledServer ? "true" : "false"));
    record("session");
}

// 5. The server token, and the gate every account-deleted report passes.
void AppDelegate::makeSignOutGate()
{
    m_serverToken = m_usesBundledServer ? TokenStore::loadOrCreate(AppPaths::supportDir()) : std::string();
    SignOutGate::FinishDeletion finishDeletion;
    // With the built-in server the function stays empty, since there is no account whose deletion
    // could be finished.
    if (!m_usesBundledServer) {
        finishDeletion = [this, token = m_alive.token()](int epoch, std::function<void(bool)> completion) {
            // The token is tested first, so no member is touched once this object is gone. Each
            // early way out still answers with false, so the gate is not left waiting for a
            // completion.
            if (!token.alive() || !m_profileClient || std::holds_alternative<AuthSignedOut>(m_auth->state())) {
                completion(false);
                return;
            }
            finishAccountDeletion(epoch, std::move(completion));
        };
    }
    // The gate gets functions instead of the session itself. The epoch is asked for at each call,
    // and -1 is returned once this object is gone.
    m_signOutGate = std::make_shared<SignOutGate>(
        m_alive.weakly([this] { signOut(); }),
        [this, token = m_alive.token()] { return token.alive() ? m_auth->sessionEpoch() : -1; },
        std::move(finishDeletion), m_alive.weakly([this] { CachedSettings(m_defaults).clear(); }));
    record("signOutGate");
}

// 6. Both clients: the built-in server with its fixed token, or the
// environment's service with the session's tokens, gated.
void AppDelegate::makeServiceClients()
{
    // The profile client receives this manager as a plain pointer and does not own it. Its replies
    // are its children, which is how the destructor finds the ones to abort.
    m_networkAccess = std::make_unique<QNetworkAccessManager>();
    ServerClientOptions options;
    options.now = m_setup.now;
    // The server client's timers go through later too, so a delay that runs out after this object
    // is gone reaches nothing here.
    options.after = [this](Seconds delay, std::function<void()> work) { later(delay, std::move(work)); };
    options.diagnostics = m_diagnostics;
    if (m_usesBundledServer) {
        m_profileClient = ProfileClient::forLocalServer(builtInServerPort, m_serverToken, m_networkAccess.get());
        m_server = ServerClient::forLocalServer(builtInServerPort, m_serverToken, std::move(options));
    } else {
        // Both clients share this one token source. Requests for the profile and for dictation
        // therefore pass the same sign-out gate and use the same session.
        m_tokens = std::make_shared<GatedTokens>(*m_auth, m_signOutGate);
        m_profileClient = std::make_shared<ProfileClient>(
            QUrl(QString::fromStdString(restBase(m_env))), m_tokens, m_networkAccess.get());
        m_server = std::make_shared<ServerClient>(
            QUrl(QString::fromStdString(dictateURL(m_env))), m_tokens, std::move(options));
    }
    record("serviceClients");
}

// 7. The typeface the windows use, and their appearance: the user's theme
// choice or the desktop's colour scheme.
void AppDelegate::registerFonts()
{
    FontLoader::registerBundledFonts(m_diagnostics);
    m_desktopAppearance = std::make_unique<DesktopAppearance>();
    // The theme reads the desktop's appearance through a plain pointer, so the appearance object
    // is made first and must outlive it.
    m_theme = std::make_unique<AppTheme>(m_desktopAppearance.get());
    // The indicator's menu, and the main menu made in step 1, draw in this appearance.
    m_indicator->setAppearance(m_theme->appearance());
    // The signal reports only later changes, which is why the present appearance is set by hand
    // first. The indicator is the connection's context: the connection ends with it, so the
    // captured plain pointer is not used afterwards.
    connect(m_theme.get(), &AppTheme::appearanceChanged, m_indicator.get(),
        [indicator = m_indicator.get()](Appearance appearance) { indicator->setAppearance(appearance); });
    if (m_mainMenu) {
        m_mainMenu->setAppearance(m_theme->appearance());
        connect(m_theme.get(), &AppTheme::appearanceChanged, m_mainMenu.get(), &MainMenu::setAppearance);
    }
    record("fonts");
}

// 8. The settings store over the REST client; the windows that show it are made when first opened.
void AppDelegate::makeSettingsStore()
{
    m_microphonePicker = std::make_shared<MicrophonePicker>(m_pulse);
    m_accessibilitySwitch = std::make_unique<AccessibilitySwitch>();
    // The probe asks the same microphone picker, key tap and key injector that the application
    // itself uses, so its answers concern the objects actually at work.
    m_permissions = std::make_shared<DesktopPermissionProbe>(m_microphonePicker, m_keyTap, m_keys);
    // Slow work goes to the thread pool and returns through postToMain. The metrics reader holds
    // its own shared pointer to the log instead of this object, so it can still finish if the
    // delegate goes in the meantime.
    m_settingsStore = std::make_unique<SettingsStoreObject>(SettingsStore::Collaborators {
        .client = std::make_shared<ProfileServiceAdapter>(m_profileClient),
        .defaults = m_defaults,
        .now = m_setup.now,
        .newId = uuidGenerator(),
        .schedule = [this](Seconds delay, std::function<void()> work) { later(delay, std::move(work)); },
        .permissions = m_permissions,
        .diagnostics = m_diagnostics,
        .metricsLines = [metrics = m_metrics] { return metrics->readLines(); },
        .calendar = HistoryCalendar {QTimeZone::systemTimeZoneId().toStdString()},
        .background = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); },
        .onMain = postToMain,
    });
    SettingsStore& store = m_settingsStore->store();
    // The export watch is made in a later step, so an account noted before that finds it empty and
    // is passed over.
    store.onAccountNoted = m_alive.weakly([this] {
        if (m_exportWatch)
            m_exportWatch->check();
    });
    store.onSettingsChanged = m_alive.weakly([this](const UserSettings& settings) { settingsChanged(settings); });
    store.setAccountsEnabled(!m_usesBundledServer);
    // The store is told the current state here, because a session restored at launch was already
    // signed in before the store existed.
    store.setSignedIn(!std::holds_alternative<AuthSignedOut>(m_auth->state()));
    store.setSignOutGate(m_signOutGate);
    // A deleted account goes straight to signOut after the cached settings are cleared, while the
    // user's own sign-out below takes the path that deals with history deletions first.
    store.onAccountDeleted = m_alive.weakly([this] {
        CachedSettings(m_defaults).clear();
        signOut();
    });
    // The account page's buttons do what the tray menu's do.
    store.onSignIn = m_alive.weakly([this] { openSignInPage(); });
    store.onSignOut = m_alive.weakly([this] { signOutAfterHistoryDeletes(); });
    store.onCheckLearning = m_alive.weakly([this] { m_probes->checkLearning(); });
    store.onCheckSwitching = m_alive.weakly([this] { m_probes->checkSwitching(); });
    store.setAvailability(m_availability);
    store.setAppVersion(m_setup.bundle.shortVersion().value_or("dev"));
    store.refreshSystemState = m_alive.weakly([this] { refreshSystemState(); });
    store.onRequestPermission = [](Permission permission) { DesktopSettingsPanes::open(permission); };
    // The download gets a function that returns the client rather than the client itself, so each
    // call sees the current one, or null once this object is gone. The destination question falls
    // back to the file dialog when the setup supplies none.
    m_exportDownload = std::make_unique<ExportDownload>(
        m_setup.askExportDestination ? m_setup.askExportDestination
                                     : ExportDownload::Ask(ExportDownload::askWithFileDialog),
        [this, token = m_alive.token()] { return token.alive() ? m_profileClient : nullptr; },
        m_alive.weakly([this](K key) { showToastKey(key); }));
    store.onDownloadExport = m_alive.weakly([this] { m_exportDownload->start(); });
    // The windows follow the user's theme choice.
    m_theme->apply(m_settingsStore->store().theme());
    // The line above applies the choice already stored; this connection covers the changes made
    // afterwards.
    connect(m_settingsStore.get(), &SettingsStoreObject::themeChanged, this,
        [this] { m_theme->apply(m_settingsStore->store().theme()); });
    record("settingsStore");
}

// 9. The one-time upload of the built-in server's profile into an account.
void AppDelegate::makeImporter()
{
    m_storeSession = std::make_unique<StoreSession>(m_settingsStore.get());
    // The importer is built for either kind of server and is told through its setup which one is
    // in use. It works on the defaults and the store session by reference, so the session is made
    // just before it.
    m_importer = std::make_unique<LocalProfileImporter>(
        LocalProfileImporter::Setup::standard(
            m_env, m_usesBundledServer ? LocalImport::Server::bundled : LocalImport::Server::remote),
        m_profileClient, *m_defaults, *m_storeSession, m_diagnostics);
    m_importer->setOnImported(m_alive.weakly([this](const ImportCounts& counts) {
        // What a dictation shows on the indicator (its result chips too) keeps
        // its place; the toast still tells.
        if (m_indicator)
            m_indicator->showIfIdle(IndicatorState::notice(Notice::profileImported(counts)));
        // The toast is shown whether or not the indicator was idle. The store then loads again,
        // because the import has changed the profile that its pages show.
        SettingsStore& store = m_settingsStore->store();
        store.showText(ImportNotice::text(counts, store.lang() == Lang::ar));
        store.load();
    }));
    record("importer");
}

// 10. Launch at login and applying edited shortcuts.
void AppDelegate::wireLaunchAtLogin()
{
    SettingsStore& store = m_settingsStore->store();
    // The switch gets its present state before the callbacks are set, so the settings page starts
    // from what the system reports.
    store.setLoginEnabled(loginEnabled());
    store.onToggleLogin = m_alive.weakly([this] { toggleLogin(); });
    store.onApplyShortcuts = m_alive.weakly([this](const ShortcutSet& set) { applyShortcuts(set); });
    record("launchAtLogin");
}

// 11. The switches kept on this machine: sounds, spoken Enter, the indicator.
void AppDelegate::makeSystemSwitches()
{
    // The control writes to the same defaults the indicator was built with, and the callback lets
    // the indicator follow a changed preference at once.
    m_systemSettings = std::make_shared<SystemSettingsControl>(m_defaults,
        std::make_shared<BundledSoundPlayer>(m_pulse), m_alive.weakly([this] { indicatorPreferencesChanged(); }));
    m_settingsStore->store().setSystem(m_systemSettings);
    record("systemSwitches");
}

// 12. The data export and the watch that announces a ready export later.
void AppDelegate::makeDataExport()
{
    // The flow and the watch share this scheduler, which is copied into both and leads to later.
    const auto after = [this](Seconds delay, std::function<void()> work) { later(delay, std::move(work)); };
    m_exportApi = std::make_shared<DataExportAdapter>(m_profileClient);
    // The flow uses the adapter by reference, so m_exportApi must stay in place as long as the
    // flow does. The watch below has an adapter of its own for the same client.
    m_dataExport = std::make_shared<DataExportFlow>(*m_exportApi, m_setup.now, after);
    m_dataExport->setOnChange(m_alive.weakly([this] { m_settingsStore->store().raiseExportRevision(); }));
    m_settingsStore->store().setDataExport(m_dataExport);
    m_exportWatchApi = std::make_shared<DataExportAdapter>(m_profileClient);
    m_exportFlags = std::make_unique<UserDefaultsExportFlags>(*m_defaults);
    m_exportWatch = std::make_shared<ExportReadyWatch>(
        *m_exportWatchApi, *m_exportFlags,
        [this, token = m_alive.token()]() -> std::optional<std::string> {
            if (!token.alive())
                return std::nullopt;
            // The account is looked up at each call, so the watch follows a change of user. With
            // accounts switched off or nobody signed in there is no id.
            const SettingsStore& store = m_settingsStore->store();
            if (!store.accountsEnabled() || !store.signedIn())
                return std::nullopt;
            return store.accountUserId();
        },
        m_setup.now, after, m_alive.weakly([this] {
            // The queue exists from the insights step on; a watch cannot fire before the launch ends.
            if (m_indicator)
                m_indicator->offer(NoticeKind::exportReady, NoticePolicy::always);
            else
                showNotice(NoticeKind::exportReady);
        }));
    // The flow's callbacks hold the watch only weakly. A shared pointer captured here would keep
    // the watch alive for as long as the flow exists, even after m_exportWatch lets go of it.
    const std::weak_ptr<ExportReadyWatch> watch = m_exportWatch;
    m_dataExport->setOnRequested([watch] {
        if (const auto held = watch.lock())
            held->requested();
    });
    // A ready export the user has already seen in the flow is passed on, so the watch knows of it
    // too.
    m_dataExport->setOnReady([watch] {
        if (const auto held = watch.lock())
            held->readySeen();
    });
    m_settingsStore->store().onRecordShortcut = m_alive.weakly([this](bool recording) { recordShortcut(recording); });
    record("dataExport");
}

// 13. Every activation of the application refreshes what may have changed outside it.
void AppDelegate::observeActivation()
{
    // The cast gives null when the process runs with a plain QCoreApplication, which has no
    // activation state; in that case nothing is connected.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationDidBecomeActive();
        });
    }
    record("activationObserver");
}

// 14. The watcher of the user's corrections after a dictation.
void AppDelegate::makeCorrectionWatcher()
{
    // The learning switch is read from the cached settings at each call, so turning it off counts
    // without building the watcher again. The token is tested first, which keeps the store from
    // being touched after this object is gone.
    m_watcher = std::make_shared<CorrectionWatcher>(
        *m_availability,
        [this, token = m_alive.token()] { return token.alive() && m_settingsStore->store().cache().autoLearn(); },
        m_diagnostics);
    m_watcher->setOnPairs(m_alive.weakly([this](const std::vector<CorrectionPair>& pairs, const std::string& appId) {
        sendLearnedCorrections(pairs, appId);
    }));
    // The field the inserter just typed into: the watch never searches for it again.
    m_watcher->setTypedInto([inserter = std::weak_ptr<TextInserter>(m_inserter)] {
        // The inserter is held weakly, so the watcher does not prolong its life; once it is gone
        // the answer is simply no field.
        const auto held = inserter.lock();
        return held ? held->typedInto() : std::nullopt;
    });
    record("correctionWatcher");
}

} // namespace zorvi::app

#pragma once

#include "Audio/MicDevice.h"
#include "Auth/AuthState.h"
#include "History/LocalStorageMode.h"
#include "InsightsPage/GrowthDestination.h"
#include "Interface/Lang.h"
#include "Notices/NoticeAction.h"
#include "Onboarding/PermissionSetup.h"
#include "Platform/System/BundleInfo.h"
#include "QtSupport/RestingTicker.h"
#include "Routing/AppMenuAccount.h"
#include "Service/ApiEnvironment.h"
#include "Settings/Permission.h"
#include "SettingsStore/SettingsPanel.h"
#include "SettingsStore/SettingsSubpanel.h"
#include "Shell/ExportDownload.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"
#include "Support/TimerLimits.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QNetworkAccessManager;

namespace zorvi {
class AccessTokenSource;
class AccessibilitySwitch;
class UpdateStatus;
class WhatsNewTracker;
class AudioEncoderPort;
class M4ACodecPort;
struct CorrectionPair;
struct AppContext;
struct RetryTarget;
class AvailabilityProbes;
class FieldProbePort;
class HomeHistoryModel;
class AuthSession;
struct AuthTokens;
class CommandController;
class ContextCapture;
class EngineEvents;
class FrontmostApp;
class HistoryFeed;
class KeyPresserPort;
class MicTestSession;
class MicrophoneManager;
class InsightsPageModel;
class NoticePort;
class OnboardingFlow;
class OnboardingPresence;
class SessionFollower;
struct WelcomeStep;
class PermissionAnswers;
class PracticeTarget;
class ReplacerPort;
class RewritePort;
class SelectionReader;
class ShortcutHitRouter;
class SoundPlayerPort;
class SpokenEnterSettingsPort;
class TransformPort;
class TransformRunner;
class UserDefaultsSoundSettings;
class CorrectionWatcher;
class DataExportFlow;
class DataExportPort;
class Defaults;
class DictationController;
class ExportReadyWatch;
class HistoryQueue;
class HistoryStore;
class HistorySync;
class HotkeyMonitor;
class IndicatorPort;
class InjectedKeys;
class SyntheticKeys;
class KeyTapPort;
class KeychainPort;
class LearningAvailability;
class MetricsLog;
class MuteController;
class PermissionProbePort;
class Notice;
struct ShortcutSet;
class SignOutGate;
class SwitchAvailability;
class TypingSession;
class SystemSettingsControl;
class TextInserter;
class TokenStorePort;
class UserDefaultsExportFlags;
struct UserSettings;
class ViewChangesPort;
} // namespace zorvi

namespace zorvi::app {

class AppTheme;
class AppUpdater;
class AudioCapture;
class DesktopAppearance;
class FocusHandBack;
class ViewChangesWindow;
class WhatsNewWindow;
class AboutWindow;
class LaunchAtLogin;
class IndicatorPanel;
class KeyboardSwitchFilter;
class MainMenu;
class MainWindowController;
class OnboardingModel;
class OnboardingWindow;
class MenuBar;
class SettingsWindowController;
class MicTestsModel;
class PulseAudioOutput;
class LocalProfileImporter;
class MicrophonePicker;
class NetworkMonitor;
class OAuthClient;
class ProfileClient;
class PulseConnection;
class ServerClient;
class ServerSupervisor;
class PermissionsWindow;
class SettingsStoreObject;
class SignInWindow;
class SleepWatch;
class StoreSession;

// The composition root: the one object that creates every service, adapter,
// controller and window of the running application, connects them and keeps
// them until the process ends. Its creation makes what needs no
// configuration; `applicationDidFinishLaunching` builds the rest in a fixed
// order (each step may use only what earlier steps built) and starts the
// system. It composes; the parts decide.
//
// Every callback it hands out holds it weakly (`m_alive.weakly`, or a
// QPointer) and does nothing once it is gone. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // What the process gives the delegate; tests replace each part.
    struct Setup {
        // The standard preferences.
        std::shared_ptr<Defaults> defaults;
        BundleInfo bundle;
        // The Secret Service, behind the keychain port.
        std::shared_ptr<KeychainPort> keychain;
        // Launch at login: the desktop's autostart entry.
        std::shared_ptr<LaunchAtLogin> launchAtLogin;
        Diagnostics diagnostics;
        Now now {systemNow()};
        // Runs work after a delay on the main thread; none = a timer of the delegate.
        After after {};
        // The process's command-line arguments (the debug switches of the updater).
        std::vector<std::string> arguments {};
        // Told the name of each part as it is made, in order: the launch order is observable.
        std::function<void(std::string_view)> recordStep {};
        // Opens an address in the user's browser; none = the desktop's handler.
        std::function<bool(const QUrl&)> openUrl {};
        // Starts this program again once this process has ended; none = Relauncher.
        std::function<bool()> relaunch {};
        // Ends the event loop; none = the application's quit.
        std::function<void()> quit {};
        // Where each environment's sign-in provider is reached; none = the
        // environment's own, or the bundle's local provider for the local one.
        std::function<QUrl(ApiEnvironment)> signInProvider {};
        // Where to save a data export; none = a file dialog.
        ExportDownload::Ask askExportDestination {};
    };

    // Where the process keeps its choice of service environment.
    static constexpr std::string_view apiEnvironmentKey = "apiEnvironment";
    // The preference that shows the tray menu's developer items (a Linux tray
    // cannot tell whether a modifier key is held as its menu opens).
    static constexpr std::string_view developerMenuKey = "menu.developerItems";
    // After a focusable window closed, the focus goes back this much later.
    static constexpr Seconds windowClosedHandBackDelay {0.2};

    // The port of the built-in server and of both its clients.
    static constexpr int builtInServerPort {4320};
    // The first connection waits this long for a built-in server that was just started.
    static constexpr Seconds builtInServerHeadStart {1.5};
    // After this long a socket that is still not ready is reported.
    static constexpr Seconds readinessCheckDelay {20.0};
    // When the desktop's applications are read, on a thread of their own: after
    // the launch, so that its path never waits for them, and before a first dictation names its window.
    static constexpr Seconds desktopEntriesDelay {5.0};
    static constexpr Seconds tickInterval {0.5};
    // The tick's interval while nothing is to be timed (see EngineEvents::atRest):
    // the age at which kept permission answers are asked again.
    static constexpr Seconds restingTickInterval {5.0};
    // The same with no permission answer kept (the desktop's own events keep
    // them current): only the hourly checks of the history are left to come on time.
    static constexpr Seconds quietTickInterval {60.0};
    static constexpr Seconds focusHandBackDelay {1.0};
    // At quit, how long the history's queued writes may take: a keyring that
    // no longer answers must not keep the process from ending.
    static constexpr Seconds quitWaitLimit {5.0};

    explicit AppDelegate(Setup setup, QObject* parent = nullptr);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The build's default service environment from the bundle key
    // "ZorviDefaultEnvironment"; production when it names none exactly.
    static ApiEnvironment buildDefaultEnvironment(const BundleInfo& bundle);

    // --- The application object's calls ---
    // Before launching finishes: starts taking `zorvi:` addresses.
    void applicationWillFinishLaunching();
    // Builds everything in order, then starts the system.
    void applicationDidFinishLaunching();
    // A later start of the application handed over its arguments.
    void handleArguments(const std::vector<std::string>& arguments);
    // The application was started again without an address: show the main
    // window unless a sign-in or onboarding window is up. Always false.
    bool applicationShouldHandleReopen();
    // The application keeps running without windows.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
    // The process is ending (quit, SIGTERM, SIGINT, SIGHUP): ends any muting,
    // stops the built-in server without waiting for it, and writes what the
    // history still holds, waiting for that at most `quitWaitLimit`. Runs once.
    void applicationWillTerminate();
    // Whether work was still waiting when the process was told to end: then
    // the process must end without waiting for it (its queue would).
    bool leftWorkWaiting() const { return m_leftWorkWaiting; }
    // The machine woke from sleep: the key tap restarts and the socket
    // reconnects at once with its back-off reset.
    void applicationDidWake();

    // --- Launch at login and shortcuts ---
    void toggleLogin();
    void applyShortcuts(const ShortcutSet& set);

    // Shows the notice on the indicator; also for the parts the process makes
    // beside the delegate (the preferences file's watch).
    void showNotice(const Notice& notice);
    // The user would not unlock the keyring: says so on the indicator, and
    // Home says that the history is paused until it opens again.
    void keyringRefused();

    // --- The account (status-bar menu, account page, sign-in window) ---
    // The user's sign-out: pending history deletions get up to 3 s to reach the service first.
    void signOutAfterHistoryDeletes();
    // Starts a new sign-in in the browser; false when sign-in is not set up here.
    bool openSignInPage();
    // The page of the pending sign-in again, or a new sign-in once it expired.
    void reopenSignInPage();
    void cancelSignIn();
    std::optional<TimePoint> signInExpiresAt() const;
    // Whether the sign-in provider answers; not called when sign-in is not set up here.
    void checkConnection(std::function<void(bool)> completion);
    void signInWindowClosed();
    void signInStepChanged(const WelcomeStep& step);

    // --- Developer items of the status-bar menu ---
    // Saves another service environment and starts again on it.
    void chooseServer(ApiEnvironment chosen);
    // Runs the first-run setup again from the permissions step.
    void replaySetup();

    // --- Read by tests and by the parts wired here ---
    ApiEnvironment env() const { return m_env; }
    bool usesBundledServer() const { return m_usesBundledServer; }
    ServerClient* server() const { return m_server.get(); }
    ProfileClient* profileClient() const { return m_profileClient.get(); }
    SignOutGate* signOutGate() const { return m_signOutGate.get(); }
    ServerSupervisor* supervisor() const { return m_supervisor.get(); }
    SettingsStoreObject* settingsStore() const { return m_settingsStore.get(); }
    bool hasTerminated() const { return m_terminated; }
    DictationController* controller() const { return m_controller.get(); }
    CommandController* command() const { return m_command.get(); }
    HistoryStore* historyStore() const { return m_historyStore.get(); }
    // Where the history's file work runs.
    std::shared_ptr<HistoryQueue> historyQueue() const { return m_historyIo; }
    ShortcutHitRouter* shortcutHits() const { return m_hits.get(); }
    // The home page's history: its entries, playback and row actions.
    HomeHistoryModel* homeHistory() const { return m_home; }
    AvailabilityProbes* availabilityProbes() const { return m_probes.get(); }
    bool hotkeyActive() const { return m_hotkeyActive; }
    const AppMenuAccount& menuAccount() const { return m_menuAccount; }
    const std::optional<QUrl>& signInPageURL() const { return m_signInPageURL; }
    OnboardingFlow* onboardingFlow() const { return m_onboardingFlow.get(); }
    OnboardingWindow* onboardingWindow() const { return m_onboardingWindow.get(); }
    MenuBar* menuBar() const { return m_menuBar.get(); }
    MainMenu* mainMenu() const { return m_mainMenu.get(); }
    AboutWindow* aboutWindow() const { return m_aboutWindow.get(); }
    MainWindowController* mainWindow() const { return m_mainWindow.get(); }
    SettingsWindowController* settingsWindow() const { return m_settingsWindow.get(); }
    FocusHandBack* focusHandBack() const { return m_focusHandBack.get(); }
    IndicatorPanel* indicator() const { return m_indicator.get(); }
    bool onboardingFinished() const { return m_onboardingFinished; }
    AuthSession* session() const { return m_auth.get(); }
    // Each is made when first shown: none before.
    SignInWindow* signInWindow() const { return m_signInWindow.get(); }
    PermissionsWindow* permissionsWindow() const { return m_permissionsWindow.get(); }
    ViewChangesWindow* viewChanges() const { return m_viewChanges.get(); }

private:
    // --- Creation ---
    void record(std::string_view step) const;
    void later(Seconds delay, std::function<void()> work);

    // --- applicationDidFinishLaunching, steps 1 to 14 ---
    void installMainMenu(); // 1
    void observeWindowClosing(); // 2
    void chooseEnvironment(); // 3
    void makeSession(); // 4
    void makeSignOutGate(); // 5
    void makeServiceClients(); // 6
    void registerFonts(); // 7
    void makeSettingsStore(); // 8
    void makeImporter(); // 9
    void wireLaunchAtLogin(); // 10
    void makeSystemSwitches(); // 11
    void makeDataExport(); // 12
    void observeActivation(); // 13
    void makeCorrectionWatcher(); // 14

    // --- Steps 15 to 23: the engine, its devices and their callbacks ---
    void makeHistory(); // 15: rewrite, transform, replacement, encoder and history
    void makeInsights(); // 16
    void makeSoundAndMuting(); // 17
    void makeMicrophones(); // 18
    void makeContextAndPractice(); // 19
    void makeDictationController(); // 20, then the history store starts
    void makeCommandAndTransforms(); // 21
    void wireStatusMenuAndIndicator(); // 22
    // The indicator's clicks and controls reach the dictation controller.
    void wireIndicator();
    // A notice card's button, with the notice whose card it was.
    void noticeAction(NoticeAction action, const std::optional<Notice>& notice);
    // The share sheet or certificate a celebration's button leads to.
    void openGrowth(const GrowthDestination& destination, const std::optional<Notice>& notice);
    // Work on the application the user works in: when this one is active it
    // hands the focus back first and the work follows 0.15 s later.
    void afterDeactivation(std::function<void()> work);
    // Pastes the last transcript into the application the user was in.
    void pasteLastWhereTheUserWas();
    void wireEngineCallbacks(); // 23: the updater, the indicator, capture, socket and key tap callbacks

    // --- The start-up sequence, steps 24 to 34 ---
    void startBuiltInServer(); // 24
    void scheduleFirstConnection(); // 25
    void scheduleReadinessCheck(); // 26
    void observeWake(); // 27
    void loadShortcutsAndStartTap(); // 28
    // Made and wired on first use.
    SignInWindow& signInWindowMade();
    void wireSignInWindow();
    void showFirstWindow(); // 30
    void startProfileRefresh(); // 31
    void startTicker(); // 32
    void checkWhatsNew(); // 33
    void scheduleFocusHandBack(); // 34

    void readinessCheck();
    // Part of step 15: the home page's history model over the store and feed.
    void makeHomeHistory();
    // The watcher's correction pairs go to the service; what it learned shows on the indicator.
    void sendLearnedCorrections(const std::vector<CorrectionPair>& pairs, const std::string& appId);
    // A toast on the main window in the store's language.
    void showToastKey(K key);
    // Resending from the history passes the gate of a talk hit.
    void resendFromHistory(const RetryTarget& target, const AppContext& context);
    // Nothing of a dictation or command is on the indicator now.
    bool indicatorIdle() const;
    // The sources the history, context capture and the engine consult whenever they act.
    std::optional<LocalStorageMode> localStorageMode() const;
    bool cloudStorageOn() const;
    bool contextEnabled() const;
    // The transform the dictation applies by itself, if any.
    std::optional<std::string> currentAutoApply() const;
    // The user chose a microphone (tray or indicator): every panel that lists them follows.
    void chooseMicrophone(const std::optional<std::string>& name);
    // The microphone choice changed: the panels that list microphones follow.
    void microphonesChanged();
    std::optional<Notice> permissionProblem();
    // This application is the active one; giving the focus back to the user's application.
    bool isActiveApplication() const;
    void deactivate();
    void serverReadinessChanged(bool ready);
    // The 0.5 s tick: controllers, transform runner, the tap's busy flag,
    // history store, history sync, restart when idle, in that order.
    void tick();
    // Starts (or restarts) the global key tap; retried while it cannot run.
    void startHotkey();
    // Where only X applications' keys are heard, the log names the command a desktop shortcut can run instead.
    void logXClientsOnly();

    // --- Lifecycle (application became active, settings changed) ---
    void applicationDidBecomeActive();
    void settingsChanged(const UserSettings& settings);
    void recordShortcut(bool recording);
    void refreshSystemState();
    bool loginEnabled() const;

    // --- Software updates and What's New ---
    // Nothing a restart would lose is under way: no dictation, command,
    // transform or clipboard waiting to be put back.
    bool isIdle() const;
    void makeUpdater();
    // Made and wired on first use.
    ViewChangesWindow& viewChangesWindow();
    void wireViewChanges();
    void updateStatusChanged(const UpdateStatus& status);
    void showWhatsNewIfIdle();

    // --- Seams for the windows, menus and panels other parts build ---
    void handleUrl(const QUrl& url);
    void performDesktopAction(const std::string& name);
    // Whose figures the insights are: the signed-in account, or the one
    // local account of the built-in server, which has no sign-in.
    std::optional<std::string> insightsAccount() const;
    void showMainWindow();
    void showSettingsWindow(
        std::optional<SettingsPanel> panel = std::nullopt, std::optional<SettingsSubpanel> subpanel = std::nullopt);
    // The tray menu and its callbacks (part of step 22).
    void makeMenuBar();
    // The interface language of the menus, once it is known or changed.
    void applyMenuLanguage(Lang lang);
    // The level of the microphone while recording, for the tray image.
    void audioLevel(float level);
    void showSignInWindow();
    void showPermissionsWindow();
    // Made and wired on first use, with what it reads and asks for.
    PermissionsWindow& permissionsWindowMade();
    void wirePermissionsWindow();
    void requestPermission(Permission permission);
    // The grants as this desktop answers now, for the permissions window and the wizard's permission step.
    std::vector<PermissionRow> permissionRows() const;
    // Where the talk key is heard, as the key tap running now says.
    KeySource keySource() const;
    // Who lets us type here, as the typing session found it.
    TypingGrant typingGrant() const;
    // A grant is missing now that the user can give from the permissions
    // window: only then does it open without being asked for.
    bool permissionToAskFor() const;
    bool signInOrOnboardingVisible() const;
    void setStatusLine(const QString& text);
    // The indicator's switches changed: it reads them again and shows or hides itself.
    void indicatorPreferencesChanged();
    void flushHistory();
    void signOut();
    void setMenuAccount(const AppMenuAccount& account);
    void setStatusIcon(bool problem);
    void setIndicatorSuppressed(bool suppressed);
    bool signInWindowVisible() const;
    void showSignedInInSignInWindow(const std::optional<std::string>& email);
    void tellSignInWindowFailed();
    void showOnboardingWindow();
    void closeOnboardingWindow();

    // --- The account: session changes, the status line and the reset ---
    // Whether the local history is wiped with the rest of the account's state.
    enum class HistoryReset { wipe, keep };
    void authChanged(const AuthState& state);
    void updateAccountMenu();
    // The status line, and the talk key as the running key source matches it for every text that names it.
    void refreshStatus();
    TalkKey talkKey() const;
    void resetAccountState(bool disconnect, HistoryReset history = HistoryReset::wipe);
    // A fresh connection: back-off 0.5 s, no renewed token yet.
    void reconnectSocket();
    // Where the sign-in provider of `env` is reached from here.
    QUrl providerBase(ApiEnvironment env) const;
    void signInSucceeded(const AuthTokens& tokens, const std::optional<std::string>& email);
    // A failure the user is told about (denied, expired, no code, the exchange failed).
    void signInFailed();
    std::optional<std::string> accountEmail() const;
    bool openInBrowser(const QUrl& url);

    // --- Onboarding ---
    void setUpOnboarding();
    void continueOnboarding();
    void finishOnboarding();
    // Asks the service to finish deleting the account of `epoch`.
    void finishAccountDeletion(int epoch, std::function<void(bool)> completion);

    Setup m_setup;
    std::shared_ptr<Defaults> m_defaults;
    Diagnostics m_diagnostics;

    // Made at creation.
    std::shared_ptr<InjectedKeys> m_injected;
    std::shared_ptr<KeyTapPort> m_keyTap;
    std::unique_ptr<HotkeyMonitor> m_hotkey;
    // Keeps Qt from reading the keymap again each time keys come from another device.
    std::unique_ptr<KeyboardSwitchFilter> m_keyboardSwitches;
    // The indicator and the notice queue the engine reports to.
    std::shared_ptr<IndicatorPanel> m_indicator;
    std::unique_ptr<SignInWindow> m_signInWindow;
    std::unique_ptr<PermissionsWindow> m_permissionsWindow;
    // The user turned the accessibility bus on from the permissions window in this run.
    bool m_accessibilitySwitchedOn {false};
    std::shared_ptr<PulseConnection> m_pulse;
    std::shared_ptr<AudioCapture> m_audio;
    // The keys and the clipboard this desktop lets us type with.
    std::unique_ptr<TypingSession> m_typing;
    std::shared_ptr<SyntheticKeys> m_keys;
    std::shared_ptr<TextInserter> m_inserter;
    std::shared_ptr<NetworkMonitor> m_network;
    std::shared_ptr<MetricsLog> m_metrics;
    // The port the engine holds, and the window it makes when first shown.
    std::shared_ptr<ViewChangesPort> m_changesWindow;
    std::unique_ptr<ViewChangesWindow> m_viewChanges;
    std::shared_ptr<LearningAvailability> m_availability;
    std::unique_ptr<SwitchAvailability> m_switchAvailability;
    std::shared_ptr<FieldProbePort> m_fieldProbe;
    std::unique_ptr<AvailabilityProbes> m_probes;

    // Made by the launch, steps 1 to 14.
    ApiEnvironment m_env {ApiEnvironment::production};
    std::unique_ptr<OAuthClient> m_oauth;
    bool m_usesBundledServer {false};
    std::unique_ptr<TokenStorePort> m_tokenStore;
    std::unique_ptr<AuthSession> m_auth;
    std::unique_ptr<SessionFollower> m_sessionFollower;
    AppMenuAccount m_menuAccount {};
    std::optional<QUrl> m_signInPageURL;
    std::string m_serverToken;
    std::shared_ptr<SignOutGate> m_signOutGate;
    std::unique_ptr<QNetworkAccessManager> m_networkAccess;
    std::shared_ptr<AccessTokenSource> m_tokens;
    std::shared_ptr<ProfileClient> m_profileClient;
    std::shared_ptr<ServerClient> m_server;
    std::shared_ptr<MicrophonePicker> m_microphonePicker;
    std::shared_ptr<PermissionProbePort> m_permissions;
    // Followed from the start, so that reading a field asks the session bus nothing.
    std::unique_ptr<AccessibilitySwitch> m_accessibilitySwitch;
    std::unique_ptr<SettingsStoreObject> m_settingsStore;
    std::unique_ptr<StoreSession> m_storeSession;
    std::unique_ptr<LocalProfileImporter> m_importer;
    std::shared_ptr<SystemSettingsControl> m_systemSettings;
    std::shared_ptr<DataExportPort> m_exportApi;
    std::shared_ptr<DataExportFlow> m_dataExport;
    std::shared_ptr<DataExportPort> m_exportWatchApi;
    std::unique_ptr<UserDefaultsExportFlags> m_exportFlags;
    std::shared_ptr<ExportReadyWatch> m_exportWatch;
    std::shared_ptr<CorrectionWatcher> m_watcher;
    std::unique_ptr<ExportDownload> m_exportDownload;

    // Made by steps 15 to 23.
    std::shared_ptr<RewritePort> m_rewriter;
    std::shared_ptr<TransformPort> m_transformer;
    std::shared_ptr<ReplacerPort> m_replacer;
    // Opens the audio module the first time a recording is encoded or decoded.
    std::shared_ptr<M4ACodecPort> m_m4aCodec;
    std::shared_ptr<AudioEncoderPort> m_encoder;
    std::shared_ptr<HistoryQueue> m_historyIo;
    bool m_leftWorkWaiting {false};
    std::shared_ptr<HistoryStore> m_historyStore;
    std::shared_ptr<HistorySync> m_historySync;
    // The service's rows of the account; the home model lists them.
    std::shared_ptr<HistoryFeed> m_historyFeed;
    // The settings store's home history model.
    HomeHistoryModel* m_home {nullptr};
    std::shared_ptr<InsightsPageModel> m_insights;
    std::shared_ptr<UserDefaultsSoundSettings> m_soundSettings;
    std::shared_ptr<PulseAudioOutput> m_output;
    std::shared_ptr<MuteController> m_muting;
    std::shared_ptr<SoundPlayerPort> m_sounds;
    std::shared_ptr<MicrophoneManager> m_microphones;
    std::shared_ptr<MicTestSession> m_micTestSession;
    std::unique_ptr<MicTestsModel> m_micTests;
    std::shared_ptr<ContextCapture> m_context;
    std::shared_ptr<FrontmostApp> m_frontmost;
    std::shared_ptr<PracticeTarget> m_practice;
    std::shared_ptr<KeyPresserPort> m_keyPresser;
    std::unique_ptr<PermissionAnswers> m_permissionAnswers;
    std::shared_ptr<SpokenEnterSettingsPort> m_spokenEnter;
    std::unique_ptr<DictationController> m_controller;
    std::shared_ptr<SelectionReader> m_selection;
    std::unique_ptr<CommandController> m_command;
    std::unique_ptr<TransformRunner> m_transforms;
    // After the controllers they reach: destroyed first.
    std::unique_ptr<ShortcutHitRouter> m_hits;
    std::unique_ptr<EngineEvents> m_events;
    std::unique_ptr<QTimer> m_hotkeyRetry;

    // The start-up sequence.
    std::unique_ptr<ServerSupervisor> m_supervisor;
    std::unique_ptr<SleepWatch> m_sleepWatch;
    std::unique_ptr<RestingTicker> m_ticker;
    bool m_hotkeyActive {false};
    bool m_serverReady {false};
    bool m_launched {false};
    bool m_terminated {false};

    // The appearance the windows follow, software updates and What's New.
    std::unique_ptr<DesktopAppearance> m_desktopAppearance;
    std::unique_ptr<AppTheme> m_theme;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<WhatsNewTracker> m_whatsNew;
    std::unique_ptr<WhatsNewWindow> m_whatsNewWindow;
    std::unique_ptr<AboutWindow> m_aboutWindow;

    // Onboarding: the flow of this run, the wizard's model and its window (gone before the model).
    std::shared_ptr<OnboardingFlow> m_onboardingFlow;
    std::shared_ptr<OnboardingPresence> m_onboardingPresence;
    std::unique_ptr<OnboardingModel> m_onboardingModel;
    std::unique_ptr<OnboardingWindow> m_onboardingWindow;
    QMetaObject::Connection m_onboardingSink;
    bool m_onboardingFinished {false};

    // The menus, the windows and the focus hand-back (they follow `m_theme`, made before them).
    std::unique_ptr<MainMenu> m_mainMenu;
    std::unique_ptr<FocusHandBack> m_focusHandBack;
    std::unique_ptr<QObject> m_windowCloseWatch;
    std::unique_ptr<MenuBar> m_menuBar;
    std::unique_ptr<MainWindowController> m_mainWindow;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;

    // Last, so destroyed first: callbacks handed out die before anything they reach.
    AliveGuard m_alive;
};

} // namespace zorvi::app

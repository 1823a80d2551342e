// The launch's steps 15 to 23: the engine, its devices and their wiring, and
// the 0.5 s tick that drives them. Each step is one method, called in this
// order by applicationDidFinishLaunching after the service, settings and
// correction-watcher steps and before the start-up sequence.
#include "Shell/AppDelegate.h"

#include "Shell/AppUpdater.h"

#include "AACAudioEncoder.h"
#include "Adapters/Service/HistoryApiAdapter.h"
#include "Adapters/Service/InsightsAdapter.h"
#include "Adapters/Service/MilestoneClaimAdapter.h"
#include "Adapters/Service/RewriteAdapter.h"
#include "Adapters/Service/ServerClient.h"
#include "Adapters/Service/SupportAdapter.h"
#include "Adapters/Service/TransformAdapter.h"
#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/CorrectionWatcher.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/KeyPresser.h"
#include "Adapters/Typing/LastTextReplacer.h"
#include "Adapters/Typing/SelectionReader.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "Audio/MuteController.h"
#include "Audio/OwnSoundsWhileMuted.h"
#include "Audio/SettingsSoundPlayer.h"
#include "Audio/UserDefaultsMuteMarker.h"
#include "Audio/UserDefaultsSoundSettings.h"
#include "AudioModule.h"
#include "Auth/AuthSession.h"
#include "Auth/KeychainHistoryKey.h"
#include "Command/CommandController.h"
#include "Dictation/DictationController.h"
#include "Dictation/UserDefaultsSpokenEnterSettings.h"
#include "History/HistoryFeed.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Indicator/IndicatorPort.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "Insights/InsightsFeed.h"
#include "Insights/InsightsMemory.h"
#include "Insights/TypingSpeeds.h"
#include "InsightsPage/InsightsPageModel.h"
#include "InsightsPage/MilestoneAnnouncer.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/KeyTapPort.h"
#include "Metrics/MetricsLog.h"
#include "Metrics/NotifyingMetrics.h"
#include "Microphone/MicTestSession.h"
#include "Microphone/MicrophoneManager.h"
#include "Microphone/UserDefaultsMicSettings.h"
#include "Milestones/MilestoneClaim.h"
#include "Models/MicTestsModel.h"
#include "Models/SettingsStoreObject.h"
#include "Notices/Notice.h"
#include "Notices/NoticePolicy.h"
#include "Onboarding/PermissionSetup.h"
#include "Onboarding/PracticeTarget.h"
#include "Output/ContextCapture.h"
#include "Output/ContextSkipList.h"
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/BundledSoundPlayer.h"
#include "Platform/Audio/DesktopMediaControl.h"
#include "Platform/Audio/MicTestAudio.h"
#include "Platform/Audio/MicrophonePicker.h"
#include "Platform/Audio/PulseAudioOutput.h"
#include "Platform/Audio/PulseConnection.h"
#include "Platform/Session/NetworkMonitor.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/BundleResources.h"
#include "Platform/System/DeviceIdentity.h"
#include "Platform/System/InstallLocation.h"
#include "Platform/System/SessionDesktopEntries.h"
#include "Profile/AccountInfo.h"
#include "Profile/DataSwitches.h"
#include "QtSupport/MainQueue.h"
#include "Routing/EngineEvents.h"
#include "Routing/ShortcutHitRouter.h"
#include "Settings/PermissionAnswers.h"
#include "Settings/PermissionProbePort.h"
#include "SettingsStore/CachedSettings.h"
#include "Shell/FocusHandBack.h"
#include "Shell/HistoryFactory.h"
#include "Shell/UsageToInsights.h"
#include "Shortcuts/TapMode.h"
#include "Styles/AutoApplyChoice.h"
#include "Support/Defaults.h"
#include "Transform/TransformRunner.h"
#include "ViewChanges/ViewChangesPort.h"
#include "Windows/MainWindowController.h"

#include <QFile>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace zorvi::app {

namespace {

// The recording's target folder as the encoder wants it.
std::filesystem::path localPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

constexpr auto legacyMicrophoneKey = "micDeviceUID";
constexpr Seconds hotkeyRetryInterval {3.0};
constexpr Seconds contextBudget {0.05};
constexpr Seconds milestoneClaimTimeout {15};

} // namespace

// 15. Rewrite and transform adapters, the last-text replacer, the AAC encoder
// and the history store with its queues, key, sync and feed.
void AppDelegate::makeHistory()
{
    m_rewriter = std::make_shared<RewriteAdapter>(m_profileClient);
    m_transformer = std::make_shared<TransformAdapter>(m_profileClient);
    m_replacer = std::make_shared<LastTextReplacer>(*m_inserter);
    // Beside the executable, as the application library it loaded.
    m_m4aCodec = std::make_shared<AudioModule>(InstallLocation::running().executable.parent_path(), m_diagnostics);
    m_encoder = std::make_shared<AACAudioEncoder>(
        localPath(AppPaths::encodeDir()), m_m4aCodec, &AACAudioEncoder::deadline, m_diagnostics);

    const auto api = std::make_shared<HistoryApiAdapter>(m_profileClient);
    const auto token = m_alive.token();
    HistoryFactory::Parts parts = HistoryFactory::make(HistoryFactory::Setup {
        .supportDir = localPath(AppPaths::supportDir()),
        .key = std::make_shared<KeychainHistoryKey>(m_setup.keychain, "device", "zorvi.history.key", m_diagnostics),
        .encoder = m_encoder,
        .api = api,
        .reader = api,
        .deviceId = DeviceIdentity::id(),
        .mode = [this, token] { return token.alive() ? localStorageMode() : std::nullopt; },
        .account =
            [this, token] {
                return token.alive() ? m_settingsStore->store().accountUserId() : std::optional<std::string>();
            },
        .cloudStorageOn = [this, token] { return token.alive() && cloudStorageOn(); },
        .onMain = postToMain,
        .diagnostics = m_diagnostics,
    });
    m_historyIo = parts.io;
    m_historyStore = std::move(parts.store);
    m_historySync = std::move(parts.sync);
    m_historyFeed = std::move(parts.feed);
    makeHomeHistory();
    record("history");
}

// 16. The insights cache (sealed with its own key in the keyring) and feed,
// and the milestones' claim and announcer; a reset history is told to the user.
void AppDelegate::makeInsights()
{
    const auto token = m_alive.token();
    const auto insightsKey
        = std::make_shared<KeychainHistoryKey>(m_setup.keychain, "device", "zorvi.insights.key", m_diagnostics);
    const InsightsMemory memory = InsightsMemory::inDefaults(m_defaults, insightsKey);
    // The store made the model over its clock and the main loop's timers.
    m_insights = m_settingsStore->store().insightsModel();
    m_insights->setTyping(TypingSpeeds::load(BundleResources::file("typing-speeds.json")));
    m_insights->setMemory(memory);
    m_insights->setIsShowing([this, token] {
        if (!token.alive() || m_settingsStore->store().page() != MainPage::insights || !m_mainWindow)
            return false;
        const QWidget* window = m_mainWindow->window();
        return window != nullptr && window->isVisible() && !window->isMinimized();
    });
    m_insights->setDiscardKey([insightsKey] { insightsKey->discard(); });
    m_insights->setLanguage([this, token] { return token.alive() ? m_settingsStore->store().lang() : Lang::en; });
    m_insights->setFeed(std::make_shared<InsightsFeed>(InsightsFeed::Collaborators {
        .api = std::make_shared<InsightsAdapter>(m_profileClient),
        .memory = memory,
        .account = [this, token] { return token.alive() ? insightsAccount() : std::optional<std::string>(); },
        .mode = [this, token] { return token.alive() ? localStorageMode() : std::nullopt; },
        .diagnostics = m_diagnostics,
    }));
    m_insights->setHistory(InsightsPageModel::entriesOf(m_historyStore));
    const auto claims = std::make_shared<MilestoneClaimAdapter>(m_profileClient);
    const auto claim = MilestoneClaim::bounded(
        [claims](const Milestone& milestone, MilestoneClaim::Completion completion) {
            claims->claim(milestone, std::move(completion));
        },
        milestoneClaimTimeout,
        [this](Seconds delay, std::function<void()> job) -> std::function<void()> {
            // Cancelling drops the job; the timer itself runs out harmlessly.
            auto cancelled = std::make_shared<bool>(false);
            later(delay, [cancelled, job = std::move(job)] {
                if (!*cancelled)
                    job();
            });
            return [cancelled] { *cancelled = true; };
        });
    m_insights->setMilestones(std::make_shared<MilestoneAnnouncer>(m_indicator, claim));
    m_insights->setNotices(m_indicator);
    m_insights->startHourly();
    // A change of the signed-in account reloads the figures at once.
    m_settingsStore->store().onKnownAccountChanged
        = m_alive.weakly([this](const std::string& account) { m_insights->noteAccount(account); });
    m_historyStore->setOnReset(m_alive.weakly([this] {
        m_settingsStore->store().setHistoryReset(true);
        m_indicator->offer(NoticeKind::historyReset, NoticePolicy::always);
    }));
    // The keyring was unlocked after all: the history is kept again.
    m_historyStore->setOnOpened(m_alive.weakly([this] { m_settingsStore->store().setHistoryPaused(false); }));
    record("insights");
}

// 17. Sound settings, the outputs and media players, the mute controller
// (which first restores volumes a crash left silenced) and the sound players.
void AppDelegate::makeSoundAndMuting()
{
    m_soundSettings = std::make_shared<UserDefaultsSoundSettings>(m_defaults);
    m_output = std::make_shared<PulseAudioOutput>(m_pulse);
    m_muting = std::make_shared<MuteController>(m_output, DesktopMediaControl::make(m_output, *m_defaults),
        std::make_shared<UserDefaultsMuteMarker>(m_defaults), MuteController::defaultSilenceDelay, m_setup.now);
    m_muting->restoreAfterCrash();
    m_output->onDevicesChanged(m_alive.weakly([this] { m_muting->retryPendingRestores(); }));
    const std::weak_ptr<UserDefaultsSoundSettings> settings = m_soundSettings;
    auto player = std::make_shared<SettingsSoundPlayer>(std::make_shared<BundledSoundPlayer>(m_pulse), [settings] {
        const auto held = settings.lock();
        return held ? held->soundSettings() : SoundSettings::desktopDefaults;
    });
    m_sounds = std::make_shared<OwnSoundsWhileMuted>(std::move(player), m_muting);
    record("soundAndMuting");
}

// 18. The microphones, the device listener and the microphone tests.
void AppDelegate::makeMicrophones()
{
    const std::weak_ptr<MicrophonePicker> picker = m_microphonePicker;
    m_microphones = std::make_shared<MicrophoneManager>(
        std::make_shared<UserDefaultsMicSettings>(m_defaults),
        [picker] {
            const auto held = picker.lock();
            return held ? held->devices() : std::vector<MicDevice>();
        },
        m_indicator, std::make_shared<UserDefaultsMicAsked>(m_defaults), m_setup.now,
        MicrophoneManager::LegacyChoice {
            .chosenId = [defaults = m_defaults] { return defaults->string(legacyMicrophoneKey); },
            .clear = [defaults = m_defaults] { defaults->remove(legacyMicrophoneKey); },
        });
    m_settingsStore->store().setMicrophones(m_microphones);
    // Listed now, so that the first dictation finds its microphone without asking the server.
    m_microphonePicker->devices();
    m_audio->setWantedDevice([this, token = m_alive.token()]() -> std::optional<PulseDevice> {
        if (!token.alive())
            return std::nullopt;
        const auto pick = m_microphones->pick();
        return pick ? m_microphonePicker->source(pick->id) : std::nullopt;
    });
    m_audio->refreshArming();

    auto testAudio = std::make_shared<MicTestAudio>(
        std::make_unique<AudioCapture>(m_pulse, m_diagnostics), [picker](const std::string& uid) {
            const auto held = picker.lock();
            return held ? held->source(uid) : std::nullopt;
        });
    m_micTestSession = std::make_shared<MicTestSession>(
        testAudio, [this, token = m_alive.token()] { return token.alive() ? m_microphones->pick() : std::nullopt; },
        m_setup.now);
    m_micTests = std::make_unique<MicTestsModel>(m_micTestSession);
    m_settingsStore->setMicTests(m_micTests.get());
    m_microphonePicker->observeDevices(m_alive.weakly([this] {
        m_microphones->devicesChanged();
        microphonesChanged();
    }));
    m_audio->setOnWillStart(m_alive.weakly([this] { m_micTestSession->dictationStarted(); }));
    m_audio->setOnStopped(m_alive.weakly([this] { m_micTestSession->dictationEnded(); }));
    record("microphones");
}

// 19. Context capture, the frontmost-application reader and the practice wrapper.
void AppDelegate::makeContextAndPractice()
{
    m_context = std::make_shared<ContextCapture>(ContextCapture::Setup {
        .reader = std::make_shared<ContextReader>(),
        .skipList = ContextSkipList::load(BundleResources::file("context-skip.json")),
        .ownAppId = m_setup.bundle.bundleIdentifier(),
        .isEnabled = [this, token = m_alive.token()] { return token.alive() && contextEnabled(); },
        .budget = contextBudget,
    });
    m_frontmost = std::make_shared<FrontmostApp>();
    m_frontmost->prepare();
    // A press of the talk key names the application before the capture starts:
    // the desktop's applications are read by then, on a thread of their own.
    later(desktopEntriesDelay, [] { SessionDesktopEntries::prefetch(); });
    m_practice = std::make_shared<PracticeTarget>(m_inserter, m_frontmost, m_watcher);
    // Spoken snippets paste with their formatting where the field takes it.
    m_inserter->setComposeRich(&RichPasteForms::compose);
    m_inserter->setRichSnippets([this, token = m_alive.token()](const std::vector<std::string>& cues) {
        return token.alive() ? m_settingsStore->store().richSnippets(cues) : std::vector<RichSnippetSource>();
    });
    record("contextAndPractice");
}

// 20. The key presser, spoken Enter and the dictation controller; then the history store starts.
void AppDelegate::makeDictationController()
{
    m_keyPresser = std::make_shared<KeyPresser>(*m_keys, m_inserter.get());
    m_permissionAnswers = std::make_unique<PermissionAnswers>(m_permissions, m_setup.now);
    // Asked now, so that the first press finds the answers ready.
    permissionProblem();
    m_spokenEnter = std::make_shared<UserDefaultsSpokenEnterSettings>(m_defaults);
    const auto token = m_alive.token();
    m_controller = std::make_unique<DictationController>(DictationController::Collaborators {
        .audio = m_audio,
        .server = m_server,
        .inserter = m_practice,
        .indicator = m_indicator,
        .frontmost = m_practice,
        .network = m_network,
        .metrics = std::make_shared<NotifyingMetrics>(
            m_metrics, m_alive.weakly([this] { m_settingsStore->store().refreshStats(); })),
        .now = m_setup.now,
        .newId = uuidGenerator(),
        .isKeyHeld =
            [this, token] {
                if (!token.alive())
                    return false;
                const bool held = m_hotkey->isHeld(ShortcutAction::pushToTalk);
                if (!held)
                    m_diagnostics.log("push to talk no longer held per hardware");
                return held;
            },
        .permissionProblem = [this, token] { return token.alive() ? permissionProblem() : std::nullopt; },
        .watcher = m_practice,
        .replacer = m_replacer,
        .snippetTexts =
            [this, token](const std::vector<std::string>& cues) {
                return token.alive() ? m_settingsStore->store().snippetTexts(cues) : std::vector<std::string>();
            },
        .notices = m_indicator,
        .talkShortcut =
            [this, token] {
                return token.alive() ? talkKey().spoken(CachedSettings(m_defaults).uiLanguage()) : std::string();
            },
        .lifetimeWords = [metrics = m_metrics] { return metrics->lifetimeWords(); },
        .onKeysStuck = m_alive.weakly([this] { m_hotkey->forgetHeldKeys(); }),
        .history = m_historyStore,
        .localStorageNever =
            [store = std::weak_ptr<HistoryStore>(m_historyStore)] {
                const auto held = store.lock();
                return held && held->currentMode() == LocalStorageMode::never;
            },
        .keyPresser = m_keyPresser,
        .sounds = m_sounds,
        .spokenEnter = m_spokenEnter,
        .muting = m_muting,
        .soundSettings =
            [settings = std::weak_ptr<UserDefaultsSoundSettings>(m_soundSettings)] {
                const auto held = settings.lock();
                return held ? held->soundSettings() : SoundSettings::desktopDefaults;
            },
        .microphones = m_microphones,
        .context = m_context,
        .diagnose = [diagnostics = m_diagnostics](const std::string& line) { diagnostics.log(line); },
        .transformRunning = [this, token] { return token.alive() && m_transforms && m_transforms->isRunning(); },
        .transformer = m_transformer,
        .autoApply = [this, token] { return token.alive() ? currentAutoApply() : std::nullopt; },
        .onTransformed = m_alive.weakly([this](const TransformChange& change) {
            if (m_transforms)
                m_transforms->noteChange(change);
        }),
        .usage = std::make_shared<UsageToInsights>(m_insights),
    });
    m_controller->setOnStateChange(m_alive.weakly([this](DictationController::State state) {
        m_practice->setBusy(state != DictationController::State::idle);
        // A recording from the history must not play into the microphone.
        if (state == DictationController::State::listening)
            m_home->stopPlayback();
    }));
    m_historyStore->start();
    record("dictationController");
}

// 21. The selection reader, command mode and the transform runner.
void AppDelegate::makeCommandAndTransforms()
{
    m_selection = std::make_shared<SelectionReader>(*m_inserter);
    const auto token = m_alive.token();
    m_command = std::make_unique<CommandController>(CommandController::Collaborators {
        .audio = m_audio,
        .server = m_server,
        .indicator = m_indicator,
        .rewriter = m_rewriter,
        .selection = m_selection,
        .preview = m_changesWindow,
        .inserter = m_inserter,
        .frontmost = m_frontmost,
        .replacer = m_replacer,
        .lastDictation = [this, token]() -> std::optional<std::string> {
            if (!token.alive() || !m_controller->last())
                return std::nullopt;
            return m_controller->last()->shown;
        },
        .lastDictationProtected =
            [this, token] {
                if (!token.alive() || !m_controller->last())
                    return std::vector<std::string>();
                return m_settingsStore->store().snippetTexts(m_controller->last()->snippets);
            },
        .onLastReplaced = m_alive.weakly([this](const std::string& text) { m_controller->replaceLastShown(text); }),
        .isKeyHeld =
            [this, token] {
                if (!token.alive())
                    return false;
                const bool held = m_hotkey->isHeld(ShortcutAction::command);
                // A chord the hardware no longer holds must not stay down in the matcher.
                if (!held)
                    m_hotkey->forgetHeldKeys();
                return held;
            },
        .transformer = m_transformer,
        .now = m_setup.now,
    });
    m_transforms = std::make_unique<TransformRunner>(TransformRunner::Collaborators {
        .selection = m_selection,
        .field = m_selection,
        .replacer = m_replacer,
        .history = m_historyStore,
        .transformer = m_transformer,
        .indicator = m_indicator,
        .frontmost = m_frontmost,
        .network = m_network,
        .changes = m_changesWindow,
        .inserter = m_inserter,
        .onLastReplaced = m_alive.weakly([this](const std::string& text) { m_controller->replaceLastShown(text); }),
        .lastDictationProtected =
            [this, token] {
                if (!token.alive() || !m_controller->last())
                    return std::vector<std::string>();
                return m_settingsStore->store().snippetTexts(m_controller->last()->snippets);
            },
        .now = m_setup.now,
    });
    record("commandAndTransforms");
}

// 22. The status-bar menu and the indicator's own callbacks wait for their
// windows; the support messages go through the service already.
void AppDelegate::wireStatusMenuAndIndicator()
{
    m_settingsStore->store().setSupportPort(std::make_shared<SupportAdapter>(m_profileClient));
    makeMenuBar();
    wireIndicator();
    record("statusMenuAndIndicator");
}

// 23. The callbacks of audio capture, the socket and the key tap, and the updater.
void AppDelegate::wireEngineCallbacks()
{
    m_events = std::make_unique<EngineEvents>(*m_controller, *m_command, *m_hotkey,
        EngineEvents::TickSteps {
            .transforms = [this] { m_transforms->tick(); },
            .historyStore = [store = m_historyStore] { store->tick(); },
            .historySync = [sync = m_historySync] { sync->tick(); },
            .devices = {[this] { m_permissionAnswers->refreshIfStale(); }, [muting = m_muting] { muting->tick(); },
                [microphones = m_microphones] { microphones->tick(); },
                [session = m_micTestSession] { session->tick(); }},
            .awaiting
            = {[this] { return m_transforms->isRunning(); }, [store = m_historyStore] { return store->awaitsTick(); },
                [sync = m_historySync] { return sync->awaitsTick(); },
                [muting = m_muting] { return muting->awaitsTick(); },
                [microphones = m_microphones] { return microphones->awaitsTick(); },
                [session = m_micTestSession] { return session->awaitsTick(); },
                [this] { return m_updater && m_updater->gate().queued; }},
        });
    m_hits = std::make_unique<ShortcutHitRouter>(*m_controller, *m_command, *m_hotkey,
        ShortcutHitRouter::Collaborators {
            .signInRequired =
                [this, token = m_alive.token()] {
                    return token.alive() && !m_usesBundledServer
                        && std::holds_alternative<AuthSignedOut>(m_auth->state());
                },
            .connectIfIdle = m_alive.weakly([this] { m_server->connectIfIdle(); }),
            .showNotice = m_alive.weakly([this](const Notice& notice) { showNotice(notice); }),
            .isActive = [this, token = m_alive.token()] { return token.alive() && isActiveApplication(); },
            .deactivate = m_alive.weakly([this] { deactivate(); }),
            .after = [this](Seconds delay, std::function<void()> work) { later(delay, std::move(work)); },
            .transforms =
                ShortcutHitRouter::Transforms {
                    .isRunning = [this] { return m_transforms->isRunning(); },
                    .prepare = [this] { m_transforms->prepare(); },
                    .run = [this](const std::string& transform) { m_transforms->run(transform); },
                    .showChanges = [this] { m_transforms->showChanges(); },
                },
        });

    m_audio->setOnChunk(m_alive.weakly([this](const Bytes& chunk) { m_events->audioChunk(chunk); }));
    m_audio->setOnError(m_alive.weakly([this](const std::string& message) { m_events->audioError(message); }));
    m_server->onMessage = m_alive.weakly([this](const ServerMessage& message) { m_events->serverMessage(message); });
    m_server->onStateChange = m_alive.weakly([this](bool ready) { serverReadinessChanged(ready); });
    // A paste that returned before its target fetched the text, and that never was.
    QObject::connect(m_inserter.get(), &TextInserter::pasteNotFetched, m_inserter.get(),
        m_alive.weakly([this](const std::string& text, bool onClipboard, bool keysPasteOther) {
            m_controller->handle(ControllerEvent::PasteNotFetched {text, onClipboard, keysPasteOther});
        }));
    // The capture opens at the talk key's press on the tap's thread, and its
    // release marks where the recording ends, whatever the main thread is doing.
    m_hotkey->setOnTapThreadHit([audio = m_audio](const ShortcutHit& hit) {
        if (hit.action != ShortcutAction::pushToTalk && hit.action != ShortcutAction::handsFree)
            return;
        if (hit.phase == ShortcutPhase::down)
            audio->arm();
        else if (hit.action == ShortcutAction::pushToTalk)
            audio->markRelease(hit.heldFor
                    ? std::optional(std::chrono::duration_cast<std::chrono::microseconds>(*hit.heldFor))
                    : std::nullopt);
    });
    m_hotkey->setCallbacks(HotkeyMonitor::Callbacks {
        .onHits = m_alive.weakly([this](const std::vector<ShortcutHit>& hits, const std::set<Modifier>& held) {
            bool talkPressed = false;
            for (const ShortcutHit& hit : hits) {
                m_hits->receive(hit, held);
                if (hit.action == ShortcutAction::pushToTalk && hit.phase == ShortcutPhase::up)
                    m_audio->releaseHandled();
                talkPressed = talkPressed
                    || (hit.phase == ShortcutPhase::down
                        && (hit.action == ShortcutAction::pushToTalk || hit.action == ShortcutAction::handsFree));
            }
            // A press the engine refused leaves no stream open, and none of its audio; one it holds
            // back until a cancel ends keeps its stream for its start (or the engine drops it).
            if (talkPressed && !m_controller->holdsPressBack())
                m_audio->dropArmed();
        }),
        .onOtherKey = m_alive.weakly([this](const TapEvent& key) {
            m_hits->otherKey();
            m_inserter->keyPressed(key.keyCode, key.flags);
        }),
        .onBlocked = m_alive.weakly([this] {
            // The tap lost its source: start it again while it is meant to run.
            if (!m_hotkeyActive)
                return;
            m_hotkey->stop();
            m_hotkeyActive = false;
            startHotkey();
        }),
        .onInput = m_alive.weakly([this](const TapInput& input) { m_settingsStore->store().recordInput(input); }),
        .onDesktopKeys = m_alive.weakly([this] { refreshStatus(); }),
        .onSourceChanged = m_alive.weakly([this] {
            refreshStatus();
            logXClientsOnly();
        }),
    });
    makeUpdater();
    record("engineCallbacks");
}

void AppDelegate::serverReadinessChanged(bool ready)
{
    m_serverReady = ready;
    if (ready)
        m_settingsStore->store().load();
    refreshStatus();
}

// Every 0.5 s, in this order: the dictation and command controllers, the
// key tap's busy flag, the history store, the history sync, and the delayed
// reactions of the mute controller, the microphones and the microphone test.
void AppDelegate::tick()
{
    if (m_events)
        m_events->tick();
    // A ready update is installed once the application has been idle for a second.
    if (m_updater)
        m_updater->restartWhenIdle(isIdle(), std::chrono::duration<double>(m_setup.now().time_since_epoch()).count());
}

// Starts the key tap in the mode the settings ask for; while it cannot start,
// tries again every 3 s.
void AppDelegate::startHotkey()
{
    const TapMode mode = TapModes::stored(*m_defaults);
    m_hotkeyActive = m_keyTap->permitted(mode) && m_hotkey->start(mode);
    m_hotkeyRetry.reset();
    refreshStatus();
    logXClientsOnly();
    if (m_hotkeyActive)
        return;
    m_diagnostics.log("hotkey tap: not running, trying again every 3 s");
    m_hotkeyRetry = std::make_unique<QTimer>();
    m_hotkeyRetry->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(hotkeyRetryInterval));
    connect(m_hotkeyRetry.get(), &QTimer::timeout, this, [this, mode] {
        if (!m_keyTap->permitted(mode) || !m_hotkey->start(mode))
            return;
        m_hotkeyActive = true;
        refreshStatus();
        // Deleting the timer from its own signal is deferred.
        m_hotkeyRetry.release()->deleteLater();
    });
    m_hotkeyRetry->start();
}

void AppDelegate::logXClientsOnly()
{
    if (m_hotkeyActive && keySource() == KeySource::xClientsOnly)
        m_diagnostics.log("hotkey tap: this Wayland desktop lets only X applications' keys be heard; a desktop "
                          "shortcut that runs \""
            + std::string(PermissionSetup::handsFreeCommand)
            + "\" (or --action=talk-down and --action=talk-up on press and release) reaches Zorvi from any "
              "application");
}

// A press of the talk key asks for the microphones: it must not wait for the sound server each time.
void AppDelegate::chooseMicrophone(const std::optional<std::string>& name)
{
    if (!m_microphones)
        return;
    m_microphones->choose(name);
    microphonesChanged();
}

void AppDelegate::microphonesChanged()
{
    // A press opens the microphone a start would choose now.
    m_audio->refreshArming();
    m_settingsStore->store().raiseMicRevision();
    if (m_micTestSession)
        m_micTestSession->refresh();
}

std::optional<std::string> AppDelegate::currentAutoApply() const
{
    const SettingsStore& store = m_settingsStore->store();
    if (store.profile())
        return AutoApplyChoice::current(store.profile()->settings.autoApplyTransform, store.profile()->transforms);
    return AutoApplyChoice::offline(m_defaults->string(std::string(CachedSettings::autoApplyTransformKey)),
        CachedSettings(m_defaults).customTransformIds());
}

std::optional<LocalStorageMode> AppDelegate::localStorageMode() const
{
    const SettingsStore& store = m_settingsStore->store();
    return DataSwitches::localStorage(store.profile() ? &store.profile()->settings : nullptr,
        m_defaults->string(std::string(CachedSettings::localStorageKey)));
}

namespace {

// The account's data switches: from the account as last fetched, else from the loaded profile.
std::optional<AccountFeatures> featuresOf(const SettingsStore& store)
{
    if (store.fetchedAccount())
        return store.fetchedAccount()->features;
    if (store.profile() && store.profile()->account)
        return store.profile()->account->features;
    return std::nullopt;
}

} // namespace

bool AppDelegate::cloudStorageOn() const
{
    const SettingsStore& store = m_settingsStore->store();
    return DataSwitches::cloudStorage(featuresOf(store), store.profile() ? &store.profile()->settings : nullptr,
        CachedSettings(m_defaults).cloudStorage());
}

bool AppDelegate::contextEnabled() const
{
    const SettingsStore& store = m_settingsStore->store();
    return DataSwitches::contextAwareness(featuresOf(store), store.profile() ? &store.profile()->settings : nullptr,
        CachedSettings(m_defaults).contextAwareness());
}

// From the last answers of the desktop: a key press must not wait for the
// sound server and the accessibility bus.
std::optional<Notice> AppDelegate::permissionProblem()
{
    // What the desktop ended for typing (GNOME's remote desktop, mutter's
    // clipboard session) is asked for again as a dictation meets it. Nothing
    // is waited for: the notice below says whether a request is out.
    if (m_typing && m_typing->renewable())
        m_typing->renew();
    if (!m_permissionAnswers->granted(Permission::microphone)) {
        // Nothing to record from because nothing answers is no matter of access.
        if (m_microphonePicker && !m_microphonePicker->serverReachable())
            return Notice(NoticeKind::soundServerUnreachable);
        return Notice(NoticeKind::micOff);
    }
    if (!m_permissionAnswers->granted(Permission::accessibility))
        return Notice(PermissionSetup::typingOff(typingGrant()));
    return std::nullopt;
}

bool AppDelegate::isActiveApplication() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// The window the user was in gets the focus back; without one known, our
// window steps back so that the window manager chooses.
void AppDelegate::deactivate()
{
    if (m_focusHandBack && m_focusHandBack->handBack())
        return;
    if (QWindow* window = QGuiApplication::focusWindow())
        window->lower();
}

} // namespace zorvi::app

/*
 * Joins the key monitor, microphone, socket and text inserter to one DictationController and feeds
 * it events. Key hits are routed by the present dictation state and become signals; audio chunks,
 * server messages and a half-second tick go to the same handle(). The constructor builds the parts
 * and sets the callbacks before it connects the socket and starts the monitor; the destructor
 * silences these sources before the members go. The controller's clock is the system clock plus a
 * skew that passTime() adds to.
 */
#include "Desktop/DesktopDictation.h"

#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Output/ContextCapture.h"
#include "Output/ContextPolicy.h"
#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/InjectorKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/PulseConnection.h"
#include "Platform/SystemClipboard.h"
#include "Platform/X11KeyTap.h"
#include "Platform/XTestKeyInjector.h"
#include "Shortcuts/KeyRouter.h"
#include "AppTestSupport/EventLoop.h"
#include "EndToEndSupport/OneMicrophone.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

namespace zorvi::test {

namespace {

using Signal = ControllerEvent::Signal;
using DictationAction = ShortcutRoute::DictationAction;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an action is added. The return after it serves only values outside the enum.
Signal signalOf(DictationAction action)
{
    switch (action) {
    case DictationAction::keyDown:
        return Signal::keyDown;
    case DictationAction::keyUp:
        return Signal::keyUp;
    case DictationAction::otherKeyWhileHeld:
        return Signal::otherKeyWhileHeld;
    case DictationAction::escape:
        return Signal::escape;
    case DictationAction::cancel:
        return Signal::cancel;
    case DictationAction::handsFreeShortcut:
        return Signal::handsFreeShortcut;
    case DictationAction::shortcutWhileHeld:
        return Signal::shortcutWhileHeld;
    case DictationAction::transformWhileWriting:
        return Signal::transformWhileWriting;
    }
    return Signal::cancel;
}

// Translates the controller's state for KeyRouter, which has an enum of its own; the two must be
// kept in step.
KeyRouter::Dictation routerState(DictationController::State state)
{
    switch (state) {
    case DictationController::State::idle:
        return KeyRouter::Dictation::idle;
    case DictationController::State::listening:
        return KeyRouter::Dictation::listening;
    case DictationController::State::stopping:
        return KeyRouter::Dictation::stopping;
    case DictationController::State::processing:
        return KeyRouter::Dictation::processing;
    }
    return KeyRouter::Dictation::idle;
}

int loudest(const Bytes& pcm)
{
    int peak = 0;
    // Samples are 16 bits, low byte first: 0x34 0x12 gives 0x1234, or 4660. A trailing odd byte is
    // skipped. The peak is an int because the magnitude of -32768 does not fit 16 bits.
    for (std::size_t at = 0; at + 1 < pcm.size(); at += 2) {
        const auto sample = static_cast<std::int16_t>(pcm[at] | (pcm[at + 1] << 8));
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

} // namespace

// Members are initialised in the header's order, which matters here: m_server needs the client of
// m_standIn, and the inserter needs the clipboard and keys. The injector and the monitor created
// below must share the same m_injected.
DesktopDictation::DesktopDictation(Diagnostics diagnostics)
    : m_server(std::make_shared<WatchedServer>(m_standIn.client()))
    , m_clipboard(std::make_unique<SystemClipboard>())
    , m_injected(std::make_shared<InjectedKeys>())
    , m_injector(std::make_unique<XTestKeyInjector>(m_injected))
    , m_keys(std::make_unique<InjectorKeys>(*m_injector))
    , m_inserter(std::make_shared<TextInserter>(*m_clipboard, *m_keys, diagnostics))
    , m_capture(std::make_shared<app::AudioCapture>(std::make_shared<app::PulseConnection>(), diagnostics))
    , m_indicator(std::make_shared<InMemoryIndicator>())
    , m_tap(std::make_unique<X11KeyTap>())
{
    auto context = std::make_shared<ContextCapture>(ContextCapture::Setup {
        .reader = std::make_shared<ContextReader>(),
        .skipList = ContextSkipList {},
        .ownAppId = {},
        .isEnabled = [] { return true; },
        .budget = ContextPolicy::budget,
    });
    // `now` reads m_skew at each call, so passTime() takes effect at once. `isKeyHeld`
    // dereferences m_monitor, which is created only further down: the controller must not ask for
    // it before then.
    m_controller = std::make_unique<DictationController>(DictationController::Collaborators {
        .audio = m_capture,
        .server = m_server,
        .inserter = m_inserter,
        .indicator = m_indicator,
        .frontmost = std::make_shared<FrontmostApp>(),
        .network = std::make_shared<InMemoryNetwork>(),
        .metrics = std::make_shared<InMemoryMetrics>(),
        .now
        = [this, clock = systemNow()] { return clock() + std::chrono::duration_cast<TimePoint::duration>(m_skew); },
        .newId = [this] { return "desktop-dictation-" + std::to_string(++m_ids); },
        .isKeyHeld = [this] { return m_monitor->isHeld(ShortcutAction::pushToTalk); },
        .talkShortcut = [] { return std::string("Right Alt"); },
        .microphones = std::make_shared<OneMicrophone>(),
        .context = context,
        .diagnose = [diagnostics](const std::string& line) { diagnostics.log(line); },
    });

    // Resetting at each start makes loudestSample() cover one recording, and its value stays
    // readable until the next begins.
    m_capture->setOnWillStart([this] { m_loudest = 0; });
    m_capture->setOnChunk([this](const Bytes& chunk) {
        m_loudest = std::max(m_loudest, loudest(chunk));
        m_controller->handle(ControllerEvent::AudioChunk {chunk});
    });
    m_capture->setOnError(
        [this](const std::string& error) { m_controller->handle(ControllerEvent::AudioError {error}); });
    // The result is stamped before the controller handles it, so the time noted leaves out what
    // the controller then does with it.
    m_standIn.client()->onMessage = [this](const ServerMessage& message) {
        if (const auto* result = std::get_if<ServerMessage::Result>(&message.value))
            m_results.push_back(Received {*result, std::chrono::steady_clock::now()});
        m_controller->handle(ControllerEvent::Server {message});
    };

    // The monitor's work is queued to the application's thread, where the controller must be used.
    // It therefore needs a QApplication and a running event loop; without one no hit arrives.
    m_monitor = std::make_unique<HotkeyMonitor>(
        *m_tap, m_injected,
        [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); },
        diagnostics);
    m_monitor->install(ShortcutSet::defaults());
    m_monitor->setCallbacks({
        .onHits =
            [this](const std::vector<ShortcutHit>& hits, const std::set<Modifier>&) {
                for (const ShortcutHit& hit : hits)
                    perform(hit);
            },
    });
    // Every state but idle counts as busy, processing included. Set after the monitor exists,
    // because the callback dereferences it.
    m_controller->setOnStateChange([this](DictationController::State state) {
        m_monitor->setDictationBusy(state != DictationController::State::idle);
    });

    // The connection ends with m_tick, the last member and so the first destroyed; the lambda
    // cannot outlive the controller it calls.
    QObject::connect(&m_tick, &QTimer::timeout, [this] { m_controller->handle(Signal::tick); });
    m_tick.start(500);
    // The socket and the keys start last, when every callback they can trigger is in place.
    m_standIn.client()->connect();
    m_monitor->start(TapMode::listenOnly);
}

// Stops what feeds the controller before the members are destroyed. m_standIn is declared first
// and so outlives the controller; its handler is cleared because a late message would otherwise
// reach a controller already gone.
DesktopDictation::~DesktopDictation()
{
    m_tick.stop();
    m_monitor->stop();
    m_capture->stopNow();
    m_standIn.client()->onMessage = nullptr;
}

bool DesktopDictation::ready(int timeoutMs)
{
    // A monitor that is not running gives false at once, without waiting: only the socket is given
    // time.
    return m_monitor->running() && waitUntil([this] { return m_standIn.client()->isReady(); }, timeoutMs);
}

// Only the dictation's routes: the rest (transforms, the last transcript,
// command mode) belongs to parts of the application this engine does not reach.
void DesktopDictation::perform(const ShortcutHit& hit)
{
    // The state is read anew for each hit, so the second hit of a batch is routed by what the
    // first one caused. The routes of a single hit are all worked out before the first is carried
    // out.
    const auto routes = KeyRouter::route(
        hit, routerState(m_controller->state()), KeyRouter::CommandMode::inactive, KeyRouter::TransformRun::none);
    for (const ShortcutRoute& route : routes) {
        if (const auto* dictation = std::get_if<ShortcutRoute::Dictation>(&route.value))
            m_controller->handle(signalOf(dictation->action));
    }
}

// One entry for each recorded state with a notice: a notice that stays through two states is
// listed twice.
std::vector<NoticeKind> DesktopDictation::shownNotices() const
{
    std::vector<NoticeKind> kinds;
    for (const IndicatorState& state : m_indicator->states()) {
        if (const Notice* notice = state.shownNotice())
            kinds.push_back(notice->kind());
    }
    return kinds;
}

void DesktopDictation::passTime(Seconds span)
{
    // The skew adds up: 30 s and then 15 s put the controller 45 s ahead. It grows before the tick
    // so that the tick already meets the new time. The timer and the stamps of received results
    // stay on real time.
    m_skew += span;
    m_controller->handle(Signal::tick);
}

} // namespace zorvi::test

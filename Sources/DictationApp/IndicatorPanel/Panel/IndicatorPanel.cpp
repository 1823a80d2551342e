/*
 * Decides what the floating panel shows, for how long, and when its window is on screen. present()
 * puts a state on and hideNow() goes back to hidden; both then advance the character's frame,
 * settle the window's visibility and lay the panel out again. Outside requests are mostly posted
 * to the main thread first, while notices wait in a queue that calls present() when the panel is
 * free. Delayed work goes through the scheduler in m_setup, and outdated work is recognised by its
 * generation number. A 60-a-second tick runs only until the character comes to rest.
 */
#include "IndicatorPanel/Panel/IndicatorPanel.h"

#include "Indicator/IndicatorHold.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"
#include "Interface/NoticeCopy.h"
#include "Kit/Theme/Themed.h"
#include "Models/IndicatorModelObject.h"
#include "Models/SettingsStoreObject.h"
#include "Notices/NoticeCategory.h"
#include "Notices/NoticeKind.h"
#include "Notices/UserDefaultsNoticeCountersStore.h"
#include "Platform/Session/DesktopNotifications.h"
#include "Platform/Session/GraphicalSession.h"
#include "Platform/Wayland/LayerPanel.h"
#include "Platform/X11/X11PanelHints.h"
#include "QtSupport/MainQueue.h"
#include "Support/Defaults.h"
#include "Support/SerialQueue.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace zorvi::app {

namespace {

using Kind = IndicatorState::Kind;

// Tells of every new size of the panel's window, whatever made it: its
// layout fits the window to the view in a later turn than the view's own
// layout, most of all when the window was hidden in between.
class PanelResizeWatch final : public QObject {
public:
    // The window is the watch's parent, so the watch needs no owner and cannot outlive the window
    // it filters.
    PanelResizeWatch(QWidget& window, std::function<void()> resized)
        : QObject(&window)
        , m_resized(std::move(resized))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        // Passes the base class's answer on, so the resize still reaches the window; the watch
        // only listens.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
};

// The three forms of one dictation. Moving between them, as when listening becomes locked, does
// not count as a new start in present().
bool panelListeningLike(const IndicatorState& state)
{
    return state.kind() == Kind::listening || state.kind() == Kind::listeningLocked
        || state.kind() == Kind::listeningLockedWarning;
}

// The states in which the voice level moves the character; in the others setLevel() and step() use
// 0.
bool panelLive(const IndicatorState& state)
{
    return panelListeningLike(state) || state.kind() == Kind::command || state.kind() == Kind::warning;
}

// Tests for chips first, since other states may carry none.
bool panelChipsReady(const IndicatorState& state)
{
    return state.chips() && state.chips()->phase.kind() == ChipPhase::Kind::ready;
}

// Names for the log only. The switches have no default case, so a compiler that checks enum
// switches can point out a kind added later; the last return covers a value that matches no case.
std::string panelShortName(const IndicatorState& state)
{
    switch (state.kind()) {
    case Kind::hidden:
        return "hidden";
    case Kind::listening:
        return "listening";
    case Kind::listeningLocked:
        return "listeningLocked";
    case Kind::listeningLockedWarning:
        return "listeningLockedWarning";
    case Kind::command:
        return "command";
    case Kind::preview:
        return "preview";
    case Kind::processing:
        return "processing";
    case Kind::done:
        return state.quick() ? "done(quick)" : "done";
    case Kind::snippet:
        return "snippet";
    case Kind::learned:
        return "learned";
    case Kind::notice:
        return "notice";
    case Kind::warning:
        return "warning";
    case Kind::resultChips:
        switch (state.chips()->phase.kind()) {
        case ChipPhase::Kind::rewriting:
            return "resultChips(rewriting)";
        case ChipPhase::Kind::ready:
            return "resultChips(ready)";
        case ChipPhase::Kind::switched:
            return "resultChips(switched)";
        }
    }
    return "hidden";
}

} // namespace

// The setup has to be in place before the model and the character, because both are built from its
// frames.
IndicatorPanel::IndicatorPanel(Setup setup)
    : m_setup(std::move(setup))
    , m_model(std::make_unique<IndicatorModelObject>(*m_setup.frames, m_setup.now))
    , m_character(m_setup.frames->manifest())
{
    // A caller may bring its own scheduler, for instance to control time; otherwise delays run on
    // the main thread. This has to be settled before anything below can schedule work.
    if (!m_setup.after)
        m_setup.after = SettingsStoreObject::mainThreadSchedule();
    m_prefs = IndicatorPrefs::read(*m_setup.defaults);

    // The window: never activated, never focused, above the others, translucent.
    // On a Wayland desktop no window manager is asked, since a compositor may
    // focus a window it manages whatever its hints: natively the window is a
    // layer of the compositor's where it offers them; under XWayland an
    // override-redirect window, which no compositor focuses.
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
        | Qt::NoDropShadowWindowHint;
    const bool layered = LayerPanel::available();
    // On a Wayland display without layer surfaces (mutter, under the platform
    // the user named) any window of ours is one the compositor manages: mutter
    // gives it the keyboard as it maps it, and a popup or subsurface needs a
    // mapped window of ours to hang from. No window is shown there at all.
    m_windowless = !layered && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // The window is still built below, so the model, the view and the notice queue work as usual;
    // updateVisibility() is what keeps it from being shown.
    if (m_windowless) {
        m_setup.diagnostics.log(
            "indicator: not shown: this Wayland desktop offers no layer surfaces, and a window of Zorvi's there "
            "would take the keyboard from the application dictated into; its notices go to the desktop's "
            "notifications; start Zorvi without QT_QPA_PLATFORM=wayland (it then runs on XWayland) to see it");
        // The desktop's shell draws its notifications without taking the keyboard.
        m_desktopNotices = std::make_unique<DesktopNotifications>();
    }
    if (layered || (X11PanelHints::available() && app::GraphicalSession::nativeWayland()))
        flags |= Qt::BypassWindowManagerHint;
    // Qt's Wayland platform keeps a window where it is put only when it is a
    // tool tip: any other top-level window it moves to its screen's corner.
    flags |= layered ? Qt::ToolTip : Qt::Tool;
    // The flags and attributes are set before updateVisibility() calls winId(), which creates the
    // native window that carries them.
    m_window = std::make_unique<QWidget>(nullptr, flags);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_window->setFocusPolicy(Qt::NoFocus);
    m_window->setWindowTitle(QStringLiteral("Zorvi"));
    m_window->setObjectName(QStringLiteral("indicatorPanel"));
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes its size from the view's size hint, so a new layout of the view resizes the
    // window without any call here.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_themed = new Themed(ThemeContext {.lang = m_model->model().lang()}, m_window.get());
    m_view = new CharacterIndicatorView(*m_model, m_setup.now);
    m_themed->setContent(m_view);
    layout->addWidget(m_themed);
    connect(m_view, &CharacterIndicatorView::laidOut, this, [this] { viewLaidOut(); });
    // Without a compositor the window shows only its shape, taken from what it
    // paints at its size: a new size needs a new shape, or the grown part
    // (the notice card's rounded end) stays cut away.
    new PanelResizeWatch(*m_window, m_alive.weakly([this] {
        if (X11PanelHints::available() && !X11PanelHints::compositing())
            updateInputRegionSoon();
    }));

    // The model's callbacks are wrapped by m_alive, so one that arrives after the panel is
    // destroyed does nothing instead of reaching a dead object.
    IndicatorModel& model = m_model->model();
    model.setCreatorMode(m_prefs.creatorMode);
    model.onChipsTimeout = m_alive.weakly([this] {
        hideNow();
        if (onChipsExpired)
            onChipsExpired();
    });
    model.onLayoutChange = m_alive.weakly([this] { relayout(); });
    model.onStyleMenu = m_alive.weakly([this](bool open) { watchStyleMenu(open); });
    model.onUpdate = m_alive.weakly([this] {
        hideNow();
        if (onUpdate)
            onUpdate();
    });
    model.onNoticeAction = m_alive.weakly([this](NoticeAction action) { noticeAction(action); });
    model.onCloseCard = m_alive.weakly([this] { hideNow(); });
    model.onIconPress = m_alive.weakly([this](bool released) { iconPress(released); });
    // The model asks with a flag and the setup's function takes a language: true becomes Lang::ar,
    // false becomes Lang::en.
    if (m_setup.talkKey)
        model.talkSource = [talk = m_setup.talkKey](bool arabic) { return talk(arabic ? Lang::ar : Lang::en); };
    model.refreshRestHint();

    // The queue's callbacks hold their own share of the defaults, so they do not depend on the
    // panel to read them.
    const std::shared_ptr<Defaults> defaults = m_setup.defaults;
    m_notices = std::make_unique<NoticeQueue>(
        std::make_shared<UserDefaultsNoticeCountersStore>(defaults), m_setup.now,
        // The system's zone, read anew for every local day.
        [] { return std::string(); }, [defaults](NoticeCategory category) { return isEnabled(category, *defaults); },
        [this, token = m_alive.token()] {
            // The gate for queued notices: the panel must be hidden, past the short pause after
            // the last state, and not held back by cardsAllowed. An unset cardsAllowed holds
            // nothing back.
            return token.alive() && m_model->model().state() == IndicatorState::hidden() && !m_settling
                && (!cardsAllowed || cardsAllowed());
        });
    // A notice the queue lets through takes the same path as any other state, so it gets the same
    // logging, hold time and layout.
    m_notices->setOnPresent(m_alive.weakly([this](const Notice& notice) { present(IndicatorState::notice(notice)); }));

    // A missing or undecodable record gives a default HideForAnHour, so bad stored data cannot
    // stop the panel from starting.
    if (const auto data = m_setup.defaults->data(HideForAnHour::storageKey))
        m_hide = HideForAnHour::decode(*data).value_or(HideForAnHour {});

    // Integer division makes this 16 ms, which is about 62 frames a second.
    m_tick.setInterval(1000 / 60);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] { step(); });
    // The caret is read only during a dictation, so the half-second timer runs
    // only then; at rest nothing but the user's own moves wakes the panel.
    m_housekeeping.setInterval(500);
    connect(&m_housekeeping, &QTimer::timeout, this, [this] { housekeeping(); });
    // The display under the pointer is compared at most once a second anyway:
    // one look a second after the pointer starts moving, then the next move
    // is listened for again, so a pointer in motion wakes the panel about
    // twice a second.
    m_displayLook.setInterval(1000);
    // Single shot: the pointer watch is armed again only after the look has been taken, which is
    // what bounds the wake-ups while the pointer moves.
    m_displayLook.setSingleShot(true);
    connect(&m_displayLook, &QTimer::timeout, this, [this] {
        housekeeping();
        if (m_pointerWatch)
            m_pointerWatch->watchMoves();
    });

    if (qGuiApp) {
        const auto screensChanged = [this] { relayout(); };
        connect(qGuiApp, &QGuiApplication::screenAdded, this, screensChanged);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, screensChanged);
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, screensChanged);
    }

    // Picks up a hide that was saved earlier and is still running: the expiry is scheduled first,
    // then the window is shown or left hidden to match.
    postToMain(m_alive.weakly([this] {
        scheduleHideExpiry();
        updateVisibility();
    }));
}

// The application object can be gone before the panel at shutdown, hence the check. Removing a
// filter that is not installed does nothing.
IndicatorPanel::~IndicatorPanel()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// --- Ports -----------------------------------------------------------------

void IndicatorPanel::show(const IndicatorState& state)
{
    // What the user is told goes to the log at once, from whichever thread tells it.
    logNotice(state);
    // Passes false because the notice has just been logged above; otherwise present() would log it
    // twice.
    postToMain(m_alive.weakly([this, state] { present(state, false); }));
}

// Answers at once instead of posting, since the caller needs the queue's verdict. The notice
// itself arrives through the queue's present callback.
bool IndicatorPanel::offer(const Notice& notice, const NoticePolicy& policy)
{
    return m_notices->offer(notice, policy);
}

bool IndicatorPanel::allows(const Notice& notice, const NoticePolicy& policy)
{
    return m_notices->allows(notice, policy);
}

void IndicatorPanel::withdraw(const Notice& notice)
{
    // Taking a notice out of the queue does not clear the screen, so the panel hides only if this
    // very notice is showing. Another notice that has replaced it stays.
    if (m_notices->withdraw(notice) && m_model->model().state() == IndicatorState::notice(notice))
        hideNow();
}

void IndicatorPanel::withdrawMilestones()
{
    if (!m_notices->withdrawMilestones())
        return;
    const Notice* shown = m_model->model().state().shownNotice();
    // The state is checked again because the withdrawn notices may have been waiting while
    // something else was showing; only a milestone or voice profile card is taken down.
    if (m_model->model().state().kind() == Kind::notice && shown
        && (shown->kind() == NoticeKind::milestone || shown->kind() == NoticeKind::voiceProfileUpdated))
        hideNow();
}

// Replaces nothing the user is in the middle of: listening, command, preview, processing, warning
// and result chips stay, and the new state is dropped. The test runs inside the posted work, so it
// sees the state of that moment and not of the call.
void IndicatorPanel::showIfIdle(const IndicatorState& state)
{
    postToMain(m_alive.weakly([this, state] {
        switch (m_model->model().state().kind()) {
        case Kind::hidden:
        case Kind::done:
        case Kind::snippet:
        case Kind::learned:
        case Kind::notice:
            present(state);
            break;
        default:
            break;
        }
    }));
}

// Shows the state after the delay if the panel is hidden then, else keeps it for becameFree().
// There is one waiting place, so a later call replaces an earlier one, and the replaced onShown is
// never called.
void IndicatorPanel::showWhenFree(const IndicatorState& state, Seconds delay, std::function<void()> onShown)
{
    m_setup.after(delay, m_alive.weakly([this, state, onShown = std::move(onShown)] {
        if (m_model->model().state() == IndicatorState::hidden()) {
            present(state);
            if (onShown)
                onShown();
            return;
        }
        m_pendingFree = PendingFree {state, onShown, ++m_pendingSerial};
    }));
}

bool IndicatorPanel::isBusy() const
{
    const IndicatorState& state = m_model->model().state();
    switch (state.kind()) {
    case Kind::hidden:
    case Kind::done:
    case Kind::snippet:
    case Kind::learned:
        return false;
    case Kind::notice:
        // A plain notice may be replaced, but one that offers actions, or asks for a required
        // update, counts as busy because the user still has to answer it.
        return !state.shownNotice()->actions().empty() || state.shownNotice()->kind() == NoticeKind::updateRequired;
    default:
        return true;
    }
}

void IndicatorPanel::setLevel(float level)
{
    // Liveness is judged when the posted work runs, so a level that arrives just after a dictation
    // ended is stored as 0 and does not linger into the next one.
    postToMain(m_alive.weakly([this, level] { m_level = isLive() ? level : 0; }));
}

void IndicatorPanel::setLang(Lang lang)
{
    postToMain(m_alive.weakly([this, lang] {
        m_model->model().setLang(lang);
        m_themed->setLang(lang);
        // The key hint can differ between languages, and a new layout is asked for only if it did
        // change.
        if (m_model->model().refreshRestHint())
            relayout();
    }));
}

void IndicatorPanel::setSuppressed(bool suppressed)
{
    if (suppressed == m_suppressed)
        return;
    // The flag changes at once, while the window follows in posted work that reads the flag as it
    // is by then; two quick changes therefore end in the last one.
    m_suppressed = suppressed;
    postToMain(m_alive.weakly([this] { updateVisibility(); }));
}

void IndicatorPanel::reloadPrefs()
{
    m_prefs = IndicatorPrefs::read(*m_setup.defaults);
    m_model->model().setCreatorMode(m_prefs.creatorMode);
    updateVisibility();
}

bool IndicatorPanel::isOnScreen() const
{
    return m_window->isVisible();
}

// --- Presentation ----------------------------------------------------------

void IndicatorPanel::logNotice(const IndicatorState& state) const
{
    // What the user is told, in words, for whoever reads the log.
    if (const Notice* notice = state.shownNotice())
        m_setup.diagnostics.log(
            "indicator: " + std::string(toRaw(notice->kind())) + ": " + NoticeCopy::text(*notice, Lang::en));
}

// Moves the panel from one state to the next. The order matters: what depends on the old state is
// settled before setState(), and the frame, window and layout follow after it. Both callers that
// want the notice logged and show(), which has logged it already, come through here.
void IndicatorPanel::present(const IndicatorState& next, bool tellNotice)
{
    m_setup.diagnostics.log("indicator: " + panelShortName(next));
    if (tellNotice)
        logNotice(next);
    // The desktop's notifications exist only where no window can be shown, so a notice is not told
    // twice.
    if (const Notice* notice = next.shownNotice(); notice && m_desktopNotices)
        m_desktopNotices->tell("Zorvi", NoticeCopy::text(*notice, m_model->model().lang()));
    IndicatorModel& model = m_model->model();
    // The queue still holds a notice that something else is now replacing. It has to be told, or
    // it would go on treating that notice as the one on screen.
    if (const auto& current = m_notices->current(); current && !(next == IndicatorState::notice(*current))) {
        m_notices->dismissed();
        m_notices->pump();
    }
    // The hold of the previous state must not cut the new one short.
    cancel(m_hideWork);
    // A new dictation or command makes a waiting state stale, so it is dropped instead of popping
    // up afterwards.
    if (panelListeningLike(next) || next.kind() == Kind::command)
        m_pendingFree.reset();

    const IndicatorState old = model.state();
    // True only where a dictation or command begins. Listening to listeningLocked is not fresh and
    // keeps its start time and tone; command to listening is fresh and gets new ones.
    const bool fresh = (panelListeningLike(next) && !panelListeningLike(old))
        || (next.kind() == Kind::command && old.kind() != Kind::command);
    if (fresh) {
        model.setListeningSince(m_setup.now());
        model.setToneText(panelListeningLike(next) && model.toneSource ? model.toneSource() : std::nullopt);
        m_lastCaretRead.reset();
    }
    // Hover and the open wand survive only a return to plain listening within the same dictation;
    // every other change starts without them.
    if (!(next.kind() == Kind::listening && panelListeningLike(old))) {
        model.clearHover();
        model.setWandOpen(false);
    }
    // The transforms are fetched on entering the result chips, not on each phase, so the list
    // stays the same from rewriting to ready.
    if (next.kind() == Kind::resultChips && old.kind() != Kind::resultChips && model.transformsSource)
        model.setTransforms(model.transformsSource());
    // An open style menu survives only when ready chips replace ready chips.
    if (!(panelChipsReady(old) && panelChipsReady(next)))
        model.dropStyleMenu();
    // Stopped before the state changes and started after it, so ready chips that replace ready
    // chips get a new run and not the rest of the old one.
    model.stopChips();
    model.setState(next);
    if (panelChipsReady(next))
        model.startChips();
    // Processing still belongs to the dictation, so the anchor is released only when neither a
    // live state nor processing follows.
    if (!panelLive(next) && next.kind() != Kind::processing)
        anchor().dictationEnded();

    if (onShow)
        onShow(next);
    if (next.kind() == Kind::hidden)
        becameFree();
    // Takes one step at once, so the frame already fits the new state when updateVisibility() asks
    // whether it is at rest.
    startTick();
    updateVisibility();
    updateHousekeeping();
    relayout();
    if (fresh)
        readCaret(true);
    // A state without a hold time stays until something replaces or hides it.
    if (const std::optional<Seconds> hold = IndicatorHold::seconds(next))
        scheduleHide(*hold);
}

// Returns to hidden from any state, at the end of a hold, on a close or on a withdrawal. The
// window may stay a little longer, until the character has come to rest.
void IndicatorPanel::hideNow()
{
    cancel(m_hideWork);
    m_dismissingPress = false;
    IndicatorModel& model = m_model->model();
    model.stopChips();
    model.dropStyleMenu();
    model.setWandOpen(false);
    model.clearHover();
    model.setState(IndicatorState::hidden());
    anchor().dictationEnded();
    // Set before the pump below, so the queue's gate is closed and the next notice cannot appear
    // in the same moment; becameFree() opens it after 0.4 s.
    m_settling = true;
    if (m_notices->current())
        m_notices->dismissed();
    m_notices->pump();
    if (onShow)
        onShow(IndicatorState::hidden());
    becameFree();
    startTick();
    updateVisibility();
    updateHousekeeping();
    relayout();
}

// Scheduled work is not taken back; it is outdated instead. Each call raises the generation, and a
// callback runs its work only if its number is still current: after two calls numbered 1 and 2,
// the first callback finds 2 and does nothing. The Pending is captured by reference, so it must
// live as long as the panel.
void IndicatorPanel::schedule(Pending& pending, Seconds delay, std::function<void()> work)
{
    const unsigned generation = ++pending.generation;
    m_setup.after(delay, m_alive.weakly([&pending, generation, work = std::move(work)] {
        if (pending.generation == generation)
            work();
    }));
}

void IndicatorPanel::scheduleHide(Seconds seconds)
{
    schedule(m_hideWork, seconds, [this] { hideNow(); });
}

// Spaces out what may follow a hidden state: after 0.4 s the queue is pumped and a waiting state
// is tried, and after 0.6 s onFree is called if the panel is still hidden, so both get their turn
// first.
void IndicatorPanel::becameFree()
{
    m_settling = true;
    schedule(m_settleWork, Seconds(0.4), [this] {
        m_settling = false;
        m_notices->pump();
    });
    m_setup.after(Seconds(0.6), m_alive.weakly([this] {
        if (m_model->model().state() == IndicatorState::hidden() && onFree)
            onFree();
    }));
    if (!m_pendingFree)
        return;
    // Moved out and cleared before the wait, so a state that starts waiting during these 0.4 s is
    // not overwritten. If the panel is taken by then, this one goes back to waiting, unless a
    // newer one already does.
    PendingFree pending = std::move(*m_pendingFree);
    m_pendingFree.reset();
    m_setup.after(Seconds(0.4), m_alive.weakly([this, pending] {
        if (m_model->model().state() == IndicatorState::hidden()) {
            present(pending.state);
            if (pending.onShown)
                pending.onShown();
        } else if (!m_pendingFree) {
            m_pendingFree = pending;
        }
    }));
}

void IndicatorPanel::noticeAction(NoticeAction action)
{
    const Notice* shown = m_model->model().state().shownNotice();
    // Copied before hideNow(), which replaces the state the pointer looks into.
    const std::optional<Notice> notice
        = m_model->model().state().kind() == Kind::notice && shown ? std::optional<Notice>(*shown) : std::nullopt;
    hideNow();
    // Undoing the hour's hide is settled here and not passed on to onNoticeAction: the hide is
    // lifted, the change saved, its expiry cancelled and the character shown again.
    if (notice && notice->kind() == NoticeKind::hiddenForAnHour && action == NoticeAction::undo) {
        m_hide.undo();
        saveHide();
        cancel(m_hideExpiry);
        updateVisibility();
        return;
    }
    if (onNoticeAction)
        onNoticeAction(action, notice);
}

void IndicatorPanel::startTick()
{
    step();
    // A character that is already at rest after this one step needs no timer.
    if (m_tick.isActive() || m_model->model().frame().atRest)
        return;
    m_tick.start();
}

void IndicatorPanel::step()
{
    IndicatorModel& model = m_model->model();
    const float level = isLive() ? m_level : 0;
    IndicatorFrame frame = m_character.update(model.state(), level, m_setup.now());
    const bool atRest = frame.atRest;
    // An unchanged frame is not set again, which spares the view needless work on each tick.
    if (!(frame == model.frame()))
        model.setFrame(std::move(frame));
    // The end of an animation. A hidden state keeps its window until the character rests, so this
    // is the moment when updateVisibility() can take the window down.
    if (atRest && m_tick.isActive()) {
        m_tick.stop();
        updateVisibility();
    }
}

void IndicatorPanel::updateVisibility()
{
    const IndicatorModel& model = m_model->model();
    // Any state other than hidden is shown, even while suppressed or hidden for an hour. In the
    // hidden state a resting character stays only if the user wants it always visible, nothing
    // suppresses it and no hour's hide is running.
    const bool off = m_windowless
        || (model.state() == IndicatorState::hidden() && model.frame().atRest
            && (!m_prefs.alwaysVisible || m_suppressed || m_hide.isHidden(m_setup.now())));
    if (off) {
        if (m_window->isVisible()) {
            if (m_layer)
                m_layer->hiding();
            m_window->hide();
            stopWatching();
        }
        return;
    }
    if (m_window->isVisible())
        return;
    place();
    // Creates the native window, without which windowHandle() is null. The hints and the layer
    // surface have to be attached before show() maps it.
    m_window->winId();
    QWindow* handle = m_window->windowHandle();
    if (handle)
        X11PanelHints::markFloating(*handle);
    // Made once and kept: later hides and shows use the same layer object.
    if (handle && !m_layer && LayerPanel::available())
        m_layer = std::make_unique<LayerPanel>(*handle);
    m_window->show();
    if (m_layer && !m_layer->shown())
        m_setup.diagnostics.log("indicator: the compositor refused the panel's layer surface");
    else if (m_layer && !m_layerLogged) {
        m_layerLogged = true;
        m_setup.diagnostics.log("indicator: on the compositor's overlay layer, never given the keyboard");
    }
    // A newly mapped window takes the whole pointer until its region is set again.
    m_inputRegion.clear();
    m_visibleShape.clear();
    updateInputRegion();
    startWatching();
}

// Hides the resting character for a while. Where the undo notice is offered, the window stays up
// for it, because a notice is a state other than hidden, and goes once the notice has been hidden.
void IndicatorPanel::hideForAnHour()
{
    m_hide.hide(m_setup.now());
    if (!m_hide.offerUndoNotice()) {
        saveHide();
        scheduleHideExpiry();
        updateVisibility();
        return;
    }
    saveHide();
    scheduleHideExpiry();
    present(IndicatorState::notice(Notice(NoticeKind::hiddenForAnHour)));
}

void IndicatorPanel::saveHide()
{
    m_setup.defaults->set(HideForAnHour::storageKey, m_hide.encoded());
}

void IndicatorPanel::scheduleHideExpiry()
{
    // Outdates an earlier expiry first, so a renewed hide does not end at the old time and an
    // undone one leaves no timer.
    cancel(m_hideExpiry);
    const TimePoint now = m_setup.now();
    if (!m_hide.isHidden(now))
        return;
    // The extra 0.1 s puts the wake-up just past the end, so isHidden() is false by then: with 10
    // s left the wait is 10.1 s.
    const Seconds wait = std::chrono::duration_cast<Seconds>(*m_hide.hiddenUntil - now) + Seconds(0.1);
    schedule(m_hideExpiry, wait, [this] { updateVisibility(); });
}

bool IndicatorPanel::isLive() const
{
    return panelLive(m_model->model().state());
}

} // namespace zorvi::app

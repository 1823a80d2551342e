/*
 * Runs the floating character window: it decides which state is shown, for how long and where, and
 * turns presses into callbacks. present() is the way into a new state and hideNow() the way back
 * to rest; both update the model first, then the animation, the visibility, the timers and the
 * position. The model holds what the view draws, the notice queue offers cards when nothing is
 * shown, and the placement and anchor say where the character stands. Ports such as show() and
 * setLevel() post their work to the main thread, and delayed work is wrapped by m_alive so that it
 * is tied to the panel's life.
 */
#include "IndicatorPanel/IndicatorPanel.h"

#include "Adapters/Settings/SettingsStoreObject.h"
#include "Indicator/IndicatorClicks.h"
#include "Indicator/IndicatorHold.h"
#include "Indicator/IndicatorMenu.h"
#include "Indicator/MicrophoneMenu.h"
#include "IndicatorPanel/CharacterFrames.h"
#include "IndicatorPanel/CharacterIndicatorView.h"
#include "IndicatorPanel/IndicatorModelObject.h"
#include "IndicatorPlacement/IndicatorHitTest.h"
#include "IndicatorPlacement/IndicatorPosition.h"
#include "Interface/L10n.h"
#include "Interface/NoticeCopy.h"
#include "Kit/Themed.h"
#include "Notices/NoticeCategory.h"
#include "Notices/NoticeKind.h"
#include "Notices/UserDefaultsNoticeCountersStore.h"
#include "Platform/X11PanelHints.h"
#include "QtSupport/MainQueue.h"
#include "Support/Defaults.h"
#include "Support/SerialQueue.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QRegion>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace zorvi::app {

namespace {

using Kind = IndicatorState::Kind;

// These three kinds count as one dictation, so locking or a warning in the middle of it doesn't
// make present() start afresh.
bool panelListeningLike(const IndicatorState& state)
{
    return state.kind() == Kind::listening || state.kind() == Kind::listeningLocked
        || state.kind() == Kind::listeningLockedWarning;
}

// While one of these states is shown, the sound level counts, the caret is read and the
// housekeeping timer runs. Processing is not among them.
bool panelLive(const IndicatorState& state)
{
    return panelListeningLike(state) || state.kind() == Kind::command || state.kind() == Kind::warning;
}

// chips() is tested first because not every state carries chips.
bool panelChipsReady(const IndicatorState& state)
{
    return state.chips() && state.chips()->phase.kind() == ChipPhase::Kind::ready;
}

// Names the state for the log line in present(). A resultChips state must carry chips, since the
// phase is read without a test.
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
    // Neither switch has a default, so a value outside the listed cases ends up here.
    return "hidden";
}

// The character's ellipse as a stack of bands, for an input region made of rectangles.
QList<QRect> panelEllipseBands(QPointF centre, QSizeF size)
{
    QList<QRect> bands;
    const int count = 8;
    const double a = size.width() / 2;
    const double b = size.height() / 2;
    // An empty size gives no bands, which also keeps b out of the division below when it is zero.
    if (!(a > 0 && b > 0))
        return bands;
    for (int i = 0; i < count; ++i) {
        // With a height of 80, b is 40 and each band is 10 high. The first runs from -40 to -30,
        // so its nearest edge is 30 and its half width a × sqrt(1 - 900 / 1600), about 0.66a. The
        // two middle bands touch 0 and get the full a.
        const double top = -b + 2 * b * i / count;
        const double bottom = top + 2 * b / count;
        // The band is as wide as the ellipse at the band's edge nearer the middle.
        const double nearest = (top < 0 && bottom > 0) ? 0 : std::min(std::abs(top), std::abs(bottom));
        // Rounding could push the difference slightly below zero, and the root would then not be a
        // number.
        const double half = a * std::sqrt(std::max(0.0, 1 - (nearest * nearest) / (b * b)));
        // toAlignedRect() rounds outwards, so the bands together cover the whole ellipse, at the
        // price of a little extra at the edges.
        bands.append(QRectF(centre.x() - half, centre.y() + top, 2 * half, bottom - top).toAlignedRect());
    }
    return bands;
}

} // namespace

// m_model and m_character are built from m_setup, so m_setup must be declared before them. The
// frames and the defaults in the setup are dereferenced without a test and must be present.
IndicatorPanel::IndicatorPanel(Setup setup)
    : m_setup(std::move(setup))
    , m_model(std::make_unique<IndicatorModelObject>(*m_setup.frames, m_setup.now))
    , m_character(m_setup.frames->manifest())
{
    // The panel's delays run through this one schedule, so a caller that supplies its own controls
    // the passing of time.
    if (!m_setup.after)
        m_setup.after = SettingsStoreObject::mainThreadSchedule();
    m_prefs = IndicatorPrefs::read(*m_setup.defaults);

    // The window: never activated, never focused, above the others, translucent.
    m_window = std::make_unique<QWidget>(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setAttribute(Qt::WA_TranslucentBackground);
    m_window->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_window->setFocusPolicy(Qt::NoFocus);
    m_window->setWindowTitle(QStringLiteral("Zorvi"));
    m_window->setObjectName(QStringLiteral("indicatorPanel"));
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the window's size to the layout's size hint, so it grows and shrinks with the view's
    // content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_themed = new Themed(ThemeContext {.lang = m_model->model().lang()}, m_window.get());
    m_view = new CharacterIndicatorView(*m_model, m_setup.now);
    m_themed->setContent(m_view);
    layout->addWidget(m_themed);
    connect(m_view, &CharacterIndicatorView::laidOut, this, [this] { viewLaidOut(); });

    IndicatorModel& model = m_model->model();
    model.setCreatorMode(m_prefs.creatorMode);
    // The panel hides before it tells its owner, so a handler that shows something new isn't
    // undone by the hide.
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
    model.refreshRestHint();

    const std::shared_ptr<Defaults> defaults = m_setup.defaults;
    m_notices = std::make_unique<NoticeQueue>(std::make_shared<UserDefaultsNoticeCountersStore>(defaults), m_setup.now,
        // The system's zone, read anew for every local day.
        [] { return std::string(); }, [defaults](NoticeCategory category) { return isEnabled(category, *defaults); },
        [this, token = m_alive.token()] {
            // The queue may present a card only when nothing is shown, the pause after the last
            // hide is over and cardsAllowed, if set, agrees. The token is tested first because the
            // rest reaches into the panel.
            return token.alive() && m_model->model().state() == IndicatorState::hidden() && !m_settling
                && (!cardsAllowed || cardsAllowed());
        });
    m_notices->setOnPresent(m_alive.weakly([this](const Notice& notice) { present(IndicatorState::notice(notice)); }));

    // With nothing stored, or with data that can't be decoded, the panel starts with a default
    // HideForAnHour.
    if (const auto data = m_setup.defaults->data(HideForAnHour::storageKey))
        m_hide = HideForAnHour::decode(*data).value_or(HideForAnHour {});

    // Integer division gives 16 ms, so a little over 60 steps a second.
    m_tick.setInterval(1000 / 60);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] { step(); });
    // The caret is read only during a dictation, so the half-second timer runs
    // only then; at rest nothing but the user's own moves wakes the panel.
    m_housekeeping.setInterval(500);
    connect(&m_housekeeping, &QTimer::timeout, this, [this] { housekeeping(); });
    // The display under the pointer is compared at most once a second anyway:
    // one look a second after the pointer starts moving, and one a second
    // later while it keeps moving.
    m_displayLook.setInterval(1000);
    m_displayLook.setSingleShot(true);
    connect(&m_displayLook, &QTimer::timeout, this, [this] { housekeeping(); });

    if (qGuiApp) {
        const auto screensChanged = [this] { relayout(); };
        connect(qGuiApp, &QGuiApplication::screenAdded, this, screensChanged);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, screensChanged);
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, screensChanged);
    }

    // Left for a later turn of the main thread, which gives the owner time to set the callbacks
    // before the window first appears.
    postToMain(m_alive.weakly([this] {
        scheduleHideExpiry();
        updateVisibility();
    }));
}

IndicatorPanel::~IndicatorPanel()
{
    // The application object may already be gone when the panel is destroyed at exit.
    if (qApp)
        qApp->removeEventFilter(this);
}

// --- Ports -----------------------------------------------------------------

void IndicatorPanel::show(const IndicatorState& state)
{
    // What the user is told goes to the log at once, from whichever thread tells it.
    logNotice(state);
    // The state is copied into the posted work. The false keeps present() from logging the notice
    // a second time.
    postToMain(m_alive.weakly([this, state] { present(state, false); }));
}

bool IndicatorPanel::offer(const Notice& notice, const NoticePolicy& policy)
{
    return m_notices->offer(notice, policy);
}

bool IndicatorPanel::allows(const Notice& notice, const NoticePolicy& policy)
{
    return m_notices->allows(notice, policy);
}

// Both tests matter: the queue may drop a notice that is still waiting, and then whatever is on
// screen must stay.
void IndicatorPanel::withdraw(const Notice& notice)
{
    if (m_notices->withdraw(notice) && m_model->model().state() == IndicatorState::notice(notice))
        hideNow();
}

void IndicatorPanel::withdrawMilestones()
{
    if (!m_notices->withdrawMilestones())
        return;
    const Notice* shown = m_model->model().state().shownNotice();
    if (m_model->model().state().kind() == Kind::notice && shown
        && (shown->kind() == NoticeKind::milestone || shown->kind() == NoticeKind::voiceProfileUpdated))
        hideNow();
}

// The state is judged when the posted work runs, not when the caller asks. If something that needs
// the user is shown by then, the new state is dropped and not kept for later.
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

// Waits for the delay, then shows the state if the panel is at rest. Otherwise the state is parked
// in m_pendingFree until becameFree() picks it up.
void IndicatorPanel::showWhenFree(const IndicatorState& state, Seconds delay, std::function<void()> onShown)
{
    m_setup.after(delay, m_alive.weakly([this, state, onShown = std::move(onShown)] {
        if (m_model->model().state() == IndicatorState::hidden()) {
            present(state);
            if (onShown)
                onShown();
            return;
        }
        // There is room for one parked state: a later one replaces it, and the replaced onShown
        // isn't called.
        m_pendingFree = PendingFree {state, onShown, ++m_pendingSerial};
    }));
}

// Short confirmations don't count as busy. A notice does when it has buttons to answer or is
// updateRequired; a plain one may be replaced.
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
        return !state.shownNotice()->actions().empty() || state.shownNotice()->kind() == NoticeKind::updateRequired;
    default:
        return true;
    }
}

void IndicatorPanel::setLevel(float level)
{
    // Outside a live state the level is stored as 0, so the next dictation doesn't begin with the
    // last loudness of the previous one.
    postToMain(m_alive.weakly([this, level] { m_level = isLive() ? level : 0; }));
}

void IndicatorPanel::setLang(Lang lang)
{
    postToMain(m_alive.weakly([this, lang] {
        m_model->model().setLang(lang);
        m_themed->setLang(lang);
        // The hint may have another length in the new language, so the window is placed again if
        // it changed.
        if (m_model->model().refreshRestHint())
            relayout();
    }));
}

// Suppression affects the resting character only: updateVisibility() looks at it just when the
// state is hidden, so a dictation or a card still shows.
void IndicatorPanel::setSuppressed(bool suppressed)
{
    if (suppressed == m_suppressed)
        return;
    m_suppressed = suppressed;
    postToMain(m_alive.weakly([this] { updateVisibility(); }));
}

// Works at once instead of posting, and it may show or hide the window, so it has to be called on
// the main thread.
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

// Replaces what is shown with next. The old state is compared before it is overwritten, the model
// is complete before onShow hears of it, and the window follows last.
void IndicatorPanel::present(const IndicatorState& next, bool tellNotice)
{
    m_setup.diagnostics.log("indicator: " + panelShortName(next));
    if (tellNotice)
        logNotice(next);
    IndicatorModel& model = m_model->model();
    // If next isn't the card the queue believes to be on screen, the queue has to learn that its
    // card is gone. A card the queue presents itself matches current() and passes.
    if (const auto& current = m_notices->current(); current && !(next == IndicatorState::notice(*current))) {
        m_notices->dismissed();
        m_notices->pump();
    }
    // Without this, the hide planned for the previous state could take the new one off the screen
    // early.
    cancel(m_hideWork);
    // A new dictation or command makes a parked state out of date, so it is dropped.
    if (panelListeningLike(next) || next.kind() == Kind::command)
        m_pendingFree.reset();

    // A copy, because setState() below replaces the model's state while the old one is still
    // needed for comparison.
    const IndicatorState old = model.state();
    // Fresh means entering listening from something else, or command from something else. Going
    // from listening to listeningLocked is not fresh, so the start time used by click() keeps
    // running; going from listening to command is.
    const bool fresh = (panelListeningLike(next) && !panelListeningLike(old))
        || (next.kind() == Kind::command && old.kind() != Kind::command);
    if (fresh) {
        model.setListeningSince(m_setup.now());
        model.setToneText(panelListeningLike(next) && model.toneSource ? model.toneSource() : std::nullopt);
        m_lastCaretRead.reset();
    }
    // Hover and wand survive only when plain listening follows a listening state. Other changes,
    // such as locking, clear them.
    if (!(next.kind() == Kind::listening && panelListeningLike(old))) {
        model.clearHover();
        model.setWandOpen(false);
    }
    // The transforms are fetched on entering resultChips; a change of phase within it keeps the
    // list.
    if (next.kind() == Kind::resultChips && old.kind() != Kind::resultChips && model.transformsSource)
        model.setTransforms(model.transformsSource());
    if (!(panelChipsReady(old) && panelChipsReady(next)))
        model.dropStyleMenu();
    // Stopped before and started after the change, so a new ready state gets its own full time
    // before onChipsTimeout.
    model.stopChips();
    model.setState(next);
    if (panelChipsReady(next))
        model.startChips();
    // The anchor isn't told of the end while the words are still being processed, only when the
    // panel has moved on from both speaking and processing.
    if (!panelLive(next) && next.kind() != Kind::processing)
        anchor().dictationEnded();

    if (onShow)
        onShow(next);
    if (next.kind() == Kind::hidden)
        becameFree();
    // The first step comes before updateVisibility(), which needs an up-to-date atRest to know
    // whether the window may go.
    startTick();
    updateVisibility();
    updateHousekeeping();
    relayout();
    if (fresh)
        readCaret(true);
    // A state for which IndicatorHold gives no time stays until something replaces or hides it.
    if (const std::optional<Seconds> hold = IndicatorHold::seconds(next))
        scheduleHide(*hold);
}

// Ends whatever is shown, including its timers, menu and hover, and returns to rest. It doesn't
// close the window itself: updateVisibility() does that once the animation is at rest and the
// character isn't meant to stay.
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
    // Set before pump(), so the queue's gate refuses to put the next card up in the same moment.
    // becameFree() starts the pause that lifts it again.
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

// Runs the work after the delay unless the slot has been used again in the meantime. Scheduling
// twice gives generations 1 and 2; the first callback then finds 2, which isn't its own, and does
// nothing. The slot is held by reference, so it must be a member of the panel and not a local.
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

// Starts the calm after a state has ended: a short pause for the notice queue, a later word to
// onFree and a turn for the parked state.
void IndicatorPanel::becameFree()
{
    m_settling = true;
    // The queue may offer its next card after 0.4 seconds. Becoming free again within that time
    // starts the pause anew.
    schedule(m_settleWork, Seconds(0.4), [this] {
        m_settling = false;
        m_notices->pump();
    });
    // At 0.6 seconds this comes after the two 0.4-second steps, so a waiting card or parked state
    // goes first and onFree is called only if the panel is still at rest.
    m_setup.after(Seconds(0.6), m_alive.weakly([this] {
        if (m_model->model().state() == IndicatorState::hidden() && onFree)
            onFree();
    }));
    if (!m_pendingFree)
        return;
    // Taken out of its slot first, so a newer state can be parked there during the wait.
    PendingFree pending = std::move(*m_pendingFree);
    m_pendingFree.reset();
    m_setup.after(Seconds(0.4), m_alive.weakly([this, pending] {
        if (m_model->model().state() == IndicatorState::hidden()) {
            present(pending.state);
            if (pending.onShown)
                pending.onShown();
        } else if (!m_pendingFree) {
            // Something else took the screen during the wait, so the state is parked again, unless
            // a newer one already holds the slot.
            m_pendingFree = pending;
        }
    }));
}

void IndicatorPanel::noticeAction(NoticeAction action)
{
    const Notice* shown = m_model->model().state().shownNotice();
    // Copied before hideNow(), because shown points into the state that hideNow() replaces.
    const std::optional<Notice> notice = m_model->model().state().kind() == Kind::notice && shown
        ? std::optional<Notice>(*shown)
        : std::nullopt;
    hideNow();
    // Undoing the hour is settled here and not passed to onNoticeAction. The expiry timer is
    // cancelled along with it, as there is no longer an end to wait for.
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
    // One step at once gives the caller a frame that matches the new state. The timer starts only
    // if that frame is still moving.
    step();
    if (m_tick.isActive() || m_model->model().frame().atRest)
        return;
    m_tick.start();
}

void IndicatorPanel::step()
{
    IndicatorModel& model = m_model->model();
    // Tested again here because the state may have left the live ones since the level was stored.
    const float level = isLive() ? m_level : 0;
    IndicatorFrame frame = m_character.update(model.state(), level, m_setup.now());
    const bool atRest = frame.atRest;
    if (!(frame == model.frame()))
        model.setFrame(std::move(frame));
    // The last frame of leaving has been reached. updateVisibility() kept the window up for the
    // animation, so it has to look again now.
    if (atRest && m_tick.isActive()) {
        m_tick.stop();
        updateVisibility();
    }
}

void IndicatorPanel::updateVisibility()
{
    const IndicatorModel& model = m_model->model();
    // The window goes only when nothing is shown, the animation has finished, and the character is
    // not set to stay, is suppressed or is hidden for the hour. Any active state overrules these
    // three reasons.
    const bool off = model.state() == IndicatorState::hidden() && model.frame().atRest
        && (!m_prefs.alwaysVisible || m_suppressed || m_hide.isHidden(m_setup.now()));
    if (off) {
        if (m_window->isVisible()) {
            m_window->hide();
            stopWatching();
        }
        return;
    }
    if (m_window->isVisible())
        return;
    // Called directly because relayout() does nothing for an invisible window; this way it appears
    // in the right place instead of jumping there.
    place();
    // Asking for the id creates the native window. Before that windowHandle() would be null, and
    // the hints couldn't be set ahead of showing.
    m_window->winId();
    if (QWindow* handle = m_window->windowHandle())
        X11PanelHints::markFloating(*handle);
    m_window->show();
    // A newly mapped window takes the whole pointer until its region is set again.
    m_inputRegion.clear();
    m_visibleShape.clear();
    // Comes after show(), since for an invisible window the region is stored but not sent.
    updateInputRegion();
    startWatching();
}

void IndicatorPanel::hideForAnHour()
{
    m_hide.hide(m_setup.now());
    // Without the undo card the character may go at once. With it, the card is shown first, and
    // the character leaves when that card has been hidden.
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
    cancel(m_hideExpiry);
    const TimePoint now = m_setup.now();
    if (!m_hide.isHidden(now))
        return;
    // The extra 0.1 seconds makes the check fall after hiddenUntil, so a timer that fires a touch
    // early doesn't find the hour still running and leave the character hidden.
    const Seconds wait = std::chrono::duration_cast<Seconds>(*m_hide.hiddenUntil - now) + Seconds(0.1);
    schedule(m_hideExpiry, wait, [this] { updateVisibility(); });
}

bool IndicatorPanel::isLive() const
{
    return panelLive(m_model->model().state());
}

// --- Placement -------------------------------------------------------------

IndicatorPlacement& IndicatorPanel::placement()
{
    // Built on first use from the frames' overflow at the icon size, then kept for the panel's
    // life.
    if (!m_placement)
        m_placement = IndicatorPlacement {m_setup.frames->manifest().overflow(IndicatorPlacement::iconSize)};
    return *m_placement;
}

IndicatorAnchor& IndicatorPanel::anchor()
{
    if (!m_anchor)
        m_anchor.emplace(placement());
    return *m_anchor;
}

// The display under the pointer, or the first in the list when the pointer lies on none of them.
// Empty only when there are no displays at all.
std::optional<IndicatorScreen> IndicatorPanel::pointerScreen() const
{
    const std::vector<IndicatorScreen> screens = m_setup.desktop.screens();
    if (screens.empty())
        return std::nullopt;
    const Point pointer = m_setup.desktop.pointer();
    for (const IndicatorScreen& screen : screens)
        if (screen.frame.contains(pointer))
            return screen;
    return screens.front();
}

// Works out where the character's centre belongs and sets the window around it. During a drag the
// user holds the window, so it is left alone.
void IndicatorPanel::place()
{
    if (m_drag)
        return;
    const std::optional<IndicatorScreen> screen = pointerScreen();
    if (!screen)
        return;
    IndicatorModel& model = m_model->model();
    // Notes the display the window was placed for, which housekeeping() later compares with the
    // one under the pointer.
    m_displayWatch.placed(screen->id);
    if (model.hiDPI() != (screen->scale > 1))
        model.setHiDPI(screen->scale > 1);
    const Rect area = screen->available;
    const IndicatorPosition position = IndicatorPosition::decode(m_setup.defaults->data(IndicatorPlacement::positionKey));
    const Point home = placement().home(area, position.edge, position.offset);
    // A place taken to keep clear of the caret wins over the user's chosen home.
    const Point centre = anchor().avoided.value_or(home);
    const bool waveRight = IndicatorPlacement::waveSide(position.edge, area, centre) == IndicatorSide::right;
    if (model.waveRight() != waveRight)
        model.setWaveRight(waveRight);
    const QSize size = m_window->sizeHint().expandedTo(m_view->size());
    m_iconCentre = centre;
    // The view keeps the character 58 points from its leading side and 50 from its bottom.
    const double x = waveRight ? centre.x - 58 : centre.x - (size.width() - 28 - 30);
    // For a window of 300 by 200 and a centre of (1000, 700), y is 550, so the bottom lies 50
    // below the centre. x is 942 with the wave on the right and 758 with it on the left, where 28
    // + 30 is the same 58 measured from the right edge.
    const double y = centre.y + 50 - size.height();
    const QRect frame(int(std::lround(x)), int(std::lround(y)), size.width(), size.height());
    // Only a real change is set; then the character may have moved under a resting pointer, which
    // sends no event of its own.
    if (m_window->geometry() != frame) {
        m_window->setGeometry(frame);
        recheckPointer();
    }
}

void IndicatorPanel::relayout()
{
    if (!m_window->isVisible())
        return;
    // Placed now, and once more on a later turn when a pending layout may have changed the size.
    // The window may have been hidden by then, so that is tested again.
    place();
    postToMain(m_alive.weakly([this] {
        if (m_window->isVisible())
            place();
    }));
}

// Follows each layout of the view. The new rectangles are compared with the old before they are
// stored, and stored before updateInputRegion() reads them.
void IndicatorPanel::viewLaidOut()
{
    const QList<QRectF> hotRects = m_view->hotRects();
    const std::optional<QRectF> hoverRect = m_view->hoverRect();
    if (hotRects != m_hotRects || hoverRect != m_hoverRect)
        recheckPointer();
    m_hotRects = hotRects;
    m_hoverRect = hoverRect;
    m_window->adjustSize();
    updateInputRegion();
    relayout();
}

void IndicatorPanel::updateInputRegion()
{
    // The view gives its rectangles in its own coordinates, while the region is measured from the
    // window's corner.
    const QPointF offset = m_view->mapTo(m_window.get(), QPoint(0, 0));
    QList<QRect> region;
    // While dragging, the whole window takes the pointer, not just the character and its controls.
    if (m_drag) {
        region.append(m_window->rect());
    } else {
        const QRectF icon = m_view->iconRect().translated(offset);
        region.append(panelEllipseBands(icon.center(), icon.size()));
        for (const QRectF& rect : m_hotRects)
            region.append(rect.translated(offset).toAlignedRect());
        if (m_hoverRect)
            region.append(m_hoverRect->translated(offset).toAlignedRect());
    }
    QWindow* handle = m_window->windowHandle();
    // Nothing can be sent yet, so the region is just noted. updateVisibility() clears the note
    // after showing the window, which makes the next call send it.
    if (!handle || !m_window->isVisible() || !X11PanelHints::available()) {
        m_inputRegion = region;
        return;
    }
    // Without a compositor the empty parts of a translucent window show black:
    // then the window's visible shape is what it paints now, plus the moving
    // wave and dots, whose bars grow and shrink between two layouts.
    QList<QRect> visible;
    if (!X11PanelHints::compositing()) {
        QImage painted = m_window->grab().toImage();
        // On a scaled display the grab comes in device pixels, twice the window's size at a scale
        // of 2, while the shape is measured in window units.
        if (painted.size() != m_window->size())
            painted = painted.scaled(m_window->size());
        const QRegion shape(QBitmap::fromImage(painted.createAlphaMask()));
        for (const QRect& rect : shape)
            visible.append(rect);
        for (QWidget* part : {static_cast<QWidget*>(m_view->wave()), static_cast<QWidget*>(m_view->dots())})
            if (part && part->isVisible())
                visible.append(QRect(part->mapTo(m_window.get(), QPoint(0, 0)), part->size()));
        // Places that take the pointer belong to the visible shape too, even where nothing is
        // painted at the moment.
        visible.append(region);
    }
    // The stored pair is what was last sent, so an unchanged layout costs no call to the X server.
    if (region == m_inputRegion && visible == m_visibleShape)
        return;
    m_inputRegion = region;
    m_visibleShape = visible;
    X11PanelHints::setInputRegion(*handle, region, visible);
}

// --- Pointer -----------------------------------------------------------------

void IndicatorPanel::startWatching()
{
    if (m_watching)
        return;
    m_watching = true;
    // Installed on the application, so eventFilter() sees the panel's native window as well as
    // presses and keys in the application's other windows.
    qApp->installEventFilter(this);
    // The window itself tells while the pointer is over its input region (the
    // character and its controls, every place where hovering matters); the
    // desktop's raw events tell of moves elsewhere (another display) and of
    // presses in other applications.
    if (m_setup.desktop.watchPointer) {
        m_pointerWatch = m_setup.desktop.watchPointer(PointerWatch::Callbacks {
            .moved = m_alive.weakly([this] { pointerActivity(); }),
            .pressed = m_alive.weakly([this] { pointerPressed(); }),
            .escape = m_alive.weakly([this] {
                // Escape matters only while the style menu is open; at other times it is left to
                // whoever has the focus.
                if (m_watching && m_styleMenuWatched)
                    m_model->model().closeStyleMenu();
            }),
        });
        // The style menu may have been opened before this watch existed, so its state is passed
        // on.
        if (m_pointerWatch)
            m_pointerWatch->watchKeys(m_styleMenuWatched);
    }
    updateHousekeeping();
    // The first look only notes the display the pointer is on.
    housekeeping();
    // The window may have appeared under a resting pointer, so hover is worked out without waiting
    // for a move.
    pointerMoved();
}

void IndicatorPanel::stopWatching()
{
    if (m_watching)
        qApp->removeEventFilter(this);
    m_watching = false;
    // Released on the next turn: this may run inside one of its own callbacks.
    if (m_pointerWatch)
        postToMain([old = std::move(m_pointerWatch)] {});
    m_pointerWatch.reset();
    m_displayLook.stop();
    updateHousekeeping();
    IndicatorModel& model = m_model->model();
    // No further moves will be reported, so a hover left set here would remain until the window is
    // shown again.
    if (model.hovering())
        model.setHovering(false);
    if (model.overIcon())
        model.setOverIcon(false);
    watchStyleMenu(false);
}

void IndicatorPanel::updateHousekeeping()
{
    const bool wanted = m_watching && isLive();
    // Starting a running timer would begin its half second anew, so it is started only when idle.
    if (wanted && !m_housekeeping.isActive())
        m_housekeeping.start();
    else if (!wanted)
        m_housekeeping.stop();
}

// Moves the character when the pointer has gone to another display, then looks for the caret,
// which readCaret() skips outside a live state.
void IndicatorPanel::housekeeping()
{
    if (m_drag)
        return;
    const std::optional<IndicatorScreen> screen = pointerScreen();
    if (m_displayWatch.check(screen ? std::optional<std::uint32_t>(screen->id) : std::nullopt, m_setup.now()))
        relayout();
    readCaret(false);
}

void IndicatorPanel::pointerActivity()
{
    // A running timer isn't restarted: if each move did that, a pointer that keeps moving would
    // put the look off for as long as it moves.
    if (!m_watching || m_displayLook.isActive())
        return;
    m_displayLook.start();
}

void IndicatorPanel::pointerPressed()
{
    // A press in another application closes the open style menu; presses in
    // this application's windows reach the event filter as well.
    if (m_watching && m_styleMenuWatched && !pointerIsHot(m_setup.desktop.pointer()))
        m_model->model().closeStyleMenu();
}

void IndicatorPanel::recheckPointer()
{
    // The character or its controls moved under a pointer that may rest:
    // look once more where it is, on the next turn, after the window settled.
    if (!m_watching || m_pointerRecheck)
        return;
    // Several layouts within one turn share a single look.
    m_pointerRecheck = true;
    postToMain(m_alive.weakly([this] {
        m_pointerRecheck = false;
        if (m_watching)
            pointerMoved();
    }));
}

// Tells whether the pointer is on the character or one of its controls. Pointer, centre and
// rectangles are all brought into window coordinates first. A drag counts as hot wherever the
// pointer is.
bool IndicatorPanel::pointerIsHot(Point pointer) const
{
    if (m_drag)
        return true;
    const QRect frame = m_window->geometry();
    const Point p {pointer.x - frame.x(), pointer.y - frame.y()};
    const Point c {m_iconCentre.x - frame.x(), m_iconCentre.y - frame.y()};
    const Size s = m_model->model().frame().size;
    const QPointF offset = m_view->mapTo(m_window.get(), QPoint(0, 0));
    std::vector<Rect> controls;
    for (const QRectF& rect : m_hotRects)
        controls.push_back(Rect {rect.x() + offset.x(), rect.y() + offset.y(), rect.width(), rect.height()});
    if (m_hoverRect)
        controls.push_back(Rect {m_hoverRect->x() + offset.x(), m_hoverRect->y() + offset.y(), m_hoverRect->width(),
            m_hoverRect->height()});
    return IndicatorHitTest::isHot(p, c, s, controls);
}

void IndicatorPanel::pointerMoved()
{
    if (!m_window->isVisible())
        return;
    const Point pointer = m_setup.desktop.pointer();
    const QRect frame = m_window->geometry();
    const Point p {pointer.x - frame.x(), pointer.y - frame.y()};
    const Point c {m_iconCentre.x - frame.x(), m_iconCentre.y - frame.y()};
    IndicatorModel& model = m_model->model();
    const bool hot = pointerIsHot(pointer);
    const bool onIcon = IndicatorHitTest::onIcon(p, c, model.frame().size);
    // Hover begins on the character alone, but once the controls are shown the whole hot area
    // keeps it. Without this the controls would vanish as the pointer travels from the character
    // towards them.
    const bool hovering = model.controlsShown() ? hot : onIcon;
    if (model.hovering() != hovering)
        model.setHovering(hovering);
    if (onIcon != model.overIcon()) {
        // The hint is refreshed on arrival, at rest only, before overIcon is set, so the view
        // shows the new text from the start.
        if (onIcon && model.state() == IndicatorState::hidden() && model.refreshRestHint())
            relayout();
        model.setOverIcon(onIcon);
    }
}

// --- Caret -------------------------------------------------------------------

void IndicatorPanel::readCaret(bool force)
{
    // One read at a time, so a slow answer can't pile up further requests. Forcing skips the
    // waiting time below but not these conditions.
    if (!isLive() || m_caretReading || m_drag || !m_setup.desktop.caret)
        return;
    const TimePoint now = m_setup.now();
    // Slightly less than a second, so that every other half-second tick passes even if it comes a
    // little early: after a read, the tick at 0.5 seconds is refused and the one at 1.0 is taken.
    if (!force && m_lastCaretRead && now - *m_lastCaretRead < Seconds(0.95))
        return;
    m_caretReading = true;
    m_lastCaretRead = now;
    if (!m_caretQueue)
        m_caretQueue = std::make_unique<SerialQueue>("com.zorvi.indicator.caret");
    // The reader may be slow, so it runs on its own queue. It is copied into the task, which
    // therefore touches no member of the panel off the main thread, and the answer comes back
    // through postToMain(). The start time travels along to judge how late it is.
    m_caretQueue->async([read = m_setup.desktop.caret, done = m_alive.weakly([this](std::optional<Rect> caret,
                                                                    TimePoint started) {
        caretAnswered(caret, started);
    }),
                            now] {
        std::optional<Rect> caret = read();
        postToMain([done, caret, now] { done(caret, now); });
    });
}

void IndicatorPanel::caretAnswered(std::optional<Rect> caret, TimePoint started)
{
    // Cleared before any of the returns below; otherwise a discarded answer would block all
    // further reads.
    m_caretReading = false;
    // A late answer would move the character after the caret has gone elsewhere.
    if (m_setup.now() - started > Seconds(0.05) || !isLive() || !caret || caret->isEmpty())
        return;
    const std::optional<IndicatorScreen> screen = pointerScreen();
    if (!screen)
        return;
    // Qt places in device-independent pixels.
    if (const double ratio = screen->scale; ratio > 0 && ratio != 1)
        caret = Rect {caret->x / ratio, caret->y / ratio, caret->width / ratio, caret->height / ratio};
    const IndicatorPosition position = IndicatorPosition::decode(m_setup.defaults->data(IndicatorPlacement::positionKey));
    const Point home = placement().home(screen->available, position.edge, position.offset);
    IndicatorAnchor& memory = anchor();
    // The test starts from where the character stands now, not from its home, so it stays put as
    // long as the caret leaves that spot free.
    const Point current = memory.avoided.value_or(home);
    const Point wanted = placement().avoiding(caret, IndicatorPlacement::iconFrame(current), screen->available,
        position.edge);
    if (wanted == current)
        return;
    // place() prefers this spot to the home position, so later layouts keep it there.
    memory.avoided = wanted;
    place();
}

// --- Presses -----------------------------------------------------------------

void IndicatorPanel::iconPress(bool released)
{
    // pressOnIcon() has already used up this press, so its moves and its release must start
    // neither a drag nor a click.
    if (m_dismissingPress) {
        if (released)
            m_dismissingPress = false;
        return;
    }
    IndicatorModel& model = m_model->model();
    if (!released) {
        const Point pointer = m_setup.desktop.pointer();
        // The first call of a press notes where pointer and window were; further calls before the
        // release are moves.
        if (!m_drag) {
            if (model.pressOnIcon()) {
                m_dismissingPress = true;
                return;
            }
            m_drag = Drag {pointer, m_window->pos(), false};
            updateInputRegion();
            return;
        }
        const double dx = pointer.x - m_drag->mouse.x;
        const double dy = pointer.y - m_drag->mouse.y;
        // The pointer has to travel more than 3 points: 3 across and 0 down gives 9 and is still a
        // click, 3 across and 1 down gives 10 and is a drag. Once moved, it stays a drag even if
        // the pointer returns.
        if (m_drag->moved || dx * dx + dy * dy > 9) {
            m_drag->moved = true;
            if (!model.dragging())
                model.setDragging(true);
            // Measured from the window's starting point instead of its last position, so rounding
            // doesn't add up over a long drag.
            m_window->move(m_drag->origin + QPoint(int(std::lround(dx)), int(std::lround(dy))));
        }
        return;
    }
    if (!m_drag)
        return;
    // Copied and cleared first, because place(), which drop() calls, does nothing while m_drag is
    // set, and the input region has to shrink back to the character.
    const Drag drag = *m_drag;
    m_drag.reset();
    if (model.dragging())
        model.setDragging(false);
    updateInputRegion();
    if (drag.moved)
        drop(drag.origin);
    else
        click();
}

void IndicatorPanel::click()
{
    const IndicatorModel& model = m_model->model();
    const Seconds elapsed = std::chrono::duration_cast<Seconds>(m_setup.now() - model.listeningSince());
    // Outside a live state the start time belongs to an earlier dictation, so no elapsed time is
    // given.
    const std::optional<Seconds> since = isLive() ? std::optional<Seconds>(elapsed) : std::nullopt;
    const std::optional<IndicatorClickAction> action = IndicatorClicks::action(model.state(), since);
    if (!action)
        return;
    switch (*action) {
    case IndicatorClickAction::startHandsFree:
        if (onStartHandsFree)
            onStartHandsFree();
        break;
    case IndicatorClickAction::cancel:
        if (model.onCancel)
            model.onCancel();
        break;
    case IndicatorClickAction::stop:
        if (onStopHeld)
            onStopHeld();
        break;
    case IndicatorClickAction::stopAndSend:
        if (model.onStopHandsFree)
            model.onStopHandsFree();
        break;
    }
}

void IndicatorPanel::drop(QPoint from)
{
    // m_iconCentre stays as it was during a drag, so the window's travel is added: a centre of
    // (1000, 700) and a move of (-200, 50) give (800, 750).
    const QPoint moved = m_window->pos() - from;
    const Point q {m_iconCentre.x + moved.x(), m_iconCentre.y + moved.y()};
    std::optional<IndicatorScreen> screen;
    for (const IndicatorScreen& candidate : m_setup.desktop.screens())
        if (!screen && candidate.frame.contains(q))
            screen = candidate;
    // If the character's centre was dropped outside all displays, the one under the pointer is
    // taken.
    if (!screen)
        screen = pointerScreen();
    if (screen) {
        // Saved before place() below, which reads the position back from the defaults under the
        // same key.
        if (const auto data = IndicatorPosition::dropped(q, screen->available).encoded())
            m_setup.defaults->set(IndicatorPlacement::positionKey, *data);
    }
    anchor().dictationEnded();
    if (!screen)
        return;
    place();
    relayout();
}

// Opens the menu only at rest and only on the character itself. eventFilter() swallows the press
// when this returns true and otherwise would hand on false, letting it continue.
bool IndicatorPanel::rightClick()
{
    const IndicatorModel& model = m_model->model();
    if (!(model.state() == IndicatorState::hidden()))
        return false;
    const Point pointer = m_setup.desktop.pointer();
    if (!IndicatorHitTest::onIcon(pointer, m_iconCentre, model.frame().size))
        return false;
    const Lang lang = model.lang();
    auto* menu = new QMenu();
    // The menu has no parent and popup() returns at once, so it has to delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    // Adds an entry whose work runs with the panel as context, so it can't fire after the panel is
    // gone.
    const auto item = [&](K key, std::function<void()> run) {
        QAction* action = menu->addAction(QString::fromStdString(std::string(L10n::t(key, lang))));
        connect(action, &QAction::triggered, this, [run] {
            if (run)
                run();
        });
    };
    for (const IndicatorMenuItem entry : IndicatorMenu::items) {
        switch (entry) {
        case IndicatorMenuItem::microphone: {
            QAction* action = menu->addAction(QString::fromStdString(std::string(L10n::t(K::menuMicrophone, lang))));
            // Without a source the entry stays in the menu but gets no submenu.
            if (!microphoneOptions)
                break;
            auto* sub = new QMenu(menu);
            sub->setLayoutDirection(menu->layoutDirection());
            // The rows are asked for when the menu opens, so they show the microphones as reported
            // at that moment.
            for (const MicMenuRow& row : MicrophoneMenu::rows(microphoneOptions())) {
                if (const auto* automatic = std::get_if<MicMenuRow::AutoDetect>(&row.value)) {
                    QAction* choice = sub->addAction(QString::fromStdString(std::string(L10n::t(K::autoDetect, lang))));
                    choice->setCheckable(true);
                    choice->setChecked(automatic->checked);
                    // An empty choice stands for automatic selection.
                    connect(choice, &QAction::triggered, this, [this] {
                        if (onChooseMicrophone)
                            onChooseMicrophone(std::nullopt);
                    });
                } else if (const auto* mic = std::get_if<MicMenuRow::Mic>(&row.value)) {
                    QAction* choice = sub->addAction(QString::fromStdString(mic->name));
                    choice->setCheckable(true);
                    choice->setChecked(mic->checked);
                    choice->setEnabled(mic->enabled);
                    // The name is copied, since the row is gone by the time the user chooses.
                    connect(choice, &QAction::triggered, this, [this, name = mic->name] {
                        if (onChooseMicrophone)
                            onChooseMicrophone(name);
                    });
                } else {
                    sub->addSeparator();
                }
            }
            action->setMenu(sub);
            break;
        }
        case IndicatorMenuItem::separator:
            menu->addSeparator();
            break;
        case IndicatorMenuItem::pasteLastTranscript:
            item(K::pasteAgain, [this] {
                if (onPasteLast)
                    onPasteLast();
            });
            break;
        case IndicatorMenuItem::transcriptHistory:
            item(K::transcriptHistory, [this] {
                if (onOpenHistory)
                    onOpenHistory();
            });
            break;
        case IndicatorMenuItem::settings:
            item(K::menuSettings, [this] {
                if (onOpenSettings)
                    onOpenSettings();
            });
            break;
        case IndicatorMenuItem::hideForAnHour:
            item(K::hideForAnHour, [this] { hideForAnHour(); });
            break;
        }
    }
    menu->popup(QPoint(int(pointer.x), int(pointer.y)));
    return true;
}

void IndicatorPanel::watchStyleMenu(bool open)
{
    // Remembered even when no pointer watch exists, because startWatching() passes it to the next
    // one.
    m_styleMenuWatched = open;
    // Escape pressed in another application closes the menu too.
    if (m_pointerWatch)
        m_pointerWatch->watchKeys(open);
}

bool IndicatorPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's native window hears of every move over its input region
    // and of the pointer's arrival and departure, whatever its widgets track.
    if (watched == m_window->windowHandle()) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseMove:
            pointerMoved();
            break;
        default:
            break;
        }
        // The moves are only observed here and still reach the window, which needs them for its
        // own controls.
        return QObject::eventFilter(watched, event);
    }
    // Null when the event is for something other than a widget, and then the press counts as
    // outside the panel.
    const auto* widget = qobject_cast<QWidget*>(watched);
    const bool inPanel = widget && widget->window() == m_window.get();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton && inPanel)
            return rightClick();
        if (m_styleMenuWatched && widget && !inPanel && widget->isWindow())
            m_model->model().closeStyleMenu();
        break;
    }
    case QEvent::KeyPress:
        // The key is swallowed while the menu is open, so it closes the menu and does nothing else
        // in the focused window.
        if (m_styleMenuWatched && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_model->model().closeStyleMenu();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zorvi::app

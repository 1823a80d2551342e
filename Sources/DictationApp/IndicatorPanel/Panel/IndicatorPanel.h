#pragma once

#include "Audio/MicPickerOptions.h"
#include "Character/CharacterIndicator.h"
#include "Indicator/HideForAnHour.h"
#include "Indicator/IndicatorDisplayWatch.h"
#include "Indicator/IndicatorPort.h"
#include "Indicator/IndicatorPrefs.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorPanel/Panel/IndicatorDesktop.h"
#include "IndicatorPlacement/IndicatorAnchor.h"
#include "IndicatorPlacement/IndicatorPlacement.h"
#include "Interface/Lang.h"
#include "Notices/NoticeAction.h"
#include "Notices/NoticeAllowing.h"
#include "Notices/NoticeQueue.h"
#include "Platform/Session/Appearance.h"
#include "Platform/X11/PointerWatch.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"
#include "Support/TimerLimits.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <memory>
#include <optional>

class QWidget;

class QImage;

namespace zorvi {

class LayerPanel;
class Defaults;
class SerialQueue;
} // namespace zorvi

namespace zorvi::app {

class CharacterFrames;
class CharacterIndicatorView;
class DesktopNotifications;
class IndicatorModelObject;
class Themed;

// The floating indicator: one frameless, translucent window that stays above
// every other window on every workspace, never takes the keyboard focus and
// lets every click outside the character and its controls through to the
// window below. It hosts the character view and decides what it shows:
// each presented state, how long a passing state stays, when the window is on
// screen at all, the notice queue behind it, and where it sits (the saved
// edge of the screen under the pointer, out of the caret's way while the user
// dictates, wherever the user drags it). Main thread only, except `show`,
// `showIfIdle`, `setLevel`, `setLang` and `setSuppressed`, which hop to it.
class IndicatorPanel final : public QObject, public IndicatorPort, public NoticeAllowing {
    Q_OBJECT

public:
    struct Setup {
        std::shared_ptr<Defaults> defaults;
        CharacterFrames* frames {nullptr};
        Now now = systemNow();
        // Delayed work on the main thread; tests run it by hand.
        After after {};
        IndicatorDesktop desktop = IndicatorDesktop::live();
        Diagnostics diagnostics = Diagnostics::standardError();
        // The spoken name of what the user holds to talk, for the resting hint; the default talk key without it.
        std::function<std::string(Lang)> talkKey {};
    };

    explicit IndicatorPanel(Setup setup);
    ~IndicatorPanel() override;

    // IndicatorPort, NoticePort, NoticeAllowing.
    void show(const IndicatorState& state) override;
    bool offer(const Notice& notice, const NoticePolicy& policy) override;
    void withdraw(const Notice& notice) override;
    bool allows(const Notice& notice, const NoticePolicy& policy) override;

    // Shows the state only when nothing of a dictation is on screen.
    void showIfIdle(const IndicatorState& state);
    // Shows the state once the indicator is free, `delay` seconds from now at the earliest.
    void showWhenFree(const IndicatorState& state, Seconds delay, std::function<void()> onShown);
    bool isBusy() const;
    void setLevel(float level);
    void setLang(Lang lang);
    void setSuppressed(bool suppressed);
    // The application's appearance, for the menus the panel opens (its pills look the same in both).
    void setAppearance(Appearance appearance) { m_appearance = appearance; }
    void reloadPrefs();
    void withdrawMilestones();
    void setSounds(std::shared_ptr<SoundPlayerPort> sounds) { m_notices->setSounds(std::move(sounds)); }

    // Set by the application.
    std::function<void(const IndicatorState&)> onShow;
    std::function<void()> onChipsExpired;
    std::function<void()> onStartHandsFree;
    std::function<void()> onStopHeld;
    std::function<void()> onUpdate;
    std::function<void(NoticeAction, const std::optional<Notice>&)> onNoticeAction;
    std::function<bool()> cardsAllowed = [] { return true; };
    std::function<void()> onFree;
    std::function<MicPickerOptions()> microphoneOptions;
    std::function<void(const std::optional<std::string>&)> onChooseMicrophone;
    std::function<void()> onPasteLast;
    std::function<void()> onOpenHistory;
    std::function<void()> onOpenSettings;

    IndicatorModelObject& model() { return *m_model; }
    QWidget& window() { return *m_window; }
    CharacterIndicatorView& view() { return *m_view; }
    bool isOnScreen() const;
    // It shows no window on this display: every window there is one the
    // compositor focuses as it maps it (a Wayland display without layer
    // surfaces). Its notices then go to the desktop's notifications.
    bool windowless() const { return m_windowless; }
    // The character's centre on the screen.
    Point iconCentre() const { return m_iconCentre; }
    bool ticking() const { return m_tick.isActive(); }
    // Whether a timer of the panel would wake the process now.
    bool timersRunning() const { return m_tick.isActive() || m_housekeeping.isActive() || m_displayLook.isActive(); }
    bool settling() const { return m_settling; }
    const HideForAnHour& hideState() const { return m_hide; }
    const NoticeQueue& notices() const { return *m_notices; }
    // The window's regions that take the pointer, in its own coordinates.
    const QList<QRect>& inputRegion() const { return m_inputRegion; }
    // What the window paints now, as its shape where no compositor blends it:
    // the pixels at least half covered.
    QRegion visibleShape() const;
    static QRegion paintedShape(const QImage& painted);

    // Operations of the event handlers, timers and menu, reachable for tests.
    // `tellNotice`: the notice's words still go to the log (`show` wrote them already).
    void present(const IndicatorState& state, bool tellNotice = true);
    void hideNow();
    void step();
    void pointerMoved();
    // The pointer moved or a button went down somewhere on the desktop.
    void pointerActivity();
    void pointerPressed();
    void housekeeping();
    void iconPress(bool released);
    // Answers whether a right press at the pointer opened the menu.
    bool rightClick();
    void hideForAnHour();
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        Point mouse;
        QPoint origin;
        bool moved {false};
    };
    // Cancellable delayed work: a newer schedule or a cancel makes the older one do nothing.
    struct Pending {
        unsigned generation {0};
    };

    void schedule(Pending& pending, Seconds delay, std::function<void()> work);
    static void cancel(Pending& pending) { ++pending.generation; }
    void noticeAction(NoticeAction action);
    void scheduleHide(Seconds seconds);
    void becameFree();
    void startTick();
    void updateVisibility();
    void saveHide();
    void scheduleHideExpiry();
    void relayout();
    void startWatching();
    void stopWatching();
    void updateHousekeeping();
    bool pointerIsHot(Point pointer) const;
    void hover(Point pointer);
    void recheckPointer();
    void readCaret(bool force);
    void caretAnswered(std::optional<Rect> caret, TimePoint started);
    void click();
    void drop(QPoint from);
    void watchStyleMenu(bool open);
    void viewLaidOut();
    void updateInputRegion();
    void updateInputRegionSoon();
    std::optional<IndicatorScreen> pointerScreen() const;
    bool isLive() const;
    IndicatorPlacement& placement();
    IndicatorAnchor& anchor();
    void logNotice(const IndicatorState& state) const;

    Setup m_setup;
    std::unique_ptr<IndicatorModelObject> m_model;
    std::unique_ptr<QWidget> m_window;
    // On a native Wayland desktop with a layer shell: the window's surface as
    // a layer of the compositor's; gone before the window is.
    std::unique_ptr<LayerPanel> m_layer;
    bool m_layerLogged {false};
    bool m_windowless {false};
    std::unique_ptr<DesktopNotifications> m_desktopNotices;
    Themed* m_themed {nullptr};
    CharacterIndicatorView* m_view {nullptr};
    CharacterIndicator m_character;
    std::optional<IndicatorPlacement> m_placement;
    std::optional<IndicatorAnchor> m_anchor;
    Pending m_hideWork;
    Pending m_settleWork;
    Pending m_hideExpiry;
    float m_level {0};
    QTimer m_tick;
    QTimer m_housekeeping;
    // After the pointer moved, one look at the display under it.
    QTimer m_displayLook;
    std::shared_ptr<PointerWatch> m_pointerWatch;
    bool m_watching {false};
    bool m_pointerRecheck {false};
    bool m_styleMenuWatched {false};
    Point m_iconCentre;
    QList<QRectF> m_hotRects;
    std::optional<QRectF> m_hoverRect;
    QList<QRect> m_inputRegion;
    bool m_inputRegionDue {false};
    QList<QRect> m_visibleShape;
    std::optional<Drag> m_drag;
    bool m_dismissingPress {false};
    bool m_caretReading {false};
    std::optional<TimePoint> m_lastCaretRead;
    IndicatorDisplayWatch<std::uint32_t> m_displayWatch;
    HideForAnHour m_hide;
    IndicatorPrefs m_prefs;
    bool m_suppressed {false};
    Appearance m_appearance {Appearance::light};
    struct PendingFree {
        IndicatorState state;
        std::function<void()> onShown;
        unsigned serial {0};
    };
    std::optional<PendingFree> m_pendingFree;
    unsigned m_pendingSerial {0};
    std::unique_ptr<NoticeQueue> m_notices;
    bool m_settling {false};
    std::unique_ptr<SerialQueue> m_caretQueue;
    AliveGuard m_alive;
};

} // namespace zorvi::app

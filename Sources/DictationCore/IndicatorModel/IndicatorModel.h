#pragma once

#include "Character/CharacterManifest.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorModel/PillHover.h"
#include "IndicatorPlacement/IndicatorFrame.h"
#include "Interface/Lang.h"
#include "Notices/NoticeAction.h"
#include "ResultChips/ResultChipRow.h"
#include "ResultChips/StyleButtonState.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/TimerLimits.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi {

// What every view of the floating indicator draws from, and where they
// report the user's actions. The panel writes the state, the animation frame
// and the pointer flags; the application sets the sources of outside data.
// Besides values it runs the result chips' five-second countdown, the style
// menu's open state (which holds the countdown) and the transform picker's
// open state. Main thread only; the countdown's work runs through `after` and
// is dropped once the model is gone.
class IndicatorModel final {
public:
    // The published values: each write of one reaches `onPublish` once.
    enum class Field {
        state,
        lang,
        listeningSince,
        styleButton,
        wandOpen,
        hover,
        overIcon,
        dragging,
        restHint,
        frame,
        waveRight,
        hovering,
        creatorMode,
        autoApplyTransform,
        toneText,
        transforms,
        hiDPI,
    };

    using Transform = std::pair<std::string, std::string>;

    IndicatorModel(const CharacterManifest& manifest, Now now, After after);
    IndicatorModel(const IndicatorModel&) = delete;
    IndicatorModel& operator=(const IndicatorModel&) = delete;

    // The resting frame of a manifest: its first listening image, dimmed.
    static IndicatorFrame restFrame(const CharacterManifest& manifest);

    // Observers: every write of a published value, in order.
    std::function<void(Field)> onPublish;

    // Sources of outside data, set by the application.
    // The talk shortcut's name in the interface language (true for Arabic).
    std::function<std::string(bool arabic)> talkSource;
    std::function<std::optional<std::string>()> autoApplySource = [] { return std::nullopt; };
    std::function<std::optional<std::string>()> toneSource = [] { return std::nullopt; };
    std::function<std::vector<Transform>()> transformsSource = [] { return std::vector<Transform> {}; };

    // What the views report; a missing callback makes the click do nothing.
    std::function<void()> onCancel;
    std::function<void()> onStopHandsFree;
    std::function<void(const ResultChip&)> onApplyChip;
    std::function<void()> onChipsTimeout;
    std::function<void()> onLayoutChange;
    std::function<void(bool open)> onStyleMenu;
    std::function<void()> onUpdate;
    std::function<void(NoticeAction)> onNoticeAction;
    std::function<void()> onCloseCard;
    std::function<void(const std::optional<std::string>&)> onAutoApply;
    std::function<void(bool released)> onIconPress;

    // Published values.
    const IndicatorState& state() const { return m_state; }
    void setState(IndicatorState state);
    Lang lang() const { return m_lang; }
    void setLang(Lang lang);
    TimePoint listeningSince() const { return m_listeningSince; }
    void setListeningSince(TimePoint since);
    const StyleButtonState& styleButton() const { return m_styleButton; }
    bool wandOpen() const { return m_wandOpen; }
    // Calls `onLayoutChange` when the value changes.
    void setWandOpen(bool open);
    const std::optional<PillHover>& hover() const { return m_hover; }
    bool overIcon() const { return m_overIcon; }
    void setOverIcon(bool over);
    bool dragging() const { return m_dragging; }
    void setDragging(bool dragging);
    const std::string& restHint() const { return m_restHint; }
    const IndicatorFrame& frame() const { return m_frame; }
    void setFrame(IndicatorFrame frame);
    bool waveRight() const { return m_waveRight; }
    void setWaveRight(bool right);
    bool hovering() const { return m_hovering; }
    // Calls `onLayoutChange` when the value changes.
    void setHovering(bool hovering);
    bool creatorMode() const { return m_creatorMode; }
    void setCreatorMode(bool on);
    const std::optional<std::string>& autoApplyTransform() const { return m_autoApplyTransform; }
    const std::optional<std::string>& toneText() const { return m_toneText; }
    void setToneText(std::optional<std::string> text);
    const std::vector<Transform>& transforms() const { return m_transforms; }
    void setTransforms(std::vector<Transform> transforms);
    bool hiDPI() const { return m_hiDPI; }
    void setHiDPI(bool hiDPI);

    // Recomputes the hint under the resting character; answers whether it changed.
    bool refreshRestHint();

    // Derived values.
    bool controlsShown() const;
    bool restHover() const;
    bool creatorTagShown() const;
    ResultChipRow chipRow() const;
    std::string chipName(const ResultChip& chip) const;
    // The share of the chips countdown left at `at`, 0 to 1.
    double chipsFraction(TimePoint at) const;
    // Whether the countdown's work is waiting to run.
    bool chipsScheduled() const { return m_chipsScheduled; }

    // The chips and their menu.
    void applyChip(const ResultChip& chip);
    void toggleStyleMenu();
    void closeStyleMenu();
    void dropStyleMenu();
    // Answers whether the press only closed the open menu.
    bool pressOnIcon();
    void startChips();
    void stopChips();

    // The transform picker.
    void toggleWand();
    // A row of the picker: sets the automatic transform, closes the picker, then tells the application.
    void chooseAutoApply(const std::optional<std::string>& transformId);

    // With `on` the hover becomes `item`; without, it is cleared only when it is still `item`.
    void setHover(const PillHover& item, bool on);
    // No control is under the pointer any more.
    void clearHover() { setHoverValue(std::nullopt); }

    // A countdown that fires this little early counts as run out.
    static constexpr double earlyFire = 0.01;

private:
    void publish(Field field);
    void writeStyleButton(StyleButtonState value);
    void setHoverValue(std::optional<PillHover> hover);
    void scheduleChips();
    void chipsRanOut();
    bool chipsReady() const;

    Now m_now;
    After m_after;
    AliveGuard m_alive;

    IndicatorState m_state {IndicatorState::hidden()};
    Lang m_lang {Lang::en};
    TimePoint m_listeningSince;
    StyleButtonState m_styleButton {};
    bool m_wandOpen {false};
    std::optional<PillHover> m_hover;
    bool m_chipsScheduled {false};
    unsigned m_chipsGeneration {0};
    bool m_overIcon {false};
    bool m_dragging {false};
    std::string m_restHint;
    IndicatorFrame m_frame;
    bool m_waveRight {true};
    bool m_hovering {false};
    bool m_creatorMode {false};
    std::optional<std::string> m_autoApplyTransform;
    std::optional<std::string> m_toneText;
    std::vector<Transform> m_transforms;
    bool m_hiDPI {true};
};

} // namespace zorvi

/*
 * Holds the values the indicator's views draw and turns their clicks into callbacks. Setters store
 * first and publish second, so an observer already reads the new value. Changes to the style
 * button are made on a copy and go back through `writeStyleButton`, which also announces opening
 * and closing. The chips countdown is a delayed call tied to a generation number; restarting or
 * holding the countdown raises the number, which turns an older call into a no-op.
 */
#include "IndicatorModel/IndicatorModel.h"

#include "Indicator/IndicatorClicks.h"
#include "Indicator/IndicatorControls.h"
#include "Indicator/IndicatorRestHover.h"
#include "Indicator/IndicatorVisibility.h"
#include "Interface/K.h"
#include "Interface/L10n.h"
#include "ResultChips/ResultChips.h"
#include "ShortcutDisplay/ShortcutLabel.h"
#include "Shortcuts/ShortcutSet.h"
#include "Styles/BuiltinTransform.h"

#include <algorithm>

namespace zorvi {

// Members initialise in declaration order: `m_now` must stay declared before `m_listeningSince`,
// which calls it.
IndicatorModel::IndicatorModel(const CharacterManifest& manifest, Now now, After after)
    : talkSource([](bool arabic) { return ShortcutLabel::talk(ShortcutSet::defaults(), arabic ? Lang::ar : Lang::en); })
    , m_now(std::move(now))
    , m_after(std::move(after))
    , m_listeningSince(m_now())
    , m_frame(restFrame(manifest))
{ }

IndicatorFrame IndicatorModel::restFrame(const CharacterManifest& manifest)
{
    IndicatorFrame frame;
    frame.image = manifest.listening.empty() ? std::string() : manifest.listening.front();
    frame.size = {60, 35};
    frame.atRest = true;
    frame.opacity = 0.55;
    // Derived from `frame.size`, so the size has to be set before this.
    frame.imageRect = manifest.imageRect("listening", frame.size);
    return frame;
}

void IndicatorModel::publish(Field field)
{
    if (onPublish)
        onPublish(field);
}

void IndicatorModel::setState(IndicatorState state)
{
    m_state = std::move(state);
    publish(Field::state);
}

void IndicatorModel::setLang(Lang lang)
{
    m_lang = lang;
    publish(Field::lang);
}

void IndicatorModel::setListeningSince(TimePoint since)
{
    m_listeningSince = since;
    publish(Field::listeningSince);
}

void IndicatorModel::setWandOpen(bool open)
{
    // Taken before the write: setting the same value again still publishes, but asks for no new
    // layout.
    const bool changed = open != m_wandOpen;
    m_wandOpen = open;
    publish(Field::wandOpen);
    if (changed && onLayoutChange)
        onLayoutChange();
}

void IndicatorModel::setOverIcon(bool over)
{
    m_overIcon = over;
    publish(Field::overIcon);
}

void IndicatorModel::setDragging(bool dragging)
{
    m_dragging = dragging;
    publish(Field::dragging);
}

void IndicatorModel::setFrame(IndicatorFrame frame)
{
    m_frame = std::move(frame);
    publish(Field::frame);
}

void IndicatorModel::setWaveRight(bool right)
{
    m_waveRight = right;
    publish(Field::waveRight);
}

void IndicatorModel::setHovering(bool hovering)
{
    const bool changed = hovering != m_hovering;
    m_hovering = hovering;
    publish(Field::hovering);
    if (changed && onLayoutChange)
        onLayoutChange();
}

void IndicatorModel::setCreatorMode(bool on)
{
    m_creatorMode = on;
    publish(Field::creatorMode);
}

void IndicatorModel::setToneText(std::optional<std::string> text)
{
    m_toneText = std::move(text);
    publish(Field::toneText);
}

void IndicatorModel::setTransforms(std::vector<Transform> transforms)
{
    m_transforms = std::move(transforms);
    publish(Field::transforms);
}

void IndicatorModel::setHiDPI(bool hiDPI)
{
    m_hiDPI = hiDPI;
    publish(Field::hiDPI);
}

bool IndicatorModel::refreshRestHint()
{
    const std::string talk = talkSource ? talkSource(m_lang == Lang::ar) : std::string();
    std::string hint = L10n::restHint(talk, m_lang);
    // Unlike the plain setters, an unchanged hint is not published.
    if (hint == m_restHint)
        return false;
    m_restHint = std::move(hint);
    publish(Field::restHint);
    return true;
}

// A state without control items shows none, even under the pointer. Otherwise they show on hover,
// during the locked warning, or once a recording has lasted `timerFrom`.
bool IndicatorModel::controlsShown() const
{
    if (IndicatorControls::items(m_state).empty())
        return false;
    if (m_hovering || m_state.kind() == IndicatorState::Kind::listeningLockedWarning)
        return true;
    return m_state.isRecording() && Seconds(secondsBetween(m_listeningSince, m_now())) >= IndicatorClicks::timerFrom;
}

bool IndicatorModel::restHover() const
{
    return IndicatorRestHover::active(m_state, m_frame, {.overIcon = m_overIcon, .dragging = m_dragging});
}

bool IndicatorModel::creatorTagShown() const
{
    return IndicatorVisibility::showsCreatorTag(m_creatorMode, m_state);
}

ResultChipRow IndicatorModel::chipRow() const
{
    std::vector<std::string> ids;
    ids.reserve(m_transforms.size());
    for (const Transform& transform : m_transforms)
        ids.push_back(transform.first);
    return ResultChips::row(ids);
}

// The first match wins: as spoken, built-in, "list", then the loaded transforms. A loaded
// transform with a built-in's id therefore shows the built-in name, and an unknown id "x" shows as
// "x".
std::string IndicatorModel::chipName(const ResultChip& chip) const
{
    if (chip.isAsSpoken())
        return m_lang == Lang::ar ? "كما قلتها" : "As spoken";
    const std::string id = chip.transformId().value_or(std::string());
    if (const auto builtin = fromRaw<BuiltinTransform>(id))
        return L10n::transformName(*builtin, m_lang);
    if (id == "list")
        return std::string(L10n::t(K::againList, m_lang));
    const auto found = std::ranges::find_if(m_transforms, [&](const Transform& entry) { return entry.first == id; });
    return found != m_transforms.end() ? found->second : id;
}

double IndicatorModel::chipsFraction(TimePoint at) const
{
    return m_styleButton.timer.fraction(at);
}

bool IndicatorModel::chipsReady() const
{
    const IndicatorState::ResultChips* chips = m_state.chips();
    return chips != nullptr && chips->phase.kind() == ChipPhase::Kind::ready;
}

void IndicatorModel::writeStyleButton(StyleButtonState value)
{
    // Kept from before the write, so that the two callbacks run only when the menu really opened
    // or closed, and after the new value is stored.
    const bool wasOpen = m_styleButton.isOpen;
    m_styleButton = std::move(value);
    publish(Field::styleButton);
    if (wasOpen != m_styleButton.isOpen) {
        if (onLayoutChange)
            onLayoutChange();
        if (onStyleMenu)
            onStyleMenu(m_styleButton.isOpen);
    }
}

void IndicatorModel::setHoverValue(std::optional<PillHover> hover)
{
    m_hover = std::move(hover);
    publish(Field::hover);
}

void IndicatorModel::setHover(const PillHover& item, bool on)
{
    if (on)
        setHoverValue(item);
    else if (m_hover == item)
        setHoverValue(std::nullopt);
}

void IndicatorModel::startChips()
{
    StyleButtonState next = m_styleButton;
    next.start(m_now());
    writeStyleButton(std::move(next));
    scheduleChips();
}

void IndicatorModel::stopChips()
{
    // The queued call is not cancelled; it finds a newer generation and does nothing.
    ++m_chipsGeneration;
    m_chipsScheduled = false;
    StyleButtonState next = m_styleButton;
    next.stop(m_now());
    writeStyleButton(std::move(next));
}

// Replaces the waiting call with one for the time now left. When the timer reports no time,
// nothing is queued and `chipsScheduled` stays false.
void IndicatorModel::scheduleChips()
{
    ++m_chipsGeneration;
    m_chipsScheduled = false;
    const std::optional<double> left = m_styleButton.timer.secondsLeft(m_now());
    if (!left)
        return;
    m_chipsScheduled = true;
    const unsigned generation = m_chipsGeneration;
    // If the clamp shortens the delay, `chipsRanOut` finds time left and schedules the rest.
    m_after(TimerLimits::clamp(Seconds(*left)), m_alive.weakly([this, generation] {
        if (generation == m_chipsGeneration)
            chipsRanOut();
    }));
}

void IndicatorModel::chipsRanOut()
{
    m_chipsScheduled = false;
    const std::optional<double> left = m_styleButton.timer.secondsLeft(m_now());
    // With 0.005 s left the countdown counts as finished, since `earlyFire` is 0.01; with 0.5 s
    // left it is scheduled again. With no value, `scheduleChips` queues nothing.
    if (!left || *left > earlyFire) {
        scheduleChips();
        return;
    }
    StyleButtonState next = m_styleButton;
    next.stop(m_now());
    writeStyleButton(std::move(next));
    // The stopped timer is stored first, so the handler sees the final state. Chips in another
    // phase than ready run out without a report.
    if (chipsReady() && onChipsTimeout)
        onChipsTimeout();
}

void IndicatorModel::toggleStyleMenu()
{
    StyleButtonState next = m_styleButton;
    next.toggle(m_now(), chipsReady() ? StyleButtonState::Chips::ready : StyleButtonState::Chips::busy);
    writeStyleButton(std::move(next));
    // Reads the state just written. An open menu holds the countdown, so the waiting call is
    // disowned; closing the menu queues a new one for the time left.
    if (m_styleButton.isOpen) {
        ++m_chipsGeneration;
        m_chipsScheduled = false;
    } else {
        setHoverValue(std::nullopt);
        scheduleChips();
    }
}

void IndicatorModel::closeStyleMenu()
{
    // Returning early keeps a closed menu from publishing or restarting the scheduled call.
    if (!m_styleButton.isOpen)
        return;
    setHoverValue(std::nullopt);
    StyleButtonState next = m_styleButton;
    next.close(m_now());
    writeStyleButton(std::move(next));
    scheduleChips();
}

bool IndicatorModel::pressOnIcon()
{
    StyleButtonState next = m_styleButton;
    const bool wasOpen = next.pressOnIcon(m_now());
    // Written back even when the menu was closed, because the press may have changed the copy;
    // only a press that closed the menu clears the hover and reschedules.
    writeStyleButton(std::move(next));
    if (!wasOpen)
        return false;
    setHoverValue(std::nullopt);
    scheduleChips();
    return true;
}

// Unlike `closeStyleMenu`, this leaves the hover and the scheduled call as they are.
void IndicatorModel::dropStyleMenu()
{
    StyleButtonState next = m_styleButton;
    next.drop();
    writeStyleButton(std::move(next));
}

void IndicatorModel::applyChip(const ResultChip& chip)
{
    const IndicatorState::ResultChips* chips = m_state.chips();
    if (chips == nullptr || chips->phase.kind() == ChipPhase::Kind::rewriting)
        return;
    // Copied now, because the publishing below may lead an observer to replace the state that
    // `chips` points into.
    const ResultChip applied = chips->applied;
    setHoverValue(std::nullopt);
    StyleButtonState next = m_styleButton;
    const std::optional<ResultChip> chosen = next.choose(chip, applied, m_now());
    writeStyleButton(std::move(next));
    scheduleChips();
    // The menu state and the countdown are settled before the application hears of the choice. If
    // `choose` returns none, nothing is applied.
    if (chosen && onApplyChip)
        onApplyChip(*chosen);
}

void IndicatorModel::toggleWand()
{
    // Only opening reads the sources, and it does so before the open flag is published, so the
    // picker appears with current rows. A source that is not set gives no transforms or no
    // selection.
    if (!m_wandOpen) {
        setTransforms(transformsSource ? transformsSource() : std::vector<Transform> {});
        m_autoApplyTransform = autoApplySource ? autoApplySource() : std::nullopt;
        publish(Field::autoApplyTransform);
    }
    setWandOpen(!m_wandOpen);
}

void IndicatorModel::chooseAutoApply(const std::optional<std::string>& transformId)
{
    m_autoApplyTransform = transformId;
    publish(Field::autoApplyTransform);
    setWandOpen(false);
    if (onAutoApply)
        onAutoApply(transformId);
}

} // namespace zorvi

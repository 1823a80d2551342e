#include "Snapshot/IndicatorStates.h"

#include "Interface/L10n.h"

#include "Character/CharacterIndicator.h"
#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Milestones/Milestone.h"
#include "Models/IndicatorModelObject.h"
#include "Samples/SampleClock.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"

#include <QHBoxLayout>
#include <QPainter>
#include <functional>

namespace zorvi::app {

namespace {

// A quiet stand-in for the desktop under the indicator, in the image's appearance.
class IndicatorBackdrop final : public QWidget {
public:
    IndicatorBackdrop()
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
    }

    void setView(QWidget* view) { layout()->addWidget(view); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = ThemeContext::of(this).isDark();
        painter.fillRect(rect(), dark ? QColor(46, 50, 56) : QColor(214, 220, 228));
    }
};

TimePoint indicatorSampleAt(double seconds)
{
    return Samples::sampleNow() + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
}

// The sample's model: its frame comes from the real animation, driven for a
// while at the given level so that the character and the wave have settled.
struct IndicatorSample {
    IndicatorState state {IndicatorState::hidden()};
    float level {0};
    // How long the animation has run in the state when the image is taken.
    double seconds {0.6};
    bool hovering {false};
    bool waveRight {true};
    bool overIcon {false};
    bool creatorMode {false};
    // The tone label, in the image's language as the running application words it.
    std::optional<std::pair<Tone, StyleCategory>> tone {};
    bool wandOpen {false};
    bool menuOpen {false};
    std::optional<std::string> autoApply {};
    // Seconds since the dictation started.
    double listeningFor {7};
};

const std::vector<IndicatorModel::Transform>& sampleTransforms(Lang lang)
{
    static const std::vector<IndicatorModel::Transform> english {{"polish", "Polish"}, {"prompt_engineer", "Prompt"},
        {"list", "Turn into a list"}, {"custom-1", "Friendly reply"}};
    static const std::vector<IndicatorModel::Transform> arabic {
        {"polish", "تحسين"}, {"prompt_engineer", "موجّه"}, {"list", "قائمة"}, {"custom-1", "رد ودود"}};
    return lang == Lang::ar ? arabic : english;
}

QWidget* buildIndicator(const IndicatorSample& sample, Lang lang)
{
    auto* backdrop = new IndicatorBackdrop;
    const TimePoint now = indicatorSampleAt(sample.listeningFor);
    auto* object = new IndicatorModelObject(CharacterFrames::shared(), [now] { return now; });
    IndicatorModel& model = object->model();
    model.setLang(lang);
    model.refreshRestHint();
    model.setListeningSince(indicatorSampleAt(0));
    model.setWaveRight(sample.waveRight);
    model.setCreatorMode(sample.creatorMode);
    model.setToneText(
        sample.tone ? std::optional(L10n::toneLabel(sample.tone->first, sample.tone->second, lang)) : std::nullopt);
    model.setTransforms(sampleTransforms(lang));
    model.transformsSource = [lang] { return sampleTransforms(lang); };
    model.autoApplySource = [autoApply = sample.autoApply] { return autoApply; };

    CharacterIndicator animation(CharacterFrames::shared().manifest());
    const TimePoint start = now - std::chrono::duration_cast<TimePoint::duration>(Seconds(sample.seconds));
    animation.update(sample.state, sample.level, start);
    IndicatorFrame frame;
    for (double at = 0; at <= sample.seconds + 1e-9; at += 1.0 / 60)
        frame = animation.update(
            sample.state, sample.level, start + std::chrono::duration_cast<TimePoint::duration>(Seconds(at)));
    model.setFrame(frame);
    model.setState(sample.state);
    model.setHovering(sample.hovering);
    model.setOverIcon(sample.overIcon);
    if (sample.wandOpen)
        model.toggleWand();
    if (const IndicatorState::ResultChips* chips = sample.state.chips(); chips && chips->phase == ChipPhase::ready()) {
        model.startChips();
        if (sample.menuOpen)
            model.toggleStyleMenu();
    }
    auto* view = new CharacterIndicatorView(*object, [now] { return now; });
    // The model goes after the views that read it.
    object->setParent(view);
    backdrop->setView(view);
    return backdrop;
}

SnapshotState indicatorState(std::string name, IndicatorSample sample)
{
    return {std::move(name), QSize(0, 0),
        [sample = std::move(sample)](SettingsStoreObject&, Lang lang) { return buildIndicator(sample, lang); }};
}

Notice sampleServerNotice()
{
    return Notice::server("The speech service is taking longer than usual to answer. Your recording is safe and "
                          "will be written as soon as it is back.");
}

} // namespace

std::vector<SnapshotState> IndicatorStates::states()
{
    const auto chips = [](ChipPhase phase) {
        return IndicatorState::resultChips(ResultChip::transform("polish"), std::move(phase));
    };
    return {
        indicatorState("indicator-rest", {}),
        indicatorState("indicator-rest-hover", {.overIcon = true}),
        indicatorState("indicator-listening-silent", {.state = IndicatorState::listening(), .level = 0}),
        indicatorState("indicator-listening-medium", {.state = IndicatorState::listening(), .level = 0.45F}),
        indicatorState("indicator-listening-loud", {.state = IndicatorState::listening(), .level = 1}),
        indicatorState("indicator-listening-controls",
            {.state = IndicatorState::listening(),
                .level = 0.6F,
                .hovering = true,
                .tone = std::pair(Tone::casual, StyleCategory::personal)}),
        indicatorState("indicator-listening-left",
            {.state = IndicatorState::listening(),
                .level = 0.6F,
                .hovering = true,
                .waveRight = false,
                .tone = std::pair(Tone::formal, StyleCategory::email)}),
        indicatorState(
            "indicator-listening-late", {.state = IndicatorState::listening(), .level = 0.3F, .listeningFor = 1205}),
        indicatorState("indicator-listening-picker",
            {.state = IndicatorState::listening(),
                .level = 0.3F,
                .hovering = true,
                .wandOpen = true,
                .autoApply = "prompt_engineer"}),
        indicatorState("indicator-listening-picker-off",
            {.state = IndicatorState::listening(),
                .level = 0.3F,
                .hovering = true,
                .wandOpen = true,
                .autoApply = "unknown"}),
        indicatorState("indicator-creator", {.state = IndicatorState::listening(), .level = 0.5F, .creatorMode = true}),
        indicatorState(
            "indicator-locked", {.state = IndicatorState::listeningLocked(), .level = 0.4F, .hovering = true}),
        indicatorState("indicator-locked-warning",
            {.state = IndicatorState::listeningLockedWarning(), .level = 0.4F, .listeningFor = 1150}),
        indicatorState("indicator-command", {.state = IndicatorState::command(), .level = 0.5F, .hovering = true}),
        indicatorState("indicator-warning",
            {.state = IndicatorState::warning(NoticeKind::micMuted), .level = 0.2F, .hovering = true}),
        indicatorState("indicator-preview", {.state = IndicatorState::preview()}),
        indicatorState("indicator-processing", {.state = IndicatorState::processing(), .seconds = 0.7}),
        indicatorState("indicator-done", {.state = IndicatorState::done(false), .seconds = 0.3}),
        indicatorState(
            "indicator-oops", {.state = IndicatorState::notice(NoticeKind::couldntTranscribe), .seconds = 0.3}),
        indicatorState("indicator-chips-ready", {.state = chips(ChipPhase::ready())}),
        indicatorState("indicator-chips-menu", {.state = chips(ChipPhase::ready()), .menuOpen = true}),
        indicatorState("indicator-chips-rewriting",
            {.state = chips(ChipPhase::rewriting(ResultChip::transform("prompt_engineer")))}),
        indicatorState("indicator-chips-switched", {.state = chips(ChipPhase::switched())}),
        indicatorState("indicator-snippet", {.state = IndicatorState::snippet("my address")}),
        indicatorState("indicator-learned", {.state = IndicatorState::learned("Zorvey", "Zorvi")}),
        indicatorState("indicator-notice-update", {.state = IndicatorState::notice(NoticeKind::updateRequired)}),
        indicatorState("indicator-notice-recover", {.state = IndicatorState::notice(NoticeKind::recoverCancelled)}),
        indicatorState("indicator-notice-still-writing", {.state = IndicatorState::notice(NoticeKind::stillWriting)}),
        indicatorState("indicator-notice-new-version", {.state = IndicatorState::notice(NoticeKind::newVersionCopied)}),
        indicatorState("indicator-notice-long", {.state = IndicatorState::notice(sampleServerNotice())}),
        indicatorState("indicator-notice-microphone", {.state = IndicatorState::notice(NoticeKind::micError)}),
        indicatorState("indicator-milestone-words",
            {.state = IndicatorState::notice(Notice::milestone({MilestoneKind::words, 10000}))}),
        indicatorState("indicator-milestone-streak",
            {.state = IndicatorState::notice(Notice::milestone({MilestoneKind::streak, 7}))}),
        indicatorState("indicator-milestone-top-user",
            {.state = IndicatorState::notice(Notice::milestone({MilestoneKind::topUser, 202609}, 48210))}),
        indicatorState("indicator-voice-profile", {.state = IndicatorState::notice(NoticeKind::voiceProfileUpdated)}),
    };
}

} // namespace zorvi::app

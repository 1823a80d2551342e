/*
 * Builds the indicator's states, each as a function that makes a fresh model, brings it into one
 * situation and returns a cell with the view on it. indicatorState does the shared part: clock,
 * language and start of listening are set before the state's own setup runs, and the view is made
 * after it. Small helpers set up common situations, and the states combine them. Where a state
 * follows listeningAt with another setState, the order counts, because the last state set is the
 * one shown.
 */
#include "Snapshot/IndicatorStates.h"

#include "IndicatorPanel/Look/CharacterFrames.h"
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"
#include "Interface/L10n.h"
#include "Milestones/Milestone.h"
#include "Models/IndicatorModelObject.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleWindowRows.h"
#include "ShortcutDisplay/ShortcutLabel.h"
#include "Shortcuts/ShortcutSet.h"
#include "Snapshot/IndicatorCell.h"
#include "Snapshot/Samples/SampleFrames.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"

#include <functional>

namespace zorvi::app {

namespace {

using IndicatorSetup = std::function<void(IndicatorModel& model)>;

// Seconds the dictation of the images has run: the same on every run.
constexpr double listeningFor = 7;

// The model, the view and the start of listening all take their time from here. If one of them
// read the real clock, the elapsed time would change from run to run.
TimePoint indicatorNow()
{
    return Samples::sampleNow();
}

// The returned function keeps the setup and runs it on each call with a new model, view and cell,
// so no state can leave traces in another's model.
SnapshotState indicatorState(std::string name, IndicatorSetup setup)
{
    return {std::move(name), QSize(0, 0), [setup = std::move(setup)](SettingsStoreObject&, Lang lang) -> QWidget* {
                auto* object = new IndicatorModelObject(CharacterFrames::shared(), [] { return indicatorNow(); });
                IndicatorModel& model = object->model();
                // Goes before the setup, because setups read model.lang() for their labels and
                // transforms.
                model.setLang(lang);
                // Puts the start seven seconds before the sample time. The cast brings the seconds
                // to the clock's own unit, so that the difference is a TimePoint again.
                model.setListeningSince(
                    indicatorNow() - std::chrono::duration_cast<TimePoint::duration>(Seconds(listeningFor)));
                // Runs before the view exists, so the view is built on a model that is already in
                // its final state.
                setup(model);
                auto* view = new CharacterIndicatorView(*object, [] { return indicatorNow(); });
                // The model goes after the view that reads it.
                object->setParent(view);
                // The cell's layout makes the cell the parent of the view, so deleting the cell
                // deletes the view and, through it, the model object.
                return new IndicatorCell(view);
            }};
}

// Sets the state and the matching character frame together. A caller that wants the frame with
// another state must set that state afterwards, or this call would put plain listening back.
void listeningAt(IndicatorModel& model, float level)
{
    model.setState(IndicatorState::listening());
    model.setFrame(sampleCharacterFrame(IndicatorState::listening(), level, 1.0));
}

// Changes the frame only, at a sound level of 0. States that also need the state itself set it on
// their own; "icon-oops" relies on it being left alone.
void frameOf(IndicatorModel& model, const IndicatorState& state, double seconds)
{
    model.setFrame(sampleCharacterFrame(state, 0, seconds));
}

// Gives the model both a source to ask and the list that source returns now. The source holds the
// language by value, so it does not refer back to the model, but a later setLang would not reach
// it.
void sampleTransforms(IndicatorModel& model)
{
    model.transformsSource = [lang = model.lang()] { return Samples::sampleTransformOptions(lang); };
    model.setTransforms(model.transformsSource());
}

// The chips as they wait for a choice, their countdown full, the menu closed or open.
void chips(IndicatorModel& model, ResultChip applied, bool menuOpen = false)
{
    sampleTransforms(model);
    model.setState(IndicatorState::resultChips(std::move(applied), ChipPhase::ready()));
    model.startChips();
    // A toggle and not a setter: it counts on the menu of a fresh model being closed.
    if (menuOpen)
        model.toggleStyleMenu();
}

// Callers may pass a bare NoticeKind, which converts to a Notice. No frame is set here.
void notice(IndicatorModel& model, Notice value)
{
    model.setState(IndicatorState::notice(std::move(value)));
}

// The locked state must follow listeningAt, which sets plain listening along with the frame at
// level 0.5.
void handsFreeControls(IndicatorModel& model)
{
    listeningAt(model, 0.5F);
    model.setState(IndicatorState::listeningLocked());
    model.setHovering(true);
}

// last30 is passed on empty unless given; of the milestones below only "icon-milestone-topuser"
// gives it, as 21400.
SnapshotState milestoneState(
    std::string name, MilestoneKind kind, std::int64_t value, std::optional<std::int64_t> last30 = std::nullopt)
{
    return indicatorState(std::move(name), [kind, value, last30](IndicatorModel& model) {
        notice(model, Notice::milestone({kind, value}, last30));
    });
}

// Each setup starts from a fresh model, so it has to make every call its image needs; nothing
// carries over from the row above.
std::vector<SnapshotState> namedStates()
{
    return {
        indicatorState("icon-rest", [](IndicatorModel& model) { model.refreshRestHint(); }),
        indicatorState("icon-rest-hover",
            [](IndicatorModel& model) {
                // Repeats the call of "icon-rest", so that the two images differ only in the
                // pointer being over the icon.
                model.refreshRestHint();
                model.setOverIcon(true);
            }),
        indicatorState("icon-listening-0", [](IndicatorModel& model) { listeningAt(model, 0); }),
        indicatorState("icon-listening-10", [](IndicatorModel& model) { listeningAt(model, 0.1F); }),
        indicatorState("icon-listening-50", [](IndicatorModel& model) { listeningAt(model, 0.5F); }),
        indicatorState("icon-listening-90", [](IndicatorModel& model) { listeningAt(model, 0.9F); }),
        indicatorState("icon-listening-controls",
            [](IndicatorModel& model) {
                listeningAt(model, 0.5F);
                // The one call that "icon-listening-controls-notone" leaves out; the level and the
                // hovering are the same in both.
                model.setToneText(L10n::toneLabel(Tone::casual, StyleCategory::work, model.lang()));
                model.setHovering(true);
            }),
        indicatorState("icon-listening-controls-notone",
            [](IndicatorModel& model) {
                listeningAt(model, 0.5F);
                model.setHovering(true);
            }),
        indicatorState("icon-handsfree-controls", handsFreeControls),
        indicatorState("icon-wand",
            [](IndicatorModel& model) {
                handsFreeControls(model);
                sampleTransforms(model);
                // The transforms and the id of the one applied by itself are both in place before
                // the wand is toggled, so it has them when it opens.
                model.autoApplySource = [] { return std::optional<std::string>("polish"); };
                model.toggleWand();
            }),
        indicatorState("icon-wave-left",
            [](IndicatorModel& model) {
                // Same level as "icon-listening-90", so the side of the wave is the only
                // difference between the two.
                listeningAt(model, 0.9F);
                model.setWaveRight(false);
            }),
        indicatorState("icon-1900",
            [](IndicatorModel& model) {
                listeningAt(model, 0.5F);
                // Replaces the plain listening state that listeningAt has just set, while the
                // level of 0.5 came with the frame.
                model.setState(IndicatorState::listeningLockedWarning());
            }),
        indicatorState("icon-writing",
            [](IndicatorModel& model) {
                model.setState(IndicatorState::processing());
                // The frame is asked for with the same state the model has, so the character and
                // the rest of the indicator agree. The third value picks the moment in it.
                frameOf(model, IndicatorState::processing(), 1.2);
            }),
        indicatorState("icon-done",
            [](IndicatorModel& model) {
                model.setState(IndicatorState::done(false));
                // done(false) is given twice, to the model and to the frame; change both together.
                frameOf(model, IndicatorState::done(false), 1.55);
            }),
        // The state stays hidden while the character plays the oops of a notice.
        indicatorState("icon-oops",
            [](IndicatorModel& model) { frameOf(model, IndicatorState::notice(NoticeKind::noInternet), 1.4); }),
        indicatorState("icon-notice-tap",
            [](IndicatorModel& model) {
                // The notice names the talk key, so its label is made from the default shortcuts,
                // not from any the user has set, and in the language of the image.
                notice(model, Notice::dontTap(ShortcutLabel::talk(ShortcutSet::defaults(), model.lang())));
            }),
        indicatorState(
            "icon-notice-recover", [](IndicatorModel& model) { notice(model, NoticeKind::recoverCancelled); }),
        indicatorState("icon-notice-micoff", [](IndicatorModel& model) { notice(model, NoticeKind::micDisconnected); }),
        indicatorState("icon-notice-no-sound-server",
            [](IndicatorModel& model) { notice(model, NoticeKind::soundServerUnreachable); }),
        indicatorState(
            "icon-notice-keyring-locked", [](IndicatorModel& model) { notice(model, NoticeKind::keyringLocked); }),
        indicatorState(
            "icon-notice-copied", [](IndicatorModel& model) { notice(model, NoticeKind::newVersionCopied); }),
        indicatorState("icon-notice-hidden", [](IndicatorModel& model) { notice(model, NoticeKind::hiddenForAnHour); }),
        indicatorState(
            "icon-notice-export-ready", [](IndicatorModel& model) { notice(model, NoticeKind::exportReady); }),
        indicatorState("icon-notice-menu-open", [](IndicatorModel& model) { notice(model, NoticeKind::menuOpen); }),
        milestoneState("icon-milestone-words-1k", MilestoneKind::words, 1000),
        milestoneState("icon-milestone-words-10k", MilestoneKind::words, 10000),
        milestoneState("icon-milestone-words-100k", MilestoneKind::words, 100000),
        milestoneState("icon-milestone-streak-7", MilestoneKind::streak, 7),
        milestoneState("icon-milestone-streak-30", MilestoneKind::streak, 30),
        milestoneState("icon-milestone-streak-100", MilestoneKind::streak, 100),
        milestoneState("icon-milestone-topuser", MilestoneKind::topUser, 202610, 21400),
        indicatorState(
            "icon-milestone-voice", [](IndicatorModel& model) { notice(model, NoticeKind::voiceProfileUpdated); }),
        indicatorState("icon-chips", [](IndicatorModel& model) { chips(model, ResultChip::asSpoken()); }),
        indicatorState(
            "icon-chips-polish", [](IndicatorModel& model) { chips(model, ResultChip::transform("polish")); }),
        indicatorState("icon-chips-menu", [](IndicatorModel& model) { chips(model, ResultChip::asSpoken(), true); }),
        indicatorState("icon-chips-menu-polish",
            [](IndicatorModel& model) { chips(model, ResultChip::transform("polish"), true); }),
        indicatorState("icon-chips-rewriting",
            [](IndicatorModel& model) {
                sampleTransforms(model);
                // Held in a local because the model and the frame need the same state: the text as
                // spoken is still the applied chip while "fusha" is being written.
                const IndicatorState state = IndicatorState::resultChips(
                    ResultChip::asSpoken(), ChipPhase::rewriting(ResultChip::transform("fusha")));
                model.setState(state);
                frameOf(model, state, 1.2);
            }),
        indicatorState("icon-chips-switched",
            [](IndicatorModel& model) {
                sampleTransforms(model);
                // The step after rewriting: "fusha" is now the applied chip. Unlike chips(), this
                // does not call startChips.
                model.setState(IndicatorState::resultChips(ResultChip::transform("fusha"), ChipPhase::switched()));
            }),
        indicatorState("icon-creator",
            [](IndicatorModel& model) {
                listeningAt(model, 0.5F);
                // Creator mode is a flag beside the state, so the model stays in listening; the
                // command below is a state of its own and replaces it.
                model.setCreatorMode(true);
            }),
        indicatorState("icon-command",
            [](IndicatorModel& model) {
                listeningAt(model, 0.5F);
                model.setState(IndicatorState::command());
            }),
        indicatorState(
            "icon-learned", [](IndicatorModel& model) { model.setState(IndicatorState::learned("الروئس", "ROAS")); }),
    };
}

// States the developers review besides the named ones.
std::vector<SnapshotState> galleryStates()
{
    return {
        indicatorState(
            "gallery-icon-preview", [](IndicatorModel& model) { model.setState(IndicatorState::preview()); }),
        indicatorState("gallery-icon-warning",
            [](IndicatorModel& model) {
                listeningAt(model, 0.2F);
                // Set after listeningAt so that the warning is the state shown; the frame remains
                // one of listening at level 0.2.
                model.setState(IndicatorState::warning(NoticeKind::micMuted));
                model.setHovering(true);
            }),
        indicatorState("gallery-icon-snippet",
            [](IndicatorModel& model) { model.setState(IndicatorState::snippet("my address")); }),
        indicatorState("gallery-icon-wand-off",
            [](IndicatorModel& model) {
                listeningAt(model, 0.3F);
                model.setHovering(true);
                sampleTransforms(model);
                // Differs from "icon-wand" in this id, "unknown" in place of "polish", and in
                // keeping plain listening instead of the locked state.
                model.autoApplySource = [] { return std::optional<std::string>("unknown"); };
                model.toggleWand();
            }),
        indicatorState("gallery-icon-notice-long",
            [](IndicatorModel& model) {
                // A server notice carries its own text, here two sentences long to show how the
                // view copes with length. The text is a literal, so it stays English in either
                // language.
                notice(model,
                    Notice::server("The speech service is taking longer than usual to answer. Your recording is "
                                   "safe and will be written as soon as it is back."));
            }),
        indicatorState("gallery-icon-notice-still-writing",
            [](IndicatorModel& model) { notice(model, NoticeKind::stillWriting); }),
        indicatorState(
            "gallery-icon-notice-update", [](IndicatorModel& model) { notice(model, NoticeKind::updateRequired); }),
        indicatorState(
            "gallery-icon-notice-microphone", [](IndicatorModel& model) { notice(model, NoticeKind::micError); }),
        // A press after GNOME ended the typing asks again; its window may come up behind ours.
        indicatorState("gallery-icon-notice-gnome-typing-stopped",
            [](IndicatorModel& model) { notice(model, NoticeKind::gnomeTypingStopped); }),
        // A paste never fetched, where the terminal's keys would paste the user's own newer selection.
        indicatorState("gallery-icon-notice-copied-paste-last",
            [](IndicatorModel& model) { notice(model, NoticeKind::copiedPasteLast); }),
    };
}

} // namespace

// Puts the named states first and the gallery ones after them, each group in the order it is
// listed.
std::vector<SnapshotState> IndicatorStates::states()
{
    std::vector<SnapshotState> all = namedStates();
    // The loop keeps the returned vector alive until it ends, so its states can be moved out
    // instead of copying their names and functions.
    for (SnapshotState& state : galleryStates())
        all.push_back(std::move(state));
    return all;
}

} // namespace zorvi::app

/*
 * Plays key and mouse events into a chord recorder and checks which chords or cancellations come
 * out. The recorder keeps state between events: modifiers gather while held, a press of another
 * key or an extra mouse button completes the chord, and modifiers alone complete one only when the
 * last is let go. The order of the inputs is therefore part of each case.
 */
#include "../Shortcuts/Chords.h"
#include "ShortcutDisplay/ChordRecorder.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using namespace testing_chords;
using Outcome = std::optional<ChordRecorder::Outcome>;

TapInput press(int code)
{
    return {TapInput::Kind::key, code, KeyChange::press};
}
TapInput release(int code)
{
    return {TapInput::Kind::key, code, KeyChange::release};
}

// Feeds the inputs in order and returns every outcome, in order.
std::vector<ChordRecorder::Outcome> record(ChordRecorder& recorder, const std::vector<TapInput>& inputs)
{
    // Inputs that finish nothing are skipped, so an empty list means the recording is still open.
    std::vector<ChordRecorder::Outcome> outcomes;
    for (const TapInput& input : inputs) {
        if (Outcome outcome = recorder.feed(input))
            outcomes.push_back(*outcome);
    }
    return outcomes;
}

TEST(ChordRecorderTests, turnsTapInputIntoChords)
{
    using O = ChordRecorder::Outcome;
    const ChordRecorder::Cancelled cancelled;
    struct Case {
        std::string name;
        std::vector<TapInput> inputs;
        std::vector<O> outcomes;
    };
    // In the modifiers-only case Ctrl is released before Alt, yet the chord holds both, so it is
    // built from what was pressed and not from what is still down at the end. In the last case
    // Ctrl was already used with A; its later release must not yield a second chord.
    const std::vector<Case> cases {
        {"a key with the modifiers held", {press(KeyCode::leftCtrl), press(KeyCode::rightShift), press(keyK)},
            {chord({M::leftControl, M::rightShift}, keyK)}},
        {"a plain key", {press(keyA)}, {chord({}, keyA)}},
        {"a plain Escape cancels", {press(KeyCode::escape)}, {cancelled}},
        {"Escape with a modifier is a chord", {press(KeyCode::leftAlt), press(KeyCode::escape)},
            {chord({M::leftAlt}, KeyCode::escape)}},
        {"modifiers alone once the last is released",
            {press(KeyCode::leftCtrl), press(KeyCode::leftAlt), release(KeyCode::leftCtrl), release(KeyCode::leftAlt)},
            {chord({M::leftControl, M::leftAlt})}},
        {"one right-hand modifier alone", {press(KeyCode::rightAlt), release(KeyCode::rightAlt)},
            {chord({M::rightAlt})}},
        {"repeats and releases of keys finish nothing",
            {press(KeyCode::leftCtrl), {TapInput::Kind::key, KeyCode::leftCtrl, KeyChange::repeat}, release(keyZ)}, {}},
        {"an extra mouse button with a modifier",
            {press(KeyCode::leftMeta), {TapInput::Kind::button, 3, KeyChange::press}},
            {chord({M::leftSuper}, std::nullopt, 3)}},
        {"primary and secondary clicks are the panel's",
            {{TapInput::Kind::button, 0, KeyChange::press}, {TapInput::Kind::button, 1, KeyChange::press}}, {}},
        {"after a chord, modifiers still held do not count alone",
            {press(KeyCode::leftCtrl), press(keyA), release(keyA), release(KeyCode::leftCtrl)},
            {chord({M::leftControl}, keyA)}},
    };
    for (const Case& c : cases) {
        // Some cases end with a modifier still down, so a shared recorder would carry it into the
        // next case.
        ChordRecorder recorder;
        EXPECT_EQ(record(recorder, c.inputs), c.outcomes) << c.name;
    }
}

TEST(ChordRecorderTests, resetForgetsModifiersHeldBeforeTheRecording)
{
    ChordRecorder recorder;
    recorder.feed(press(KeyCode::leftShift));
    recorder.reset();
    // The late release of Shift finds nothing to finish, and A comes out without modifiers.
    EXPECT_EQ(record(recorder, {release(KeyCode::leftShift), press(keyA)}),
        (std::vector<ChordRecorder::Outcome> {chord({}, keyA)}));
}

} // namespace
} // namespace zorvi::test

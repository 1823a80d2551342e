/*
 * Checks which action a key press in the View Changes window leads to, and whether the press is
 * consumed, without opening a window. A table pairs key presses with the decision expected in the
 * working, ready and failed states, and the first test runs each pair through decide. The second
 * test passes real Qt key events to decide, so the step from event to key, modifiers and native
 * code is covered too.
 */
#include "ViewChangesWindow/ViewChangesKeys.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using app::ViewChangesKeys::decide;
using app::ViewChangesKeys::Decision;
using app::ViewChangesKeys::Press;

const ViewChangesAction keyAccept {ViewChangesAction::Accept {}};
const ViewChangesAction keyClose {ViewChangesAction::Close {}};
const ViewChangesAction keyCopy {ViewChangesAction::Copy {}};

struct KeyCase {
    const char* name;
    Press press;
    // In the working, ready and failed states.
    std::array<Decision, 3> decisions;
};

TEST(ViewChangesKeys, EveryKeyInEveryState)
{
    const ViewChanges result("a b", "a c", {ViewChanges::Origin::Transform {"polish"}}, {});
    // The order must match KeyCase::decisions, because the loop below uses one index for both
    // arrays.
    const std::array<ViewChangesState, 3> states {
        ViewChangesState {ViewChangesState::Working {{ViewChanges::Origin::Command {"x"}}}},
        ViewChangesState {ViewChangesState::Ready {result}},
        ViewChangesState {ViewChangesState::Failed {"x"}},
    };
    // A default Decision stands for a key the window leaves alone.
    const Decision none {};
    const Decision accepts {.action = keyAccept, .consumed = true};
    const Decision closes {.action = keyClose, .consumed = true};
    const Decision copies {.action = keyCopy, .consumed = true};
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Return accepts while working or ready but closes after a failure, and Ctrl turns it into no
    // action. Native code 54 copies only together with Ctrl: the plain C row has the same code and
    // expects nothing.
    const std::vector<KeyCase> cases {
        {"Return", {.key = Qt::Key_Return}, {accepts, accepts, closes}},
        {"keypad Enter", {.key = Qt::Key_Enter, .modifiers = Qt::KeypadModifier}, {accepts, accepts, closes}},
        {"Ctrl+Return", {.key = Qt::Key_Return, .modifiers = ctrl}, {none, none, none}},
        {"Ctrl+keypad Enter", {.key = Qt::Key_Enter, .modifiers = ctrl | Qt::KeypadModifier}, {none, none, none}},
        {"Escape", {.key = Qt::Key_Escape}, {closes, closes, closes}},
        {"Shift+Ctrl+Escape", {.key = Qt::Key_Escape, .modifiers = ctrl | Qt::ShiftModifier}, {closes, closes, closes}},
        {"Ctrl+C", {.key = Qt::Key_C, .modifiers = ctrl}, {copies, copies, copies}},
        // An Arabic layout gives another letter on the C key: its place still counts.
        {"Ctrl+C by place", {.key = 0x0624, .modifiers = ctrl, .nativeKeyCode = 54}, {copies, copies, copies}},
        {"Ctrl+W", {.key = Qt::Key_W, .modifiers = ctrl}, {closes, closes, closes}},
        {"Ctrl+W by place", {.key = 0x062B, .modifiers = ctrl, .nativeKeyCode = 25}, {closes, closes, closes}},
        {"Ctrl+.", {.key = Qt::Key_Period, .modifiers = ctrl}, {closes, closes, closes}},
        {"C", {.key = Qt::Key_C, .nativeKeyCode = 54}, {none, none, none}},
        {"W", {.key = Qt::Key_W}, {none, none, none}},
        {"Ctrl+V", {.key = Qt::Key_V, .modifiers = ctrl}, {none, none, none}},
        {"Space", {.key = Qt::Key_Space}, {none, none, none}},
    };
    // For example, Return at index 2 meets the failed state and must give closes. The message
    // names the key and index, since all cases share this one check.
    for (const KeyCase& key : cases)
        for (std::size_t index = 0; index < states.size(); ++index)
            EXPECT_EQ(decide(key.press, states[index]), key.decisions[index]) << key.name << " in state " << index;
}

TEST(ViewChangesKeys, ReadsTheKeyEventAsTheDesktopDeliversIt)
{
    const ViewChangesState working {ViewChangesState::Working {{ViewChanges::Origin::Command {"x"}}}};
    // The fourth argument is the native scan code. Key 0x0624 is not Qt::Key_C, so copy can only
    // come from the 54.
    const QKeyEvent byPlace(QEvent::KeyPress, 0x0624, Qt::ControlModifier, 54, 0, 0);
    EXPECT_EQ(decide(byPlace, working), (Decision {.action = keyCopy, .consumed = true}));
    const QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(decide(plain, working), Decision {});
}

} // namespace
} // namespace zorvi::test

/*
 * Checks how raw key events become changes of the held modifiers, and how the program knows its
 * own events. modifierChanges compares the event's flags with the held set: modifiers whose bit is
 * gone are released first, then the event's own key is handled. Those releases follow the same
 * rule as staleModifiers, which is tested alone as well.
 */
#include "Chords.h"
#include "Shortcuts/KeyEvents.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using Changes = std::vector<ModifierChange>;
using Direction = ModifierChange::Direction;

// Joins the device bits into one flags value. A modifier that has no such bit adds nothing.
std::uint64_t bits(std::initializer_list<Modifier> modifiers)
{
    std::uint64_t flags = 0;
    for (Modifier modifier : modifiers)
        flags |= KeyEvents::deviceBit(modifier).value_or(0);
    return flags;
}

TEST(KeyEvents, AModifierEventMovesTheHeldStateTowardsTheFlags)
{
    struct Case {
        const char* what;
        int keyCode;
        std::uint64_t flags;
        std::set<Modifier> held;
        Changes expected;
    };
    // Order counts in each expected list. Right Alt arriving while left Control is wrongly held
    // gives left Control up, then right Alt down. Caps Lock gives down and up in one go, even when
    // it is already in the held set.
    const std::vector<Case> cases {
        {"not a modifier key", keyA, 0, {M::leftControl}, {}},
        {"stale left Ctrl goes first", KeyCode::rightAlt, bits({M::rightAlt}), {M::leftControl},
            {{M::leftControl, Direction::up}, {M::rightAlt, Direction::down}}},
        {"already held", KeyCode::leftShift, bits({M::leftShift}), {M::leftShift}, {}},
        {"released", KeyCode::leftShift, 0, {M::leftShift}, {{M::leftShift, Direction::up}}},
        {"caps lock is a whole press", KeyCode::capsLock, bits({M::rightShift}), {M::capsLock, M::rightShift},
            {{M::capsLock, Direction::down}, {M::capsLock, Direction::up}}},
        {"caps lock never stale", KeyCode::rightShift, bits({M::rightShift}), {M::capsLock},
            {{M::rightShift, Direction::down}}},
        {"its own key is not reported stale", KeyCode::rightCtrl, 0, {M::rightControl, M::fn},
            {{M::fn, Direction::up}, {M::rightControl, Direction::up}}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(KeyEvents::modifierChanges(test.keyCode, test.flags, test.held), test.expected) << test.what;
}

TEST(KeyEvents, StaleModifiersInDeclarationOrder)
{
    // The flags still carry right Super, and Caps Lock is left out although its bit is missing, so
    // three of the five are stale.
    const std::set<Modifier> held {M::rightShift, M::leftControl, M::capsLock, M::fn, M::rightSuper};
    EXPECT_EQ(
        KeyEvents::staleModifiers(bits({M::rightSuper}), held), (std::vector {M::leftControl, M::rightShift, M::fn}));
    EXPECT_TRUE(KeyEvents::staleModifiers(0, {}).empty());
}

TEST(KeyEvents, OwnEventsByMarkerOrProcess)
{
    EXPECT_EQ(KeyEvents::syntheticMarker, 1145652052);
    EXPECT_TRUE(KeyEvents::isOwnEvent(KeyEvents::syntheticMarker, 0, 0));
    EXPECT_TRUE(KeyEvents::isOwnEvent(KeyEvents::syntheticMarker, 7, 9));
    EXPECT_TRUE(KeyEvents::isOwnEvent(0, 9, 9));
    // Equal process numbers mark an event as ours, except when both are zero.
    EXPECT_FALSE(KeyEvents::isOwnEvent(0, 0, 0)) << "process 0 is nobody";
    EXPECT_FALSE(KeyEvents::isOwnEvent(1, 7, 9));
}

} // namespace
} // namespace zorvi

/*
 * Tests a short memory of the text typed last, whose end stands in for the text before the cursor
 * when the next dictation is spaced. It answers only for the same window, for a field that does
 * not contradict the stored one, and for up to 45 seconds. Key presses, a copy that takes the
 * clipboard, an explicit forget and typing into an unknown window can each end it. Times are
 * passed in from one fixed instant, so the tests never wait.
 */
#include "Output/InsertSpacing.h"
#include "Output/LastTyped.h"
#include "Shortcuts/KeyCode.h"
#include "Shortcuts/KeyEvents.h"

#include <gtest/gtest.h>

#include <cctype>

namespace zorvi {
namespace {

const TimePoint start = fromUnixSeconds(1'800'000'000);

struct RecallCase {
    const char* name;
    LastTyped::Place typedAt;
    LastTyped::Place askedAt;
    double secondsLater;
    std::optional<std::string> expected;
};

class LastTypedRecall : public testing::TestWithParam<RecallCase> { };

TEST_P(LastTypedRecall, StandsForTheTextBeforeTheCursorOnlyInTheSamePlaceMomentsLater)
{
    const RecallCase& c = GetParam();
    LastTyped last;
    // Only the end of this sentence comes back, "ms.", which is enough to decide on a space.
    last.typed(c.typedAt, "Recording of 3143 ms.", start);
    EXPECT_EQ(last.before(c.askedAt, start + std::chrono::duration_cast<TimePoint::duration>(Seconds(c.secondsLater))),
        c.expected)
        << c.name;
}

// An empty field id means unknown and does not contradict one learnt later, but two different ids
// do. An empty window id matches nothing. The limit is inclusive: 45 seconds still answers and 46
// does not. A negative age, from a clock set back, is refused instead of passing as recent.
INSTANTIATE_TEST_SUITE_P(Cases, LastTypedRecall,
    testing::Values(RecallCase {"same window, no field known", {"0x7", ""}, {"0x7", ""}, 2, "ms."},
        RecallCase {"same window and field", {"0x7", "a"}, {"0x7", "a"}, 2, "ms."},
        RecallCase {"field known only now", {"0x7", ""}, {"0x7", "a"}, 2, "ms."},
        RecallCase {"another field of the window", {"0x7", "a"}, {"0x7", "b"}, 2, std::nullopt},
        RecallCase {"another window", {"0x7", ""}, {"0x8", ""}, 2, std::nullopt},
        RecallCase {"no window now", {"0x7", ""}, {"", ""}, 2, std::nullopt},
        RecallCase {"at the end of the moment", {"0x7", ""}, {"0x7", ""}, 45, "ms."},
        RecallCase {"after the moment", {"0x7", ""}, {"0x7", ""}, 46, std::nullopt},
        RecallCase {"clock set back", {"0x7", ""}, {"0x7", ""}, -5, std::nullopt}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the rest is
        // replaced. Names must still differ afterwards, because duplicates are rejected.
        std::string name = info.param.name;
        for (char& character : name)
            if (!std::isalnum(static_cast<unsigned char>(character)))
                character = '_';
        return name;
    });

TEST(LastTyped, SpacesTheNextDictationAfterOurOwnAndForgetsTextThatMayNotHaveLanded)
{
    LastTyped last;
    const LastTyped::Place window {"0x2a00003", ""};
    last.typed(window, "Recording of 3143 ms.", start);
    EXPECT_EQ(InsertSpacing::joined("Recording of 3176 ms.", last.before(window, start + std::chrono::seconds(3))),
        " Recording of 3176 ms.");

    // Text ending in a space or a line break needs none in front of the next.
    last.typed(window, "Dear Ana,\n", start);
    EXPECT_EQ(InsertSpacing::joined("thanks", last.before(window, start)), "thanks");

    last.forget();
    EXPECT_EQ(last.before(window, start), std::nullopt);
    last.typed(window, "text", start);
    // Typing where no window is known also drops the older text, so the first window gets no
    // answer although it was not touched since.
    last.typed({"", ""}, "elsewhere", start);
    EXPECT_EQ(last.before(window, start), std::nullopt);
}

// Combines the held modifiers into the flags that keyPressed() takes. A modifier without a device
// bit adds nothing.
std::uint64_t flagsOf(std::initializer_list<Modifier> held)
{
    std::uint64_t flags = 0;
    for (const Modifier modifier : held)
        flags |= KeyEvents::deviceBit(modifier).value_or(0);
    return flags;
}

struct KeyCase {
    const char* name;
    int keyCode;
    // This list refers to an array that lives as long as the table in the test, so a KeyCase must
    // not be copied to outlive it.
    std::initializer_list<Modifier> held;
    bool terminal;
    bool kept;
};

// Only keys that neither type nor move the caret keep our text before it:
// a copy between two dictations must not glue the second to the first.
TEST(LastTyped, AKeyOfTheUsersForgetsOurTextUnlessItNeitherTypesNorMovesTheCaret)
{
    using M = Modifier;
    // Evdev codes the application names nowhere else.
    constexpr int keyA = 30;
    constexpr int keyHome = 102;
    constexpr int keyLeft = 105;
    const KeyCase cases[] = {
        {"Ctrl+C", KeyCode::c, {M::leftControl}, false, true},
        {"right Ctrl+C", KeyCode::c, {M::rightControl}, false, true},
        {"Ctrl+Insert", KeyCode::insert, {M::leftControl}, false, true},
        {"Ctrl+Insert in a terminal", KeyCode::insert, {M::rightControl}, true, true},
        {"Ctrl+Shift+C in a terminal", KeyCode::c, {M::leftControl, M::leftShift}, true, true},
        {"a modifier alone", KeyCode::leftShift, {M::leftShift}, false, true},
        {"Super alone", KeyCode::leftMeta, {M::leftSuper}, false, true},
        {"Ctrl+C in a terminal interrupts the line", KeyCode::c, {M::leftControl}, true, false},
        {"Ctrl+Shift+C outside a terminal", KeyCode::c, {M::leftControl, M::leftShift}, false, false},
        {"Ctrl+Alt+C", KeyCode::c, {M::leftControl, M::leftAlt}, false, false},
        {"Shift+Insert pastes", KeyCode::insert, {M::leftShift}, false, false},
        {"Ctrl+V pastes", KeyCode::v, {M::leftControl}, false, false},
        {"Ctrl+A selects all", keyA, {M::leftControl}, false, false},
        {"C types", KeyCode::c, {}, false, false},
        {"Backspace", KeyCode::backspace, {}, false, false},
        {"Return", KeyCode::enter, {}, false, false},
        {"Left", keyLeft, {}, false, false},
        {"Ctrl+Home", keyHome, {M::leftControl}, false, false},
    };
    for (const KeyCase& c : cases) {
        LastTyped last;
        // The terminal flag of the place decides which shortcut is a harmless copy. Ctrl+C keeps
        // the text elsewhere but drops it in a terminal, and Ctrl+Shift+C does the reverse.
        // Ctrl+Insert keeps it in both.
        const LastTyped::Place place {"0x7", "", c.terminal};
        last.typed(place, "Recording of 3143 ms.", start);
        last.keyPressed(c.keyCode, flagsOf(c.held));
        EXPECT_EQ(last.before(place, start), c.kept ? std::optional<std::string>("ms.") : std::nullopt) << c.name;
    }
}

// A copy that took the clipboard copied something: a selection, or the whole
// line, as KDE's editor does with nothing selected, moving the caret to the
// line's start. Key and clipboard notice come on different connections, in
// either order.
TEST(LastTyped, ACopyThatTookTheClipboardForgetsOurTextOutsideATerminal)
{
    using M = Modifier;
    struct Case {
        const char* name;
        bool terminal;
        bool copy;
        bool taken;
        // Matters only when the clipboard was taken; it puts the notice before the copy key
        // instead of after it.
        bool noticeFirst;
        bool kept;
    };
    const Case cases[] = {
        {"copy, then the clipboard taken", false, true, true, false, false},
        {"the clipboard's notice before the copy key", false, true, true, true, false},
        {"copy that took nothing", false, true, false, false, true},
        {"clipboard taken with no copy of the user's", false, false, true, false, true},
        {"terminal: its selection leaves the cursor", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        LastTyped last;
        const LastTyped::Place place {"0x7", "", c.terminal};
        last.typed(place, "Recording of 3143 ms.", start);
        // A notice that arrives first must be remembered, because no copy key has yet been seen to
        // pair it with.
        if (c.taken && c.noticeFirst)
            last.clipboardTaken();
        if (c.copy)
            c.terminal ? last.keyPressed(KeyCode::c, flagsOf({M::leftControl, M::leftShift}))
                       : last.keyPressed(KeyCode::c, flagsOf({M::leftControl}));
        // A lone Ctrl press comes between the copy and a later notice and must not break the link
        // between them. Nor is it a copy itself: with no copy key pressed, the notice leaves the
        // text in place.
        last.keyPressed(KeyCode::leftCtrl, flagsOf({M::leftControl}));
        if (c.taken && !c.noticeFirst)
            last.clipboardTaken();
        EXPECT_EQ(last.before(place, start), c.kept ? std::optional<std::string>("ms.") : std::nullopt) << c.name;
    }
    // What was taken before our text says nothing about it.
    LastTyped last;
    const LastTyped::Place place {"0x7", ""};
    last.typed(place, "Recording of 3143 ms.", start);
    last.clipboardTaken();
    // Typing again discards the notice just received. Were it still pending, the Ctrl+Insert below
    // would pair with it, as in the case where the notice comes first, and the text would be
    // forgotten.
    last.typed(place, "Recording of 3150 ms.", start);
    last.keyPressed(KeyCode::insert, flagsOf({M::rightControl}));
    EXPECT_EQ(last.before(place, start), "ms.");
}

} // namespace
} // namespace zorvi

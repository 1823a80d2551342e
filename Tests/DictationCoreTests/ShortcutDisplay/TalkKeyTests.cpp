/*
 * Checks how TalkKey finds the key to name to the user and how it puts it into words. TalkKey::of
 * takes the chords of the set when no desktop keys are given, and otherwise the desktop's text for
 * the action. The result is then read as a spoken name, as caps and as the name of a side, and
 * ShortcutList::holdHint builds its sentence from it.
 */
#include "../Shortcuts/Chords.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/ShortcutSet.h"
#include "TestSupport/BidiMarks.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace testing_chords;
using A = ShortcutAction;
using M = Modifier;
using Caps = std::vector<std::string>;

using fixtures::fsi;
using fixtures::lri;
using fixtures::pdi;

// Hands-free is named as well, so a lookup that took the wrong entry would show up as Meta+H.
DesktopKeys desktopTalk(std::string described)
{
    return {{{A::pushToTalk, std::move(described)}, {A::handsFree, "Meta+H"}}};
}

// Where the desktop's shortcut service matches the talk key, the user holds
// the key the desktop says it holds, whatever chords their set has; a desktop
// that told none gets a wording that says where the key is set.
TEST(TalkKey, NamesWhatTheRunningSourceMatches)
{
    ShortcutSet fnFirst = ShortcutSet::defaults();
    fnFirst.bindings[A::pushToTalk] = {chord({M::fn}), chord({M::rightAlt})};
    ShortcutSet silent = ShortcutSet::defaults();
    // With no talk chord in the set, a name can come only from the desktop's text.
    silent.bindings[A::pushToTalk] = {};
    const std::string unsaid = "your desktop's talk key";

    // No desktop value means that our own chords are matched. A desktop value without an entry for
    // the talk key is a different case and leads to the wording.
    struct Case {
        const char* what;
        ShortcutSet set;
        std::optional<DesktopKeys> desktop;
        std::string english;
        std::string arabic;
        Caps caps;
        std::string capName;
    };
    // In "Ctrl++" the first plus separates and the second is the key itself, so the caps are Ctrl
    // and +. Our own right Alt shows the cap Alt, with its side given apart by capName.
    const Case cases[] {
        {"our own chord", ShortcutSet::defaults(), std::nullopt, "Right Alt", fsi + "Alt" + pdi + " اليمين", {"Alt"},
            "right"},
        {"the first of our chords", fnFirst, std::nullopt, "fn", fsi + "fn" + pdi, {"fn"}, ""},
        {"no chord of ours", silent, std::nullopt, "", "", {}, ""},
        {"the desktop's key", ShortcutSet::defaults(), desktopTalk("F9"), "F9", lri + "F9" + pdi, {"F9"}, ""},
        {"a chord of the desktop's", silent, desktopTalk("Ctrl+Alt+D"), "Ctrl+Alt+D", lri + "Ctrl+Alt+D" + pdi,
            {"Ctrl", "Alt", "D"}, ""},
        {"the first of the desktop's keys", silent, desktopTalk("F9, Meta+T"), "F9", lri + "F9" + pdi, {"F9"}, ""},
        {"the desktop's plus key", silent, desktopTalk("Ctrl++"), "Ctrl++", lri + "Ctrl++" + pdi, {"Ctrl", "+"}, ""},
        {"a desktop that told no key", ShortcutSet::defaults(), DesktopKeys {{{A::handsFree, "Meta+H"}}}, unsaid,
            "مفتاح التحدّث في سطح المكتب", {}, ""},
    };
    for (const Case& c : cases) {
        const TalkKey key = TalkKey::of(c.set, c.desktop);
        EXPECT_EQ(key.spoken(Lang::en), c.english) << c.what;
        EXPECT_EQ(key.spoken(Lang::ar), c.arabic) << c.what;
        EXPECT_EQ(key.caps(), c.caps) << c.what;
        EXPECT_EQ(key.capName(Lang::en), c.capName) << c.what;
        // Empty means that there is nothing to say. The wording for an untold key has no caps, yet
        // it is not empty.
        EXPECT_EQ(key.empty(), c.english.empty()) << c.what;
    }
}

// Hands-free's key is found the same way, from its own chords or the desktop's key for it.
TEST(TalkKey, HandsFreesKeyComesFromItsOwnEntry)
{
    const ShortcutSet set = ShortcutSet::defaults();
    // The caps put Ctrl before Alt, although the talk key's own modifier is Alt.
    EXPECT_EQ(TalkKey::of(set, std::nullopt, A::handsFree).caps(), (Caps {"Ctrl", "Alt"}));
    EXPECT_EQ(TalkKey::of(set, desktopTalk("F9"), A::handsFree).caps(), (Caps {"Meta", "H"}));
    // Neither the talk key's F9 nor the set's own hands-free chord may stand in for the entry the
    // desktop left out.
    EXPECT_EQ(TalkKey::of(set, DesktopKeys {{{A::pushToTalk, "F9"}}}, A::handsFree).spoken(Lang::en),
        "your desktop's hands-free key");
    EXPECT_EQ(TalkKey::of(set, DesktopKeys {}, A::handsFree).spoken(Lang::ar), "مفتاح بدون يدين في سطح المكتب");
}

TEST(TalkKey, TheStatusLineHintFollowsTheDesktopsKey)
{
    EXPECT_EQ(
        ShortcutList::holdHint(TalkKey::of(ShortcutSet::defaults(), desktopTalk("F9")), Lang::en), "Hold F9 and talk");
    EXPECT_EQ(ShortcutList::holdHint(TalkKey::of(ShortcutSet::defaults(), desktopTalk("F9")), Lang::ar),
        "اضغط مع الاستمرار على " + lri + "F9" + pdi + " وتحدّث");
    // The wording is written in lower case so that it fits into the middle of this sentence.
    EXPECT_EQ(ShortcutList::holdHint(TalkKey::of(ShortcutSet::defaults(), DesktopKeys {}), Lang::en),
        "Hold your desktop's talk key and talk");
}

} // namespace
} // namespace zorvi

/*
 * Checks the chord that Terminals gives for a window's names. Handwritten expectations and
 * Terminals::table are compared both ways: the parameterized test takes each table row to the map,
 * and a plain test takes each map entry to Terminals::find. The parameterized test also requires
 * every row's id in context-skip.json, so a new terminal has to be added to the table, the map and
 * that file together.
 */
#include "Output/Terminals.h"

#include "Output/ContextSkipList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zorvi {
namespace {

using Chord = PasteChord;

// Every known terminal and the chord its own documentation gives for pasting
// the clipboard, written out apart from the table so that a changed entry shows.
const std::map<std::string, Chord>& expectedChords()
{
    static const std::map<std::string, Chord> chords {
        {"org.gnome.terminal", Chord::controlShiftV},
        {"gnome-terminal", Chord::controlShiftV},
        {"gnome-terminal-server", Chord::controlShiftV},
        {"org.gnome.console", Chord::controlShiftV},
        {"kgx", Chord::controlShiftV},
        {"org.gnome.ptyxis", Chord::controlShiftV},
        {"ptyxis", Chord::controlShiftV},
        {"xfce4-terminal", Chord::controlShiftV},
        {"com.gexperts.tilix", Chord::controlShiftV},
        {"tilix", Chord::controlShiftV},
        {"lxterminal", Chord::controlShiftV},
        {"mate-terminal", Chord::controlShiftV},
        {"terminator", Chord::controlShiftV},
        {"guake", Chord::controlShiftV},
        {"org.kde.konsole", Chord::controlShiftV},
        {"konsole", Chord::controlShiftV},
        {"org.kde.yakuake", Chord::controlShiftV},
        {"yakuake", Chord::controlShiftV},
        {"kitty", Chord::controlShiftV},
        {"alacritty", Chord::controlShiftV},
        {"foot", Chord::controlShiftV},
        {"footclient", Chord::controlShiftV},
        {"org.wezfurlong.wezterm", Chord::controlShiftV},
        {"wezterm", Chord::controlShiftV},
        {"wezterm-gui", Chord::controlShiftV},
        {"com.mitchellh.ghostty", Chord::controlShiftV},
        {"ghostty", Chord::controlShiftV},
        {"xterm", Chord::shiftInsertPrimary},
        {"uxterm", Chord::shiftInsertPrimary},
        {"debian-xterm", Chord::shiftInsertPrimary},
        {"debian-uxterm", Chord::shiftInsertPrimary},
        {"urxvt", Chord::shiftInsertPrimary},
        {"rxvt-unicode", Chord::shiftInsertPrimary},
        {"rxvt", Chord::shiftInsertPrimary},
    };
    return chords;
}

// The parameter is one row of the table, so each terminal passes or fails as a test of its own.
class TerminalEntry : public testing::TestWithParam<Terminals::Entry> { };

TEST_P(TerminalEntry, PastesWithItsOwnChordAndIsNeverReadForContext)
{
    const Terminals::Entry entry = GetParam();
    const std::string id(entry.id);
    // A row without an expectation stops here with a readable message instead of an exception from
    // at() below.
    ASSERT_TRUE(expectedChords().contains(id)) << id << " has no expected chord in this test";
    EXPECT_EQ(entry.chord, expectedChords().at(id));
    // Asks again by name, which shows that the lookup reaches this row's chord and not just that
    // the row holds it.
    EXPECT_EQ(Terminals::pasteChord({id}), expectedChords().at(id));

    // Loaded on the first run and kept for the rows that follow in the same process.
    static const auto skipList
        = ContextSkipList::load(std::filesystem::path(ZORVI_RESOURCES_DIR) / "context-skip.json");
    ASSERT_TRUE(skipList);
    EXPECT_TRUE(skipList->contains(id)) << id << " is missing from context-skip.json";
}

INSTANTIATE_TEST_SUITE_P(Known, TerminalEntry, testing::ValuesIn(Terminals::table),
    [](const testing::TestParamInfo<Terminals::Entry>& info) {
        // Dots and hyphens are not allowed in test names, so org.kde.konsole becomes
        // org_kde_konsole. The cast matters because std::isalnum is undefined for a negative char.
        std::string name;
        for (char character : info.param.id)
            name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        return name;
    });

TEST(Terminals, EveryExpectedTerminalIsInTheTable)
{
    // Finds terminals removed from the table; the parameterized test would simply run fewer times
    // and still pass.
    for (const auto& [id, chord] : expectedChords())
        EXPECT_TRUE(Terminals::find({id})) << id;
}

TEST(Terminals, WindowClassesMatchWithoutCaseAndTheFirstKnownNameWins)
{
    // A window names itself by desktop-file id, class and instance; any may be the known one.
    EXPECT_EQ(Terminals::pasteChord({"XTerm"}), PasteChord::shiftInsertPrimary);
    // Lookup moves on past an unknown name, and past an empty one in the next line, until a name
    // is known.
    EXPECT_EQ(Terminals::pasteChord({"org.example.Unknown", "Lxterminal", "lxterminal"}), PasteChord::controlShiftV);
    EXPECT_EQ(Terminals::pasteChord({"", "URxvt"}), PasteChord::shiftInsertPrimary);
}

TEST(Terminals, EverythingElsePastesWithControlV)
{
    // pasteChord gives a chord for unknown windows too, so find() is the call that tells whether a
    // window is a terminal.
    EXPECT_EQ(Terminals::pasteChord({"org.gnome.TextEditor", "gedit"}), PasteChord::controlV);
    EXPECT_EQ(Terminals::pasteChord({}), PasteChord::controlV);
    EXPECT_EQ(Terminals::pasteChord({""}), PasteChord::controlV);
    // Close to a terminal's name is not a terminal.
    EXPECT_EQ(Terminals::pasteChord({"xterm-helper", "kitty2"}), PasteChord::controlV);
    EXPECT_EQ(Terminals::find({"firefox"}), nullptr);
}

} // namespace
} // namespace zorvi

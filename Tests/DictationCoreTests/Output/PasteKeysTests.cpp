/*
 * Checks which keys paste into a given program. A handwritten map of expectations is held against
 * PasteKeys::table in both directions: the parameterized test runs once for each table row and
 * looks the row up in the map, and a separate test looks the map's ids up through PasteKeys::find.
 * The first direction also compares the table with Terminals and with context-skip.json, so a new
 * terminal needs an entry in the map and in that file too. The remaining tests cover name
 * matching, the Ctrl+V fallback and the accessibility role.
 */
#include "Output/PasteKeys.h"

#include "Output/ContextSkipList.h"
#include "Output/TerminalRole.h"
#include "Output/Terminals.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace zorvi {
namespace {

using Chord = PasteChord;
using Kind = PasteKeys::Kind;

// An empty chord marks a known program that gets no paste chord, such as gvim. That differs from
// an unknown program, for which chordFor answers controlV.
struct Expected {
    Kind kind;
    std::optional<Chord> chord;
};

// Every known program and the chord that pastes the clipboard there, as its
// own documentation gives it and as tried on the program, written out apart
// from the table so that a changed entry shows.
const std::map<std::string, Expected>& expectedPrograms()
{
    static const std::map<std::string, Expected> programs {
        {"org.gnome.terminal", {Kind::terminal, Chord::controlShiftV}},
        {"gnome-terminal", {Kind::terminal, Chord::controlShiftV}},
        {"gnome-terminal-server", {Kind::terminal, Chord::controlShiftV}},
        {"org.gnome.console", {Kind::terminal, Chord::controlShiftV}},
        {"kgx", {Kind::terminal, Chord::controlShiftV}},
        {"org.gnome.ptyxis", {Kind::terminal, Chord::controlShiftV}},
        {"ptyxis", {Kind::terminal, Chord::controlShiftV}},
        {"xfce4-terminal", {Kind::terminal, Chord::controlShiftV}},
        {"com.gexperts.tilix", {Kind::terminal, Chord::controlShiftV}},
        {"tilix", {Kind::terminal, Chord::controlShiftV}},
        {"lxterminal", {Kind::terminal, Chord::controlShiftV}},
        {"mate-terminal", {Kind::terminal, Chord::controlShiftV}},
        {"terminator", {Kind::terminal, Chord::controlShiftV}},
        {"guake", {Kind::terminal, Chord::controlShiftV}},
        {"org.kde.konsole", {Kind::terminal, Chord::controlShiftV}},
        {"konsole", {Kind::terminal, Chord::controlShiftV}},
        {"org.kde.yakuake", {Kind::terminal, Chord::controlShiftV}},
        {"yakuake", {Kind::terminal, Chord::controlShiftV}},
        {"kitty", {Kind::terminal, Chord::controlShiftV}},
        {"alacritty", {Kind::terminal, Chord::controlShiftV}},
        {"foot", {Kind::terminal, Chord::controlShiftV}},
        {"footclient", {Kind::terminal, Chord::controlShiftV}},
        {"org.wezfurlong.wezterm", {Kind::terminal, Chord::controlShiftV}},
        {"wezterm", {Kind::terminal, Chord::controlShiftV}},
        {"wezterm-gui", {Kind::terminal, Chord::controlShiftV}},
        {"com.mitchellh.ghostty", {Kind::terminal, Chord::controlShiftV}},
        {"ghostty", {Kind::terminal, Chord::controlShiftV}},
        {"xterm", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"uxterm", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"debian-xterm", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"debian-uxterm", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"urxvt", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"rxvt-unicode", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"rxvt", {Kind::terminal, Chord::shiftInsertPrimary}},
        {"emacs", {Kind::editor, Chord::shiftInsert}},
        {"gvim", {Kind::editor, std::nullopt}},
    };
    return programs;
}

class KnownProgram : public testing::TestWithParam<PasteKeys::Program> { };

TEST_P(KnownProgram, PastesWithItsOwnChordAndATerminalIsNeverReadForContext)
{
    const PasteKeys::Program program = GetParam();
    const std::string id(program.id);
    // ASSERT ends the test when the map lacks the id; going on would make at() throw on the next
    // line.
    ASSERT_TRUE(expectedPrograms().contains(id)) << id << " has no expected chord in this test";
    const Expected expected = expectedPrograms().at(id);
    EXPECT_EQ(program.kind, expected.kind);
    EXPECT_EQ(program.chord, expected.chord);
    // The row itself was compared above. This goes through the lookup by name, so it also fails
    // when another row answers for the id.
    EXPECT_EQ(PasteKeys::chordFor({id}), expected.chord);

    const bool terminal = expected.kind == Kind::terminal;
    // Both lookups must agree on what a terminal is: the editors emacs and gvim have to give
    // nullptr here.
    EXPECT_EQ(Terminals::find({id}) != nullptr, terminal);
    // A terminal takes text only through its keys.
    if (terminal) {
        // The equality checks above would accept nullopt on both sides, so a terminal's chord is
        // required separately.
        EXPECT_TRUE(expected.chord.has_value()) << id;
    }
    // Being static, the list is loaded once and shared by the runs for all rows in the same
    // process.
    static const auto skipList
        = ContextSkipList::load(std::filesystem::path(ZORVI_RESOURCES_DIR) / "context-skip.json");
    ASSERT_TRUE(skipList);
    // The check goes one way: a terminal must be in the skip list, while an editor passes whether
    // it is listed or not.
    if (terminal) {
        EXPECT_TRUE(skipList->contains(id)) << id << " is missing from context-skip.json";
    }
}

INSTANTIATE_TEST_SUITE_P(Known, KnownProgram, testing::ValuesIn(PasteKeys::table),
    [](const testing::TestParamInfo<PasteKeys::Program>& info) {
        // Test names may hold letters, digits and underscores, so gnome-terminal becomes
        // gnome_terminal. Two ids that differ in punctuation alone would give the same name, which
        // GoogleTest rejects.
        std::string name;
        for (char character : info.param.id)
            name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
        return name;
    });

TEST(PasteKeys, EveryExpectedProgramIsInTheTable)
{
    // Catches a row dropped from the table, which the parameterized test cannot notice because it
    // runs over the rows that are still there.
    for (const auto& [id, expected] : expectedPrograms())
        EXPECT_TRUE(PasteKeys::find({id})) << id;
}

TEST(PasteKeys, WindowClassesMatchWithoutCaseAndTheFirstKnownNameWins)
{
    // A window names itself by desktop-file id, class and instance; any may be the known one.
    EXPECT_EQ(PasteKeys::chordFor({"XTerm"}), PasteChord::shiftInsertPrimary);
    // The unknown first name is passed over, then Lxterminal matches the entry lxterminal.
    EXPECT_EQ(PasteKeys::chordFor({"org.example.Unknown", "Lxterminal", "lxterminal"}), PasteChord::controlShiftV);
    EXPECT_EQ(PasteKeys::chordFor({"", "URxvt"}), PasteChord::shiftInsertPrimary);
    EXPECT_EQ(PasteKeys::chordFor({"", "Emacs", "emacs"}), PasteChord::shiftInsert);
    EXPECT_EQ(PasteKeys::chordFor({"", "Gvim", "gvim"}), std::nullopt);
    // Emacs is found first and is an editor, so the later XTerm does not turn the window into a
    // terminal.
    EXPECT_EQ(Terminals::find({"Emacs", "XTerm"}), nullptr);
}

TEST(PasteKeys, EverythingElsePastesWithControlV)
{
    EXPECT_EQ(PasteKeys::chordFor({"org.gnome.TextEditor", "gedit"}), PasteChord::controlV);
    // A window without names and one with a single empty name both count as unknown.
    EXPECT_EQ(PasteKeys::chordFor({}), PasteChord::controlV);
    EXPECT_EQ(PasteKeys::chordFor({""}), PasteChord::controlV);
    // Close to a known name is not that program.
    EXPECT_EQ(PasteKeys::chordFor({"xterm-helper", "kitty2", "emacsclient", "vim"}), PasteChord::controlV);
    EXPECT_EQ(PasteKeys::find({"firefox"}), nullptr);
}

// A screen the accessibility bus calls a terminal never gets Ctrl+V, whatever
// its program is called; a program known by name keeps its own keys.
TEST(PasteKeys, AScreenOfTheTerminalRoleGetsATerminalsKeys)
{
    // The first three rows show the role deciding for an unknown name: the terminal role gives
    // controlShiftV, the others controlV. The last three show a known name winning, so xterm keeps
    // shiftInsertPrimary despite the terminal role and gvim still gets no chord.
    const struct {
        std::string_view name;
        std::string_view role;
        std::optional<Chord> chord;
    } cases[] {
        {"zorvi-unknown-screen", TerminalRole::name, Chord::controlShiftV},
        {"zorvi-unknown-screen", "text", Chord::controlV},
        {"zorvi-unknown-screen", "", Chord::controlV},
        {"xterm", TerminalRole::name, Chord::shiftInsertPrimary},
        {"emacs", "text", Chord::shiftInsert},
        {"gvim", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerminalRole::chordFor({c.name}, c.role), c.chord) << c.name << " / " << c.role;
}

} // namespace
} // namespace zorvi

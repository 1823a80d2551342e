/*
 * Holds the agreed list of snapshot names against what the snapshot code draws. The names come
 * from the groups' states and files, and a second list names those not yet rendered; together they
 * must cover the agreed list without overlap. The first part of the list also fixes the order of
 * the main table, and the list serves as the data on which the prefix selection is tried. Adding,
 * renaming or moving a state therefore means changing this list too, and often a count below it.
 */
#include "Snapshot/Snapshot.h"
#include "Snapshot/StateTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace zorvi::app {
namespace {

// Every named state of the system, group by group, in the order they are written down.
const std::vector<std::string> namedStates {
    // main state table
    "home-history-top",
    "home-history-older",
    "home-history-menu",
    "home-history-undo",
    "home-history-empty",
    "home-history-empty-desktop-key",
    "home-history-empty-desktop-unbound",
    "home-history-empty-x-clients-only",
    "home-history-paused",
    "home-checklist-4",
    "home-history-disabled",
    "home-banner-quiet",
    "home-banner-soundlikeyou",
    "home-banner-styles",
    "home-privacy-notice",
    "home-privacy-notice-880",
    "home-privacy-notice-improve-only",
    "home-guide",
    "home-search",
    "dictionary-normal",
    "dictionary-search",
    "dictionary-noresults",
    "dictionary-empty",
    "dictionary-starred",
    "dictionary-sortmenu",
    "dictionary-imported-az",
    "dictionary-learned",
    "dictionary-import",
    "snippets-editor",
    "snippets-editor-new",
    "snippets-import",
    "snippets-normal",
    "snippets-empty",
    "writing-normal",
    "writing-changed",
    "writing-gulf",
    "transforms-list",
    "transforms-full",
    "transforms-polish",
    "transforms-editor",
    "transforms-editor-recording",
    "transforms-new-errors",
    "style-personal",
    "style-work",
    "style-email",
    "style-other",
    "style-notones",
    "style-cleanup-end",
    "style-email-snippet-end",
    "style-wizard-intro",
    "style-wizard-personal",
    "style-wizard-work",
    "style-wizard-email",
    "style-wizard-other",
    "template-dictionary",
    "insights-usage",
    "insights-usage-empty",
    "insights-usage-placeholder",
    "insights-voice-placeholder",
    "insights-voice-locked",
    "insights-voice-ready",
    "insights-voice-discover",
    "insights-voice-hidden",
    "settings-shortcuts",
    "settings-shortcuts-end",
    "settings-shortcuts-listening",
    "settings-shortcuts-error",
    "settings-shortcuts-alternative-end",
    "settings-shortcuts-desktop-key",
    "settings-shortcuts-desktop-unbound",
    "settings-microphone",
    "settings-microphone-lid",
    "settings-microphone-chosen-other",
    "settings-microphone-ranking",
    "settings-microphone-quiz-reading",
    "settings-microphone-quiz-results",
    "settings-microphone-quiz-single",
    "settings-microphone-quiz-unheard",
    "settings-system",
    "settings-general",
    "settings-general-desktop-unbound",
    "settings-experimental",
    "settings-data-gate-on",
    "settings-data-gate-off",
    "settings-data-export-building",
    "settings-data-export-ready",
    "settings-data-export-failed",
    "settings-data-export-limited",
    "settings-data-signed-out",
    "settings-account",
    "general-normal",
    "general-shortcuts-alternative",
    "account-synced",
    "account-syncing",
    "account-failed",
    "account-linkedin-row",
    "account-linkedin-row-only",
    "linkedin-panel-words",
    "linkedin-panel-topuser",
    "linkedin-panel-copied",
    "general-version-uptodate",
    "general-version-ready",
    "general-permission",
    "general-permission-gnome-typing",
    // edit sheets
    "sheet-recognise",
    "sheet-correct",
    "sheet-duplicate",
    "sheet-spelling",
    "sheet-addwebsite",
    "sheet-addwebsite-error",
    // history confirmation sheets
    "home-sheet-delete",
    "home-sheet-flag",
    // support sheets
    "support-talk-empty",
    "support-feedback-draft",
    "support-failed",
    // share cards
    "share-carousel-words",
    "share-carousel-time",
    "share-carousel-streak",
    "share-carousel-voice",
    "share-carousel-milestone",
    "share-carousel-milestone-streak",
    "share-carousel-milestone-topuser",
    "share-png-words",
    "share-png-time",
    "share-png-streak",
    "share-png-voice",
    "share-png-milestone",
    "share-png-milestone-streak",
    "share-png-milestone-topuser",
    // data confirmation sheets
    "settings-sheet-deleteAll",
    "settings-sheet-autoDelete",
    "settings-sheet-never",
    // account deletion sheets
    "delete-typing",
    "delete-confirmed",
    "delete-closefailed",
    // indicator
    "icon-rest",
    "icon-rest-hover",
    "icon-listening-0",
    "icon-listening-10",
    "icon-listening-50",
    "icon-listening-90",
    "icon-listening-controls",
    "icon-listening-controls-notone",
    "icon-handsfree-controls",
    "icon-wand",
    "icon-wave-left",
    "icon-1900",
    "icon-writing",
    "icon-done",
    "icon-oops",
    "icon-notice-tap",
    "icon-notice-recover",
    "icon-notice-micoff",
    "icon-notice-no-sound-server",
    "icon-notice-keyring-locked",
    "icon-notice-copied",
    "icon-notice-hidden",
    "icon-notice-export-ready",
    "icon-notice-menu-open",
    "icon-milestone-words-1k",
    "icon-milestone-words-10k",
    "icon-milestone-words-100k",
    "icon-milestone-streak-7",
    "icon-milestone-streak-30",
    "icon-milestone-streak-100",
    "icon-milestone-topuser",
    "icon-milestone-voice",
    "icon-chips",
    "icon-chips-polish",
    "icon-chips-menu",
    "icon-chips-menu-polish",
    "icon-chips-rewriting",
    "icon-chips-switched",
    "icon-creator",
    "icon-command",
    "icon-learned",
    // View Changes
    "changes-columns",
    "changes-stacked",
    "changes-narrow",
    "changes-english",
    "changes-good",
    "changes-command-working",
    "changes-command-ready",
    "changes-failed",
    // permission setup
    "setup-missing",
    "setup-allowed",
    // onboarding
    "onboarding-90-permissions",
    "onboarding-91-mic",
    "onboarding-91-mic-listening",
    "onboarding-92-mic-nohear",
    "onboarding-93-mic-unavailable",
    "onboarding-93-mic-panel",
    "onboarding-94-keys",
    "onboarding-94-keys-alternative",
    "onboarding-95-practice-waiting",
    "onboarding-95-practice",
    "onboarding-96-practice-email-waiting",
    "onboarding-96-practice-email",
    "onboarding-97-data",
    "onboarding-97-data-one-row",
    "onboarding-99-icon",
    "onboarding-99-icon-x-clients-only",
    // sign-in
    "welcome-a1-welcome",
    "welcome-a2-loading",
    "welcome-a3-waiting",
    "welcome-a4-offline",
    "welcome-a5-signedin",
    // What's New
    "whatsnew",
    // menus and icons
    "main-menu",
    "app-icon",
    "menu-bar",
};

// The length of the list's first section, from home-history-top to
// general-permission-gnome-typing. A row added there or taken away must change this number as
// well, or the order test compares the wrong stretch. It may not exceed the length of the list,
// because it is added to its begin iterator.
constexpr std::size_t mainTableRows = 104;

// Collects the names in group order, in each group the states first and then the files. Duplicates
// are kept on purpose, as the test below finds them by comparing sizes.
std::vector<std::string> drawnNames()
{
    std::vector<std::string> names;
    for (const Snapshot::Group& group : Snapshot::groups()) {
        for (const SnapshotState& state : group.states())
            names.push_back(state.name);
        // A group need not have files, so the member is tested before it is called.
        if (group.files)
            for (const SnapshotFiles& files : group.files())
                names.push_back(files.name);
    }
    return names;
}

TEST(SnapshotNamesTest, EveryNamedStateIsDrawnOrListedAsNotYetRendered)
{
    const std::vector<std::string> drawn = drawnNames();
    const std::vector<std::string> pending = Snapshot::notYetRendered();
    // The sets serve two ends: quick lookup, and finding duplicates. A name drawn twice leaves the
    // set one smaller than the vector.
    const std::set<std::string> drawnSet(drawn.begin(), drawn.end());
    const std::set<std::string> pendingSet(pending.begin(), pending.end());
    EXPECT_EQ(drawnSet.size(), drawn.size()) << "a name is drawn twice";
    EXPECT_EQ(pendingSet.size(), pending.size()) << "a name is listed twice";
    // The two answers must differ, which is an exclusive or: a name both drawn and pending fails,
    // and so does one that is neither. Moving a state from pending to drawn thus means removing it
    // from the pending list in the same change.
    for (const std::string& name : namedStates)
        EXPECT_NE(drawnSet.contains(name), pendingSet.contains(name)) << name;
    // The list itself must be free of duplicates, since a repeated name would pass the loop above
    // unnoticed.
    const std::set<std::string> named(namedStates.begin(), namedStates.end());
    EXPECT_EQ(named.size(), namedStates.size());
    // Only the developers' own states carry other names, all under one prefix.
    for (const std::string& name : drawn)
        EXPECT_TRUE(named.contains(name) || name.starts_with("gallery-")) << name;
    // Pending names get no exception for the gallery prefix: each one must be in the list.
    for (const std::string& name : pending)
        EXPECT_TRUE(named.contains(name)) << name;
}

TEST(SnapshotNamesTest, TheMainTableKeepsTheOrderOfItsRows)
{
    std::vector<std::string> rows;
    for (const StateTable::Row& row : StateTable::rows())
        rows.push_back(row.name);
    // Compares names, order and number at once, so two swapped rows fail even though the test
    // above, which works on sets, would pass.
    EXPECT_EQ(rows, std::vector<std::string>(namedStates.begin(), namedStates.begin() + mainTableRows));
}

TEST(SnapshotNamesTest, ThePrefixesSelectTheirGroups)
{
    // What a prefix selects, among everything named and drawn.
    const auto selected = [](std::string_view prefix) {
        // Keeps the order of the list, so a result of several names can be compared as a vector.
        std::vector<std::string> names;
        for (const std::string& name : namedStates)
            if (Snapshot::wanted(name, prefix))
                names.push_back(name);
        return names;
    };
    const std::vector<std::string> home = selected("home");
    // The 21 are 19 rows of the main table and the two history confirmation sheets, which stand in
    // another section. A prefix is thus not bound to one section.
    EXPECT_EQ(home.size(), 21U);
    EXPECT_NE(std::find(home.begin(), home.end(), "home-sheet-flag"), home.end());
    // The prefix has to match from the start of the name: app-icon ends in the word but is not
    // among the 41.
    EXPECT_EQ(selected("icon").size(), 41U);
    EXPECT_EQ(selected("changes-").size(), 8U);
    // A prefix need not end at a hyphen or be a whole name, but it selects by name and not by
    // section: the main state table has no part in this result.
    EXPECT_EQ(selected("main"), std::vector<std::string> {"main-menu"});
    // The counterpart of the line above: main-menu contains the word too, but not at its start, so
    // only menu-bar is selected.
    EXPECT_EQ(selected("menu"), std::vector<std::string> {"menu-bar"});
    // One letter is enough to select: main-menu and menu-bar are the two names that begin with it.
    EXPECT_EQ(selected("m").size(), 2U);
    // The hyphen counts, so menu-bar is not found by a spelling without it.
    EXPECT_TRUE(selected("menubar").empty());
    const std::vector<std::string> settings = selected("settings");
    // The sheets for the data settings are listed far from the settings pages, yet the shared
    // prefix must bring them along.
    EXPECT_NE(std::find(settings.begin(), settings.end(), "settings-sheet-never"), settings.end());
    // One for each kind of card; the carousels share only the first part of the prefix and stay
    // out.
    EXPECT_EQ(selected("share-png").size(), 7U);
}

} // namespace
} // namespace zorvi::app

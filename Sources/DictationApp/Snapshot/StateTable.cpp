/*
 * Holds the ordered list of state names and pairs each name with the setup that builds its view.
 * `rows` starts from names with empty setups and fills them by asking the page and panel modules
 * through `setupFor`. `states` and `notYetRendered` each call `rows` afresh and split it on one
 * test, whether the setup is empty, so a row lands in one list or the other and both keep the
 * table's order. A new state needs a row here and an answer to its name in one of those modules.
 */
#include "Snapshot/StateTable.h"

#include "Snapshot/AccountStates.h"
#include "Snapshot/DictionaryStates.h"
#include "Snapshot/HomeStates.h"
#include "Snapshot/InsightsStates.h"
#include "Snapshot/SettingsStates.h"
#include "Snapshot/StylesStates.h"
#include "Snapshot/TransformsStates.h"

namespace zorvi::app {

namespace {

// The setup a page's or panel's own states give the row of that name.
TableSetup setupFor(std::string_view name)
{
    // The first module that answers wins, so a name known to two of them goes to the earlier one.
    // An empty setup tests false and passes the question on: "style-work" stops at `StylesStates`
    // if the four before it return nothing, and `DictionaryStates` is then not asked. The braced
    // list has a single element type, so the functions in it must share one signature.
    for (const auto& setup : {HomeStates::setup, InsightsStates::setup, AccountStates::setup, TransformsStates::setup,
             StylesStates::setup, DictionaryStates::setup})
        if (TableSetup found = setup(name))
            return found;
    // Asked last, and its answer is returned unchecked: an empty setup from here means that none
    // of the seven modules knows the name.
    return SettingsStates::setup(name);
}

} // namespace

std::vector<StateTable::Row> StateTable::rows()
{
    // A name must be spelled exactly as its module expects. A misspelt one raises no error: it
    // gets no setup and moves from the drawn states to the listed ones. Nothing here checks for
    // duplicates, so keep the names unique, since they also become the stems of the files.
    std::vector<Row> rows {
        {"home-history-top", {}},
        {"home-history-older", {}},
        {"home-history-menu", {}},
        {"home-history-undo", {}},
        {"home-history-empty", {}},
        {"home-history-empty-desktop-key", {}},
        {"home-history-empty-desktop-unbound", {}},
        {"home-history-empty-x-clients-only", {}},
        {"home-history-paused", {}},
        {"home-checklist-4", {}},
        {"home-history-disabled", {}},
        {"home-banner-quiet", {}},
        {"home-banner-soundlikeyou", {}},
        {"home-banner-styles", {}},
        {"home-privacy-notice", {}},
        {"home-privacy-notice-880", {}},
        {"home-privacy-notice-improve-only", {}},
        {"home-guide", {}},
        {"home-search", {}},
        {"dictionary-normal", {}},
        {"dictionary-search", {}},
        {"dictionary-noresults", {}},
        {"dictionary-empty", {}},
        {"dictionary-starred", {}},
        {"dictionary-sortmenu", {}},
        {"dictionary-imported-az", {}},
        {"dictionary-learned", {}},
        {"dictionary-import", {}},
        {"snippets-editor", {}},
        {"snippets-editor-new", {}},
        {"snippets-import", {}},
        {"snippets-normal", {}},
        {"snippets-empty", {}},
        {"writing-normal", {}},
        {"writing-changed", {}},
        {"writing-gulf", {}},
        {"transforms-list", {}},
        {"transforms-full", {}},
        {"transforms-polish", {}},
        {"transforms-editor", {}},
        {"transforms-editor-recording", {}},
        {"transforms-new-errors", {}},
        {"style-personal", {}},
        {"style-work", {}},
        {"style-email", {}},
        {"style-other", {}},
        {"style-notones", {}},
        {"style-cleanup-end", {}},
        {"style-email-snippet-end", {}},
        {"style-wizard-intro", {}},
        {"style-wizard-personal", {}},
        {"style-wizard-work", {}},
        {"style-wizard-email", {}},
        {"style-wizard-other", {}},
        {"template-dictionary", {}},
        {"insights-usage", {}},
        {"insights-usage-empty", {}},
        {"insights-usage-placeholder", {}},
        {"insights-voice-placeholder", {}},
        {"insights-voice-locked", {}},
        {"insights-voice-ready", {}},
        {"insights-voice-discover", {}},
        {"insights-voice-hidden", {}},
        {"settings-shortcuts", {}},
        {"settings-shortcuts-end", {}},
        {"settings-shortcuts-listening", {}},
        {"settings-shortcuts-error", {}},
        {"settings-shortcuts-alternative-end", {}},
        {"settings-shortcuts-desktop-key", {}},
        {"settings-shortcuts-desktop-unbound", {}},
        {"settings-microphone", {}},
        {"settings-microphone-lid", {}},
        {"settings-microphone-chosen-other", {}},
        {"settings-microphone-ranking", {}},
        {"settings-microphone-quiz-reading", {}},
        {"settings-microphone-quiz-results", {}},
        {"settings-microphone-quiz-single", {}},
        {"settings-microphone-quiz-unheard", {}},
        {"settings-system", {}},
        {"settings-general", {}},
        {"settings-general-desktop-unbound", {}},
        {"settings-experimental", {}},
        {"settings-data-gate-on", {}},
        {"settings-data-gate-off", {}},
        {"settings-data-export-building", {}},
        {"settings-data-export-ready", {}},
        {"settings-data-export-failed", {}},
        {"settings-data-export-limited", {}},
        {"settings-data-signed-out", {}},
        {"settings-account", {}},
        {"general-normal", {}},
        {"general-shortcuts-alternative", {}},
        {"account-synced", {}},
        {"account-syncing", {}},
        {"account-failed", {}},
        {"account-linkedin-row", {}},
        {"account-linkedin-row-only", {}},
        {"linkedin-panel-words", {}},
        {"linkedin-panel-topuser", {}},
        {"linkedin-panel-copied", {}},
        {"general-version-uptodate", {}},
        {"general-version-ready", {}},
        {"general-permission", {}},
        {"general-permission-gnome-typing", {}},
    };
    // Only rows that are still empty are looked up, so a setup written straight into the table
    // would take precedence over the modules. As the table stands, every row begins empty and is
    // looked up.
    for (Row& row : rows)
        if (!row.setup)
            row.setup = setupFor(row.name);
    return rows;
}

std::vector<SnapshotState> StateTable::states()
{
    std::vector<SnapshotState> drawn;
    // The loop keeps the vector returned by `rows` alive until it ends, and nobody else holds it,
    // so names and setups can be moved out instead of copied. A moved row is not read again.
    for (Row& row : rows())
        if (row.setup)
            drawn.push_back(tableState(std::move(row.name), std::move(row.setup)));
    return drawn;
}

std::vector<std::string> StateTable::notYetRendered()
{
    std::vector<std::string> names;
    // The exact opposite of the test in `states`. The lookups run a second time here, so a module
    // must give the same answer for a name on each call; otherwise a state could appear in both
    // lists or in neither.
    for (const Row& row : rows())
        if (!row.setup)
            names.push_back(row.name);
    return names;
}

} // namespace zorvi::app

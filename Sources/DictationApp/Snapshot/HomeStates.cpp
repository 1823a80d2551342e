/*
 * Turns the name of a home page state into a function that fills a store for it, and builds the
 * history's confirmation sheets as widgets. A HomeSetup holds the data of one state; homeState
 * wraps it in a function that applies it and then runs an optional further step, which therefore
 * finds the history, banners and page already set. The sheets are filled by the same homeSetup and
 * then take their row from the model. No store is touched until a returned function is called.
 */
#include "Snapshot/HomeStates.h"

#include "History/HistoryCopy.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "MainPages/Home/HistoryConfirmSheet.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/GettingStartedMemory.h"
#include "Onboarding/HomeBanner.h"
#include "Profile/AccountInfo.h"
#include "Samples/SampleCatalogues.h"
#include "Samples/SampleClock.h"
#include "Samples/SampleHistory.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"

#include <map>
#include <memory>
#include <utility>

namespace zorvi::app {

namespace {

// The defaults stand for a user who is not new, with the checklist open, no entries, no banner
// closed and no account, so a state names only what differs.
struct HomeSetup {
    std::vector<HistoryEntry> entries {};
    bool newUser {false};
    // Read only when newUser is false; a new user's checklist memory starts blank whatever this
    // says.
    bool checklistOpen {true};
    std::vector<HomeBanner> closed {};
    LocalStorageMode mode {LocalStorageMode::store};
    // When set, the store is signed in with a sample account that has these features; when empty,
    // homeSetup leaves the sign-in alone.
    std::optional<AccountFeatures> privacyNotice {};
};

// The banner states close a growing front part of this list: none for "home-banner-styles", the
// first for "home-banner-soundlikeyou", the first two for "home-banner-quiet". States that need
// all three out of the way pass the whole list.
const std::vector<HomeBanner> allHomeBanners {
    HomeBanner::stylesNotice, HomeBanner::soundLikeYou, HomeBanner::quietSpeaking};

// Fills a fresh store as a home state needs it; nothing reaches the preferences.
void homeSetup(SettingsStore& store, Lang lang, const HomeSetup& setup)
{
    // newUser switches two things together: the profile is made empty and the figures become
    // HomeStats::empty.
    Samples::loadSample(store, Samples::sampleProfile(lang, {.empty = setup.newUser}), Samples::WithTargets::no,
        setup.newUser ? HomeStats::empty : Samples::sampleStats());
    if (setup.privacyNotice) {
        store.setSignedIn(true);
        store.noteAccount(Samples::sampleAccount(setup.privacyNotice));
    }
    // Both callbacks below share this map, so the model reads back what it wrote, and the map
    // lives on with them after this function has returned.
    auto memory = std::make_shared<std::map<std::string, std::vector<std::string>>>();
    if (!setup.newUser)
        (*memory)["checklist.local.done"] = {"handsFree"};
    // An open checklist is marked by leaving the key out: a missing key reads back as no value,
    // not as an empty list.
    if (!setup.newUser && !setup.checklistOpen)
        (*memory)["checklist.local.closed"] = {"1"};
    HomeHistoryModel& home = store.home();
    // The clock and calendar are the samples' own, so neither is taken from the machine that draws
    // the image.
    home.setCollaborators({
        .now = [] { return Samples::sampleNow(); },
        .calendar = Samples::cairo(),
        .checklistMemory = GettingStartedMemory(
            [memory](const std::string& key) -> std::optional<std::vector<std::string>> {
                const auto found = memory->find(key);
                // Hands out a copy of the list, so a later write to the map does not change what
                // was read.
                return found == memory->end() ? std::nullopt : std::optional(found->second);
            },
            [memory](const std::string& key, const std::vector<std::string>& list) { (*memory)[key] = list; }),
    });
    // Captures the mode by value, because the model may ask for it after setup is gone.
    home.setMode([mode = setup.mode] { return std::optional(mode); });
    home.setEntries(setup.entries);
    for (const HomeBanner banner : setup.closed)
        store.closeBanner(HomeBanners::key(banner));
    store.setPage(MainPage::home);
}

using Further = std::function<void(SettingsStore&, Lang)>;

// The returned function owns both arguments and only reads them, so it can be called for one store
// after another and in either language.
TableSetup homeState(HomeSetup setup, Further further = {})
{
    return [setup = std::move(setup), further = std::move(further)](SettingsStoreObject& store, Lang lang) {
        homeSetup(store.store(), lang, setup);
        // Most states pass no further step, and calling an empty std::function would throw.
        if (further)
            further(store.store(), lang);
    };
}

// Keeps the undo flag of the entries off; "home-history-undo" needs it on and so builds its
// HomeSetup itself.
HomeSetup sampleHistory(bool checklistOpen, std::vector<HomeBanner> closed = {})
{
    return HomeSetup {
        .entries = Samples::historyEntries(false),
        .checklistOpen = checklistOpen,
        .closed = std::move(closed),
    };
}

SnapshotState sheetState(std::string name, HistorySheet::Kind kind)
{
    return SnapshotState {
        .name = std::move(name),
        .size = QSize(HistoryConfirmSheet::sheetWidth, 0),
        .build = [kind](SettingsStoreObject& store, Lang lang) -> QWidget* {
            // Must come before list(), whose rows are made from the entries set here.
            homeSetup(store.store(), lang, sampleHistory(true));
            HomeHistoryModel& home = store.store().home();
            const HistoryList list = home.list(Samples::sampleNow(), lang == Lang::ar);
            // Found by id and not by position, so the order of the list does not matter. Without a
            // row "d" the sheet would be built with this default row.
            HistoryRow row;
            for (const HistoryRow& candidate : list.rows())
                if (candidate.id == "d")
                    row = candidate;
            return new HistoryConfirmSheet(HistorySheet {.kind = kind, .row = row}, home, lang);
        },
    };
}

} // namespace

// Builds the whole table on each call but runs none of its setups. The one found is returned as a
// copy, since the table ends with the call.
TableSetup HomeStates::setup(std::string_view name)
{
    const AccountFeatures allOn {.cloudStorage = true, .context = true, .improve = true};
    // The keys view string literals, which last as long as the program. A name listed twice would
    // silently keep only one of its two setups.
    const std::map<std::string_view, TableSetup> setups {
        {"home-history-top",
            homeState(sampleHistory(true),
                [](SettingsStore& store, Lang) {
                    HomeHistoryModel& home = store.home();
                    home.setHovered("b");
                    // A copy: the toggle and the progress of 2.3 out of 6.0 reach the model only
                    // through setPlayback below.
                    HistoryPlayback playback = home.playback();
                    (void)playback.toggle("b");
                    playback.progress("b", 2.3, 6.0);
                    home.setPlayback(playback);
                })},
        {"home-history-older", homeState(sampleHistory(false, allHomeBanners))},
        {"home-history-menu",
            homeState(sampleHistory(false, allHomeBanners),
                [](SettingsStore& store, Lang) { store.home().setMenuRow("d"); })},
        {"home-history-undo",
            homeState(
                HomeSetup {.entries = Samples::historyEntries(true), .checklistOpen = false, .closed = allHomeBanners},
                [](SettingsStore& store, Lang lang) {
                    // Takes title, hint and keys from HistoryCopy, for the default shortcuts and
                    // the language of the image, so the toast follows the wording kept there.
                    const HistoryToast copied
                        = HistoryCopy::copiedToast(true, ShortcutSet::defaults(), lang == Lang::ar);
                    store.show(Toast {"snapshot-copied", copied.title, {}, true, copied.hintLead, copied.keys});
                })},
        {"home-history-empty", homeState(HomeSetup {.newUser = true})},
        // The desktop's shortcut service holds the talk key: the line names the key the user gave it there, or
        // says it is the desktop's while it has none.
        {"home-history-empty-desktop-key",
            homeState(HomeSetup {.newUser = true},
                [](SettingsStore& store, Lang) {
                    // Binds the talk key alone; the unbound state below passes an empty
                    // DesktopKeys instead.
                    store.setDesktopKeys(DesktopKeys {{{ShortcutAction::pushToTalk, "F9"}}});
                })},
        // Only X applications hear the talk key (GNOME outside the input group): the line says so.
        {"home-history-empty-x-clients-only",
            homeState(HomeSetup {.newUser = true},
                [](SettingsStore& store, Lang) { store.setKeySource(KeySource::xClientsOnly); })},
        {"home-history-empty-desktop-unbound",
            homeState(
                HomeSetup {.newUser = true}, [](SettingsStore& store, Lang) { store.setDesktopKeys(DesktopKeys {}); })},
        // The keyring stays locked: nothing is kept until it is unlocked.
        {"home-history-paused",
            homeState(HomeSetup {.newUser = true}, [](SettingsStore& store, Lang) { store.setHistoryPaused(true); })},
        {"home-checklist-4", homeState(sampleHistory(true))},
        {"home-history-disabled",
            homeState(HomeSetup {.entries = Samples::historyEntries(false),
                .checklistOpen = false,
                .closed = allHomeBanners,
                .mode = LocalStorageMode::never})},
        {"home-banner-quiet", homeState(sampleHistory(false, {HomeBanner::stylesNotice, HomeBanner::soundLikeYou}))},
        {"home-banner-soundlikeyou", homeState(sampleHistory(false, {HomeBanner::stylesNotice}))},
        {"home-banner-styles", homeState(sampleHistory(false))},
        {"home-privacy-notice",
            homeState(HomeSetup {.entries = Samples::historyEntries(false), .privacyNotice = allOn})},
        {"home-privacy-notice-880",
            homeState(HomeSetup {.entries = Samples::historyEntries(false), .privacyNotice = allOn})},
        {"home-privacy-notice-improve-only",
            homeState(HomeSetup {.entries = Samples::historyEntries(false),
                .privacyNotice = AccountFeatures {.cloudStorage = false, .context = true, .improve = true}})},
        {"home-guide",
            homeState(sampleHistory(false, {HomeBanner::stylesNotice, HomeBanner::soundLikeYou}),
                [](SettingsStore& store, Lang) { store.home().setGuideOpen(true); })},
        {"home-search",
            homeState(sampleHistory(false, allHomeBanners),
                [](SettingsStore& store, Lang) { store.home().setQuery("budget"); })},
    };
    const auto found = setups.find(name);
    return found == setups.end() ? TableSetup {} : found->second;
}

// Both sheets show the same row "d" over the same history and differ only in their kind.
std::vector<SnapshotState> HomeStates::sheetStates()
{
    return {
        sheetState("home-sheet-delete", HistorySheet::Kind::deleteRow),
        sheetState("home-sheet-flag", HistorySheet::Kind::flag),
    };
}

} // namespace zorvi::app

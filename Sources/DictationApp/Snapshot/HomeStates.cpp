#include "Snapshot/HomeStates.h"

#include "History/HistoryCopy.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "MainPages/Home/HistoryConfirmSheet.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/GettingStartedMemory.h"
#include "Onboarding/HomeBanner.h"
#include "Profile/AccountInfo.h"
#include "Snapshot/HomeSamples.h"
#include "Snapshot/SnapshotClock.h"
#include "Windows/MainView.h"

#include <map>
#include <memory>

namespace zorvi::app {

namespace {

constexpr QSize homeWindow {1000, 700};
constexpr QSize homeWindowNarrow {880, 700};

struct HomeSetup {
    std::vector<HistoryEntry> entries {};
    bool newUser {false};
    bool checklistOpen {true};
    std::vector<HomeBanner> closed {};
    LocalStorageMode mode {LocalStorageMode::store};
    std::optional<AccountFeatures> privacyNotice {};
};

const std::vector<HomeBanner> allHomeBanners {
    HomeBanner::stylesNotice, HomeBanner::soundLikeYou, HomeBanner::quietSpeaking};

// Fills a fresh store as a home state needs it; nothing reaches the preferences.
void homeSetup(SettingsStore& store, Lang lang, const HomeSetup& setup)
{
    HomeSamples::loadProfile(store, lang, setup.newUser);
    store.setStats(setup.newUser ? HomeStats::empty : HomeSamples::stats());
    if (setup.privacyNotice) {
        store.setSignedIn(true);
        store.noteAccount(AccountInfo {.userId = "user_sample",
            .email = "layla.hassan@example.com",
            .name = "Layla Hassan",
            .features = setup.privacyNotice});
    }
    auto memory = std::make_shared<std::map<std::string, std::vector<std::string>>>();
    if (!setup.newUser)
        (*memory)["checklist.local.done"] = {"handsFree"};
    if (!setup.newUser && !setup.checklistOpen)
        (*memory)["checklist.local.closed"] = {"1"};
    HomeHistoryModel& home = store.home();
    home.setCollaborators({
        .now = [] { return SnapshotClock::sampleNow(); },
        .calendar = HistoryCalendar {std::string(SnapshotClock::timeZone)},
        .checklistMemory = GettingStartedMemory(
            [memory](const std::string& key) -> std::optional<std::vector<std::string>> {
                const auto found = memory->find(key);
                return found == memory->end() ? std::nullopt : std::optional(found->second);
            },
            [memory](const std::string& key, const std::vector<std::string>& list) { (*memory)[key] = list; }),
    });
    home.setMode([mode = setup.mode] { return std::optional(mode); });
    home.setEntries(setup.entries);
    for (const HomeBanner banner : setup.closed)
        store.closeBanner(HomeBanners::key(banner));
    store.setPage(MainPage::home);
}

using Further = std::function<void(SettingsStore&, Lang)>;

SnapshotState homeState(std::string name, HomeSetup setup, Further further = {}, QSize size = homeWindow,
    SnapshotWriter::ScrollToEnd scroll = SnapshotWriter::ScrollToEnd::no)
{
    return SnapshotState {
        .name = std::move(name),
        .size = size,
        .build
        = [setup = std::move(setup), further = std::move(further)](SettingsStoreObject& store, Lang lang) -> QWidget* {
            homeSetup(store.store(), lang, setup);
            if (further)
                further(store.store(), lang);
            return new MainView(store);
        },
        .scroll = scroll,
    };
}

HomeSetup sampleHistory(bool checklistOpen, std::vector<HomeBanner> closed = {})
{
    return HomeSetup {
        .entries = HomeSamples::historyEntries(false),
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
            homeSetup(store.store(), lang, sampleHistory(true));
            HomeHistoryModel& home = store.store().home();
            const HistoryList list = home.list(SnapshotClock::sampleNow(), lang == Lang::ar);
            HistoryRow row;
            for (const HistoryRow& candidate : list.rows())
                if (candidate.id == "d")
                    row = candidate;
            return new HistoryConfirmSheet(HistorySheet {.kind = kind, .row = row}, home, lang);
        },
    };
}

} // namespace

std::vector<SnapshotState> HomeStates::states()
{
    const AccountFeatures allOn {.cloudStorage = true, .context = true, .improve = true};
    return {
        homeState("home-history-top", sampleHistory(true),
            [](SettingsStore& store, Lang) {
                HomeHistoryModel& home = store.home();
                home.setHovered("b");
                HistoryPlayback playback = home.playback();
                (void)playback.toggle("b");
                playback.progress("b", 2.3, 6.0);
                home.setPlayback(playback);
            }),
        homeState("home-history-older", sampleHistory(false, allHomeBanners), {}, homeWindow,
            SnapshotWriter::ScrollToEnd::yes),
        homeState(
            "home-history-menu", sampleHistory(false, allHomeBanners),
            [](SettingsStore& store, Lang) { store.home().setMenuRow("d"); }, homeWindow,
            SnapshotWriter::ScrollToEnd::yes),
        homeState("home-history-undo",
            HomeSetup {.entries = HomeSamples::historyEntries(true), .checklistOpen = false, .closed = allHomeBanners},
            [](SettingsStore& store, Lang lang) {
                const HistoryToast copied = HistoryCopy::copiedToast(true, ShortcutSet::defaults(), lang == Lang::ar);
                store.show(Toast {"snapshot-copied", copied.title, {}, true, copied.hintLead, copied.keys});
            }),
        homeState("home-history-empty", HomeSetup {.newUser = true}),
        homeState("home-checklist-4", sampleHistory(true)),
        homeState("home-history-disabled",
            HomeSetup {.entries = HomeSamples::historyEntries(false),
                .checklistOpen = false,
                .closed = allHomeBanners,
                .mode = LocalStorageMode::never}),
        homeState("home-banner-quiet", sampleHistory(false, {HomeBanner::stylesNotice, HomeBanner::soundLikeYou})),
        homeState("home-banner-soundlikeyou", sampleHistory(false, {HomeBanner::stylesNotice})),
        homeState("home-banner-styles", sampleHistory(false)),
        homeState(
            "home-privacy-notice", HomeSetup {.entries = HomeSamples::historyEntries(false), .privacyNotice = allOn}),
        homeState("home-privacy-notice-880",
            HomeSetup {.entries = HomeSamples::historyEntries(false), .privacyNotice = allOn}, {}, homeWindowNarrow),
        homeState("home-privacy-notice-improve-only",
            HomeSetup {.entries = HomeSamples::historyEntries(false),
                .privacyNotice = AccountFeatures {.cloudStorage = false, .context = true, .improve = true}}),
        homeState("home-guide", sampleHistory(false, {HomeBanner::stylesNotice, HomeBanner::soundLikeYou}),
            [](SettingsStore& store, Lang) { store.home().setGuideOpen(true); }),
        homeState("home-search", sampleHistory(false, allHomeBanners),
            [](SettingsStore& store, Lang) { store.home().setQuery("budget"); }),
    };
}

std::vector<SnapshotState> HomeStates::sheetStates()
{
    return {
        sheetState("home-sheet-delete", HistorySheet::Kind::deleteRow),
        sheetState("home-sheet-flag", HistorySheet::Kind::flag),
    };
}

} // namespace zorvi::app

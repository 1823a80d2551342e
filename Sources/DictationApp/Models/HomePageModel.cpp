/*
 * Decides what the home page shows and tells its views which part to redraw. The store and its
 * history model hold the data; this class caches the built list plus the values it last reported.
 * The history model has a single change hook, which the constructor takes over and the destructor
 * gives up if it is still its own. Each call of that hook is compared with the cached values, so
 * one coarse notification becomes the few specific signals that apply. Rebuilding the list goes
 * through one function that returns early when its inputs are unchanged.
 */
#include "Models/HomePageModel.h"

#include "Adapters/History/AppIcons.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Interface/L10n.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/PermissionSetup.h"
#include "Onboarding/PrivacyNotice.h"
#include "SettingsStore/SettingsStore.h"
#include "Text/BidiText.h"

namespace zorvi::app {

namespace {

// The history model's change hook as a page model sets it, so that a page
// going away after its successor came clears only its own hook.
struct HomeChangeHook {
    // Identifies the page that set the hook. A named struct is needed because
    // `std::function::target` can only find a callable whose type can be spelled out, which a bare
    // lambda's cannot.
    HomePageModel* owner;
    std::function<void()> changed;
    void operator()() const { changed(); }
};

} // namespace

HomePageModel::HomePageModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_icons(store.appIcons())
{
    HomeHistoryModel& home = history();
    // The seen values are filled before the hook is set, so the first notification reports only
    // what changed after construction, not the state the page started with.
    m_seenHovered = home.hovered();
    m_seenMenuRow = home.menuRow();
    m_seenPlaying = home.playback().playing;
    m_seenPositions = home.playback().positions;
    m_seenSheet = home.sheet() ? std::optional(home.sheet()->id()) : std::nullopt;
    m_seenGuide = home.guideOpen();
    m_seenCardRevision = home.cardRevision();
    m_seenLoading = home.loading();
    // Assigning replaces the hook of an earlier page that may still be alive; from here on only
    // this page hears the history model.
    home.onChange = HomeChangeHook {this, [this] { historyModelChanged(); }};
    rebuildList();

    // The list is rebuilt before the signal goes out, so a view that reads it in response already
    // gets the one for the new language.
    connect(&store, &SettingsStoreObject::langChanged, this, [this] {
        rebuildList();
        Q_EMIT langChanged();
    });
    connect(&store, &SettingsStoreObject::statsChanged, this, &HomePageModel::statsChanged);
    // The clock is an input of the list as well as of the figures, so both are refreshed when it
    // moves.
    connect(&store, &SettingsStoreObject::nowChanged, this, [this] {
        rebuildList();
        Q_EMIT statsChanged();
    });
    connect(&store, &SettingsStoreObject::historyResetChanged, this, &HomePageModel::historyResetChanged);
    // The empty list's line names the talk key, which the set or the desktop changes.
    connect(&store, &SettingsStoreObject::shortcutsChanged, this, &HomePageModel::listChanged);
    // So does a history paused while the keyring stays locked.
    connect(&store, &SettingsStoreObject::historyPausedChanged, this, &HomePageModel::listChanged);
    for (auto signal : {&SettingsStoreObject::profileChanged, &SettingsStoreObject::bannersChanged,
             &SettingsStoreObject::fetchedAccountChanged, &SettingsStoreObject::pendingStyleChanged})
        connect(&store, signal, this, &HomePageModel::teachingChanged);
    if (m_icons)
        connect(m_icons, &AppIcons::found, this, &HomePageModel::iconsChanged);
}

HomePageModel::~HomePageModel()
{
    // `target` gives null when the hook is empty or holds another type, and the owner check spares
    // a successor's hook. Leaving our own in place would let the history model call into a
    // destroyed page.
    std::function<void()>& hook = history().onChange;
    if (const auto* ours = hook.target<HomeChangeHook>(); ours && ours->owner == this)
        hook = nullptr;
}

Lang HomePageModel::lang() const
{
    return m_store.store().lang();
}

const HomeStats& HomePageModel::stats() const
{
    return m_store.store().stats();
}

TimePoint HomePageModel::now() const
{
    return m_store.store().now();
}

const ShortcutSet& HomePageModel::shortcuts() const
{
    return m_store.store().shortcuts();
}

HomeHistoryModel& HomePageModel::history() const
{
    return m_store.store().home();
}

std::optional<QImage> HomePageModel::appIcon(const std::string& appId) const
{
    // The `QPointer` is null when the store has no icon source and becomes null if that object is
    // destroyed.
    if (!m_icons)
        return std::nullopt;
    return m_icons->icon(appId);
}

bool HomePageModel::historyReset() const
{
    return m_store.store().historyReset();
}

void HomePageModel::dismissHistoryReset()
{
    m_store.store().setHistoryReset(false);
}

// The slot holds one element, picked by priority: privacy notice, then banner, then checklist,
// then nothing. With a visible checklist and a banner that `choose` returns, the banner wins, and
// the checklist appears only once no banner is chosen.
HomePageModel::Teaching HomePageModel::teaching() const
{
    const SettingsStore& store = m_store.store();
    const ProfileView* profile = store.profile() ? &*store.profile() : nullptr;
    const GettingStarted checklist = history().checklist(profile);
    const std::set<std::string>& closed = store.banners().closed();
    const auto& account = store.fetchedAccount();
    const std::optional<std::string> userId = store.accountUserId();
    // The notice needs a fetched account, its features and a user id; if one is missing, the
    // choice falls through to the banners.
    if (account && account->features && userId && PrivacyNotice::shouldShow(account->features, userId, closed))
        return PrivacySlot {*userId};
    if (const auto banner = HomeBanners::choose(checklist.visible(), closed, store.style().hasTones()))
        return *banner;
    if (checklist.visible())
        return checklist;
    return std::monostate {};
}

void HomePageModel::skip(ChecklistItem item)
{
    history().skipChecklistItem(item);
}

void HomePageModel::closeChecklist()
{
    history().closeChecklist();
}

void HomePageModel::closeBanner(HomeBanner banner)
{
    m_store.store().closeBanner(HomeBanners::key(banner));
}

void HomePageModel::actOn(HomeBanner banner)
{
    SettingsStore& store = m_store.store();
    switch (banner) {
    case HomeBanner::stylesNotice:
        closeBanner(banner);
        store.setPage(MainPage::transforms);
        return;
    case HomeBanner::soundLikeYou:
        // The banner stays until it is closed or a tone is set.
        store.setPage(MainPage::style);
        store.openWizard();
        return;
    // Opens the guide on this page without closing the banner.
    case HomeBanner::quietSpeaking:
        setGuideOpen(true);
        return;
    }
}

void HomePageModel::closePrivacyNotice(const std::string& userId)
{
    m_store.store().closeBanner(PrivacyNotice::key(userId));
}

void HomePageModel::openPrivacyNotice(const std::string& userId)
{
    closePrivacyNotice(userId);
    openDataPrivacy();
}

void HomePageModel::openDataPrivacy()
{
    m_store.store().openSettings(SettingsPanel::dataPrivacy);
}

bool HomePageModel::guideOpen() const
{
    return history().guideOpen();
}

void HomePageModel::setGuideOpen(bool open)
{
    history().setGuideOpen(open);
}

const std::string& HomePageModel::query() const
{
    return history().query();
}

void HomePageModel::setQuery(std::string query)
{
    history().setQuery(std::move(query));
}

HomePageModel::Section HomePageModel::section() const
{
    switch (m_list.state) {
    case HistoryListState::disabled:
        return Section::off;
    case HistoryListState::empty:
        // Until the first answer the list is unknown, not empty.
        return history().loading() ? Section::loading : Section::empty;
    case HistoryListState::noMatches:
        return Section::noMatches;
    case HistoryListState::rows:
        return Section::rows;
    }
    // Reached only if the state matches none of the cases above.
    return Section::empty;
}

std::string HomePageModel::emptyLine() const
{
    const Lang language = lang();
    // The pause is checked first, because its line does not name the talk key.
    if (m_store.store().historyPaused())
        return std::string(L10n::t(K::historyPaused, language));
    std::string label = m_store.store().talkKey().spoken(language);
    // A talk key without a spoken name falls back to a general phrase, so the placeholder is never
    // filled with an empty label.
    if (label.empty())
        label = std::string(L10n::t(K::yourDictationKey, language));
    // A key name in Latin letters inside an Arabic sentence could otherwise reorder the text
    // around it.
    if (language == Lang::ar)
        label = BidiText::isolate(label);
    return L10n::replacing(
        L10n::t(PermissionSetup::historyEmptyLine(m_store.store().keySource()), language), "{0}", label);
}

std::string HomePageModel::noMatchesLine() const
{
    const Lang language = lang();
    const std::string shown = language == Lang::ar ? BidiText::isolate(query()) : query();
    return L10n::replacing(L10n::t(K::historyNoMatches, language), "{0}", shown);
}

void HomePageModel::shown()
{
    // The figures are counted again by the store's own rule (`SettingsStore::mainPageShown`).
    // The store answers off the main thread: the rows the model holds show
    // meanwhile, and a dictation saved while the page was away joins them then.
    history().appeared();
    // The storage mode, the clock or the language may have changed while the
    // page was away: the list is made again only if anything it is made of did.
    rebuildList();
}

void HomePageModel::historyModelChanged()
{
    const HomeHistoryModel& home = history();
    if (home.entries() != m_builtEntries || home.query() != m_builtQuery
        || home.serverRevision() != m_builtServerRevision) {
        // Has to be worked out before the rebuild, which overwrites `m_builtQuery` with the new
        // query and would make the two equal.
        const bool queryMoved = home.query() != m_builtQuery;
        rebuildList();
        if (queryMoved)
            Q_EMIT queryChanged();
    }
    // Loading tells only an empty list apart: rows stay as they are meanwhile.
    if (home.loading() != m_seenLoading) {
        m_seenLoading = home.loading();
        // Looks at the list after any rebuild above. If loading ends with no entries, the list is
        // unchanged but the section moves from loading to empty, so the views must be told. If
        // rows arrived in the same call, the rebuild has already announced them.
        if (m_list.state == HistoryListState::empty)
            Q_EMIT listChanged();
    }
    if (home.guideOpen() != m_seenGuide) {
        m_seenGuide = home.guideOpen();
        Q_EMIT guideChanged();
    }
    if (home.cardRevision() != m_seenCardRevision) {
        m_seenCardRevision = home.cardRevision();
        Q_EMIT teachingChanged();
    }
    // Sheets are compared by id, so a change within the same open item raises no signal here.
    const std::optional<std::string> sheet = home.sheet() ? std::optional(home.sheet()->id()) : std::nullopt;
    if (sheet != m_seenSheet) {
        m_seenSheet = sheet;
        Q_EMIT sheetChanged();
    }
    if (home.hovered() != m_seenHovered || home.menuRow() != m_seenMenuRow || home.playback().playing != m_seenPlaying
        || home.playback().positions != m_seenPositions) {
        // The values are stored before the signal, so a listener that triggers the hook again does
        // not get the same change reported twice.
        m_seenHovered = home.hovered();
        m_seenMenuRow = home.menuRow();
        m_seenPlaying = home.playback().playing;
        m_seenPositions = home.playback().positions;
        Q_EMIT rowStateChanged();
    }
}

void HomePageModel::rebuildList()
{
    const HomeHistoryModel& home = history();
    const SettingsStore& store = m_store.store();
    // The starting revision of -1 fails the last condition, so the first call builds even if the
    // other inputs equal their defaults. Later, the same entries with a moved clock still rebuild,
    // while a repeated call with nothing changed returns without a signal.
    if (home.entries() == m_builtEntries && home.query() == m_builtQuery
        && home.serverRevision() == m_builtServerRevision && store.now() == m_builtNow && store.lang() == m_builtLang
        && home.storageMode() == m_builtMode && m_builtServerRevision >= 0)
        return;
    m_builtEntries = home.entries();
    m_builtMode = home.storageMode();
    m_builtQuery = home.query();
    m_builtServerRevision = home.serverRevision();
    m_builtNow = store.now();
    m_builtLang = store.lang();
    // Built from the recorded time and language, so the list matches what the next comparison
    // checks against.
    m_list = home.list(m_builtNow, m_builtLang == Lang::ar);
    Q_EMIT listChanged();
}

} // namespace zorvi::app

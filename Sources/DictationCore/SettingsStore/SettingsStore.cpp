/*
 * Holds the signed-in profile and keeps it current: loads it, installs newer revisions, counts the
 * home figures and clears everything at sign-out. A load runs from `load` through `runLoads` and
 * `loadOnce` to `apply`, then fetches the catalogues, sends style edits still pending and finally
 * calls the waiting callers. Answers come back later, so each request remembers `m_session` and
 * compares it on return; `didSignOut` raises that number. State is changed first and announced
 * through `notify` afterwards, so a listener reads the new value.
 */
#include "SettingsStore/SettingsStore.h"

#include "SettingsStore/SystemSettingsControl.h"
#include "StandIns/SilentSoundPlayer.h"

#include "HomeHistory/HomeHistoryModel.h"
#include "InsightsPage/InsightsPageModel.h"
#include "Onboarding/GettingStartedMemory.h"

#include "DataExport/DataExportFlow.h"
#include "Profile/ProfileServicePort.h"
#include "Profile/ProfileShortcuts.h"
#include "Settings/SignOutGate.h"
#include "StandIns/NoPermissionProbe.h"
#include "Support/Defaults.h"
#include "SupportMessages/SupportSheet.h"

namespace zorvi {

// Members are initialised in the order the header declares them, not the order written here.
// `m_defaults` and `m_clock` must stay declared ahead of the cache, the language, the theme,
// `m_now` and the page models, which read them.
SettingsStore::SettingsStore(Collaborators collaborators)
    : m_client(collaborators.client.get())
    , m_defaults(collaborators.defaults.get())
    , m_clock(collaborators.now.get())
    , m_newId(collaborators.newId.get())
    , m_schedule(collaborators.schedule.get())
    , m_cache(m_defaults)
    , m_lang(m_cache.uiLanguage())
    , m_banners(m_defaults)
    , m_theme(ThemeChoices::load(*m_defaults))
    , m_now(m_clock())
    , m_metricsLines(std::move(collaborators.metricsLines))
    , m_statsCalendar(std::move(collaborators.calendar))
    , m_background(std::move(collaborators.background))
    , m_onMain(std::move(collaborators.onMain))
    , m_styleTargets(m_cache.styleTargets())
    , m_pendingStyle(m_cache.pendingStyle())
    , m_diagnostics(std::move(collaborators.diagnostics))
    , m_permissions(
          collaborators.permissions ? std::move(collaborators.permissions) : std::make_shared<NoPermissionProbe>())
    , m_home(std::make_shared<HomeHistoryModel>(HomeHistoryModel::Collaborators {
          .now = m_clock,
          .checklistMemory = GettingStartedMemory::inDefaults(m_defaults),
      }))
    , m_insights(std::make_shared<InsightsPageModel>(InsightsPageModel::Collaborators {
          .now = m_clock,
          .after = m_schedule,
      }))
{
    m_system = std::make_shared<SystemSettingsControl>(m_defaults, std::make_shared<SilentSoundPlayer>());
    m_insights->onChange = [this] { notify(StoreChange::insights); };
    m_transformsPage = std::make_unique<TransformsPageState>(transformsPageBackend());
    m_transformsPage->onChange = [this] { notify(StoreChange::transformsPage); };
    m_transformsPage->onRecordingChanged = [this](bool recording) {
        // Reset at the start and at the stop alike, so that keys of an unfinished chord do not run
        // into the next recording.
        m_chordRecorder.reset();
        if (onRecordShortcut)
            onRecordShortcut(recording);
    };
}

// Marks the dictionary caches out of date before calling `onChange`, so a listener that reads the
// rows at once gets them rebuilt. A search change leaves the index current, since the search only
// picks among its rows.
void SettingsStore::notify(StoreChange change)
{
    // Every change of what the dictionary's rows are made from is announced here.
    if (change == StoreChange::profile || change == StoreChange::dictionaryFilter
        || change == StoreChange::dictionarySort)
        m_dictionaryIndexCurrent = false;
    if (change == StoreChange::profile || change == StoreChange::search || change == StoreChange::dictionaryFilter
        || change == StoreChange::dictionarySort)
        m_dictionaryRowsCurrent = false;
    if (onChange)
        onChange(change);
}

// Prefers the fetched account, whereas `accountName` and `accountEmail` ask the profile first.
std::optional<std::string> SettingsStore::accountUserId() const
{
    if (m_fetchedAccount)
        return m_fetchedAccount->userId;
    if (m_profile && m_profile->account)
        return m_profile->account->userId;
    return std::nullopt;
}

// An empty name counts as none, so the search moves on to the fetched account.
std::optional<std::string> SettingsStore::accountName() const
{
    if (m_profile && m_profile->account && m_profile->account->name && !m_profile->account->name->empty())
        return m_profile->account->name;
    if (m_fetchedAccount && m_fetchedAccount->name && !m_fetchedAccount->name->empty())
        return m_fetchedAccount->name;
    return std::nullopt;
}

// The first account found settles the answer, whatever its email holds; the sign-in email serves
// only while there is no account at all.
std::optional<std::string> SettingsStore::accountEmail() const
{
    if (m_profile && m_profile->account)
        return m_profile->account->email;
    if (m_fetchedAccount)
        return m_fetchedAccount->email;
    return m_signInEmail;
}

void SettingsStore::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    notify(StoreChange::signedIn);
}

void SettingsStore::setSignInEmail(std::optional<std::string> email)
{
    m_signInEmail = std::move(email);
    notify(StoreChange::signInEmail);
}

void SettingsStore::setSignOffNameDraft(std::string draft)
{
    m_signOffNameDraft = std::move(draft);
    notify(StoreChange::signOffNameDraft);
}

void SettingsStore::publishSync()
{
    const SyncChip chip = m_sync.chip();
    if (chip == m_syncChip)
        return;
    m_syncChip = chip;
    notify(StoreChange::syncChip);
}

void SettingsStore::setUnreachable(bool unreachable)
{
    m_unreachable = unreachable;
    notify(StoreChange::unreachable);
}

void SettingsStore::load(Done done)
{
    // Queued before asking for a load, so a caller that finds one already running is still
    // answered when that one ends.
    if (done)
        m_loadWaiters.push_back(std::move(done));
    if (!m_sync.requestLoad())
        return;
    runLoads(m_session);
}

void SettingsStore::runLoads(int session)
{
    publishSync();
    loadOnce(m_alive.weakly([this, session](bool success) {
        const bool current = session == m_session;
        // A load that began before a sign-out is reported as dropped, so its result does not count
        // for the session now running.
        const bool followUp = current ? m_sync.loadFinished(success, m_clock()) : m_sync.loadDropped();
        publishSync();
        if (followUp) {
            // Takes the current session rather than the captured one: after a sign-out in between,
            // the follow-up belongs to the new session and its profile may be installed.
            runLoads(m_session);
            return;
        }
        // Style edits made while the service was out of reach go now; the callers wait for them.
        if (success && current && !m_pendingStyle.isEmpty()) {
            flushStyle(true, m_alive.weakly([this](WriteOutcome) { resumeWaiters(); }));
            return;
        }
        resumeWaiters();
    }));
}

void SettingsStore::resumeWaiters()
{
    // The list is emptied before anyone is called. A waiter that calls `load` again then joins a
    // fresh list instead of growing the one being walked.
    std::vector<Done> waiters = std::exchange(m_loadWaiters, {});
    for (Done& waiter : waiters)
        waiter();
}

void SettingsStore::loadOnce(std::function<void(bool)> done)
{
    const int session = m_session;
    m_client->get(m_alive.weakly([this, session, done](ProfileRetry::Outcome outcome) {
        const auto* view = std::get_if<ProfileView>(&outcome);
        // Without a profile the catalogues are skipped, but the figures are still counted, as they
        // come from this computer's log.
        if (!view) {
            setUnreachable(true);
            refreshStats();
            done(false);
            return;
        }
        // A late answer from an earlier session installs no profile, yet the catalogues still load
        // and `done` gets true; `runLoads` makes the session check of its own.
        if (session == m_session) {
            if (SyncStatus::shouldApply(view->revision, m_profile ? std::optional(m_profile->revision) : std::nullopt))
                apply(*view);
            checkKnownAccount();
        }
        loadCatalogues([this, done] {
            setUnreachable(false);
            refreshStats();
            done(true);
        });
    }));
}

// Asks for the presets first and the style targets second, skipping what is already there. A
// failed answer does not fail the load: `done` runs on every path, and the next load asks again.
void SettingsStore::loadCatalogues(std::function<void()> done)
{
    auto targets = [this, done] {
        // A flag is needed because the list itself may already be filled from the cache, which
        // says nothing about whether the service was asked.
        if (m_styleTargetsFetched) {
            done();
            return;
        }
        m_client->styleTargets(m_alive.weakly([this, done](std::optional<std::vector<StyleTarget>> answer) {
            if (answer && !answer->empty()) {
                m_styleTargets = std::move(*answer);
                m_styleTargetsFetched = true;
                m_cache.setStyleTargets(m_styleTargets);
                notify(StoreChange::styleTargets);
            }
            done();
        }));
    };
    if (!m_presetLists.presets.empty()) {
        targets();
        return;
    }
    m_client->presets(m_alive.weakly([this, targets](std::optional<SpellingPresetLists> answer) {
        if (answer) {
            m_presetLists = std::move(*answer);
            notify(StoreChange::presetLists);
        }
        targets();
    }));
}

void SettingsStore::apply(const ProfileView& view)
{
    std::optional<UserSettings> previous;
    // Copied before the profile is replaced, as the comparison further down needs the old
    // settings.
    if (m_profile)
        previous = m_profile->settings;
    m_profile = view;
    notify(StoreChange::profile);

    const UserSettings& settings = view.settings;
    m_cache.update(settings);
    // A list that did not read completely is no account of which transforms exist.
    if (!view.transformsIncomplete) {
        std::vector<std::string> ids;
        for (const CustomTransform& transform : view.transforms)
            ids.push_back(transform.id);
        m_cache.setCustomTransformIds(ids);
    }
    // While the user is typing in the field, the draft is left alone so that an arriving profile
    // does not overwrite it.
    if (!m_signOffNameFocused && settings.styles.signOff.name)
        setSignOffNameDraft(*settings.styles.signOff.name);
    // Every answer carries the settings; a view built for the language is built
    // again only when it changed, so that a save does not take the focus or the
    // selection from the field the user is in.
    if (const Lang lang = settings.uiLanguage == "ar" ? Lang::ar : Lang::en; lang != m_lang) {
        // Only "ar" selects Arabic; any other value gives English.
        m_lang = lang;
        notify(StoreChange::lang);
    }
    // With no earlier profile, as after a sign-out, the settings count as changed even if they
    // equal those of the last session.
    if ((!previous || *previous != settings) && onSettingsChanged)
        onSettingsChanged(settings);
    if (auto pruned = ProfileShortcuts::pruned(m_shortcuts, view); pruned && onApplyShortcuts)
        onApplyShortcuts(*pruned);
    closeGoneSnippetEditor();
}

// Announces a user id once, until a different one appears. While no id is known, the last
// announced one is kept.
void SettingsStore::checkKnownAccount()
{
    auto userId = accountUserId();
    if (!userId || userId == m_knownAccount)
        return;
    m_knownAccount = userId;
    if (onKnownAccountChanged)
        onKnownAccountChanged(*userId);
}

// Without a gate, nothing counts as holding.
bool SettingsStore::refreshAllowed() const
{
    return m_accountsEnabled && m_signedIn && !(m_signOutGate && m_signOutGate->isHolding());
}

void SettingsStore::refreshNow()
{
    if (refreshAllowed())
        load();
}

void SettingsStore::refreshIfDue()
{
    if (refreshAllowed() && m_sync.isDue(m_clock()))
        load();
}

void SettingsStore::reloadAccount()
{
    if (!refreshAllowed() || m_accountReloading)
        return;
    m_accountReloading = true;
    const int session = m_session;
    m_client->account(m_alive.weakly([this, session](std::optional<AccountInfo> account) {
        if (account && session == m_session)
            noteAccount(*account);
        // Cleared for an answer from an old session too, or no later reload could start. It comes
        // after `noteAccount`, so a reload requested from the hooks it runs is ignored.
        m_accountReloading = false;
    }));
}

void SettingsStore::noteAccount(const AccountInfo& account)
{
    // Stored before `checkKnownAccount`, which reads the user id from here first.
    m_fetchedAccount = account;
    notify(StoreChange::fetchedAccount);
    checkKnownAccount();
    if (onAccountNoted)
        onAccountNoted();
}

void SettingsStore::refreshStats()
{
    m_now = m_clock();
    notify(StoreChange::now);
    if (!m_metricsLines)
        return;
    const int asked = ++m_statsAsked;
    auto publish = m_alive.weakly([this, asked](const HomeStats& stats) {
        // Counts may finish out of order. If count 2 arrives before count 1, `m_statsApplied` is 2
        // and count 1 is dropped, because 1 <= 2.
        if (asked <= m_statsApplied)
            return;
        m_statsApplied = asked;
        setStats(stats);
    });
    auto onMain = m_onMain ? m_onMain : [](std::function<void()> work) { work(); };
    // Everything the count needs is captured by value, so the background work reads no member of
    // the store. `lines` is called there too and must tolerate running off the main thread; only
    // `publish` goes back through `onMain`.
    auto count = [lines = m_metricsLines, now = m_now, calendar = m_statsCalendar, publish = std::move(publish),
                     onMain = std::move(onMain)] {
        HomeStats stats = HomeStats::compute(lines(), now, calendar);
        onMain([publish, stats = std::move(stats)] { publish(stats); });
    };
    if (m_background)
        m_background(std::move(count));
    else
        count();
}

void SettingsStore::setStats(HomeStats stats)
{
    if (stats == m_stats)
        return;
    m_stats = std::move(stats);
    notify(StoreChange::stats);
}

void SettingsStore::didSignOut()
{
    // Raised before anything is announced, so that requests still under way already count as old
    // when the listeners run.
    ++m_session;
    m_signedIn = false;
    notify(StoreChange::signedIn);
    m_profile.reset();
    notify(StoreChange::profile);
    m_fetchedAccount.reset();
    notify(StoreChange::fetchedAccount);
    m_signInEmail.reset();
    notify(StoreChange::signInEmail);
    m_importScreen.reset();
    notify(StoreChange::importScreen);
    m_sync.reset();
    publishSync();
    if (m_dataExport)
        m_dataExport->reset();
    setDataSheet(std::nullopt);
    closeSupport();
    // Edits not yet sent belong to the account that left. Kept, they would be flushed into the
    // next account's profile after its first successful load.
    setPendingStyle({});
    setWizard(std::nullopt);
    snippetsSignedOut();
    // The sheet shows the account's figures.
    closeShare();
    // A running deletion keeps its sheet open, since its outcome is still to come.
    if (m_sheet && std::holds_alternative<DeleteAccountSheet>(*m_sheet) && !m_form.deleting)
        setSheet(std::nullopt);
}

void SettingsStore::settingsWindowClosed()
{
    m_windowOpen = false;
    // A deletion under way goes on without the window, so its sheet and the held sign-out stay.
    if (m_form.deleting)
        return;
    if (m_sheet && std::holds_alternative<DeleteAccountSheet>(*m_sheet))
        setSheet(std::nullopt);
    // A sign-out held for a deletion that will not happen now is dropped.
    if (m_signOutGate && m_signOutGate->isHolding())
        m_signOutGate->end();
}

// Each limit is met at the first tick at or after it: a toast shown at second 10 with a duration
// of 5 ends at the first tick from second 15 on.
void SettingsStore::tick()
{
    const TimePoint now = m_clock();
    if (m_toast && now - m_toastShownAt >= toastDuration) {
        m_toast.reset();
        notify(StoreChange::toast);
    }
    if (m_highlightedRow && now - m_highlightedAt >= highlightDuration) {
        m_highlightedRow.reset();
        notify(StoreChange::highlightedRow);
    }
    // The stored retry is taken out before it runs, so it runs once and may itself store another
    // without having it cleared afterwards.
    if (m_deletionRetry && now >= m_deletionRetryAt)
        std::exchange(m_deletionRetry, nullptr)();
}

bool SettingsStore::awaitsTick() const
{
    // A failed deletion schedules its retry without a change to announce: the
    // whole deletion counts, from its start to its outcome.
    return m_toast || m_highlightedRow || m_deletionRetry || m_form.deleting;
}

} // namespace zorvi

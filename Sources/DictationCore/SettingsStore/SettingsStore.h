#pragma once

#include "Audio/MicDevice.h"
#include "History/HistoryCalendar.h"
#include "History/LocalStorageMode.h"
#include "Insights/HomeStats.h"
#include "Interface/K.h"
#include "KeyTap/TapInput.h"
#include "Onboarding/PermissionSetup.h"
#include "Profile/AccountDeletion.h"
#include "Profile/AccountInfo.h"
#include "Profile/DictionaryFilter.h"
#include "Profile/DictionaryList.h"
#include "Profile/DictionaryRow.h"
#include "Profile/DictionarySort.h"
#include "Profile/ProfileCollection.h"
#include "Profile/ProfileRetry.h"
#include "Profile/ProfileView.h"
#include "Profile/RecentItem.h"
#include "Profile/SettingsSessionPort.h"
#include "ProfileImport/ImportPreview.h"
#include "Settings/Permission.h"
#include "Settings/SpellingPair.h"
#include "Settings/SpellingPresetLists.h"
#include "Settings/StyleChange.h"
#include "Settings/StyleModel.h"
#include "Settings/StyleTarget.h"
#include "Settings/StyleWizard.h"
#include "Settings/SyncStatus.h"
#include "SettingsStore/BannerMemory.h"
#include "SettingsStore/CachedSettings.h"
#include "SettingsStore/DataSheet.h"
#include "SettingsStore/MainPage.h"
#include "SettingsStore/SettingsRoute.h"
#include "SettingsStore/SettingsRows.h"
#include "SettingsStore/ShareEffects.h"
#include "SettingsStore/SheetForm.h"
#include "SettingsStore/SheetKind.h"
#include "SettingsStore/StoreChange.h"
#include "SettingsStore/ThemeChoice.h"
#include "SettingsStore/Toast.h"
#include "SettingsStore/WriteOutcome.h"
#include "ShareCards/LinkedInField.h"
#include "ShareCards/LinkedInVariant.h"
#include "ShortcutDisplay/ChordRecorder.h"
#include "ShortcutDisplay/ShortcutPanelRow.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/HotkeyChoice.h"
#include "Shortcuts/ShortcutSet.h"
#include "SnippetEditor/ClosingSnippetEditors.h"
#include "SnippetEditor/SnippetEditorState.h"
#include "Styles/BuiltinTransform.h"
#include "Styles/PolishInstructionError.h"
#include "Styles/RichSnippetSource.h"
#include "Styles/SnippetError.h"
#include "Styles/SnippetFields.h"
#include "Styles/SnippetWrite.h"
#include "Styles/TransformDraft.h"
#include "Styles/TransformsModel.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"
#include "Support/Json.h"
#include "Support/Required.h"
#include "Support/TimerLimits.h"
#include "SupportMessages/SupportEntry.h"
#include "TransformsPage/TransformsPageState.h"
#include "Updates/UpdateStatus.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

struct AppContext;
class DataExportFlow;
class HomeHistoryModel;
class InsightsPageModel;
class Defaults;
class MicrophoneManager;
class PermissionProbePort;
class ProfileServicePort;
class ShortcutEditor;
class SignOutGate;
class TextCopyPort;
struct LinkedInCertification;
class SupportPort;
class SystemSettingsControl;
class LearningAvailability;
class SupportSheet;
class SnippetEditorModel;
class ShareRequest;
struct ShareDeck;
enum class ShareCardTag;

// The application's one store of the signed-in profile, which every window,
// page and panel reads and which makes every profile load and write. Writes
// are optimistic by revision: each sends the revision the store holds, and a
// conflict is retried once against the service's newer profile.
//
// Main thread only. Answers are matched to the sign-in session that asked for
// them: an answer that arrives after a sign-out installs nothing. Account
// work beside the store (the local profile upload) reads the same session
// number and hands its fetched account back through `SettingsSessionPort`.
class SettingsStore final : public SettingsSessionPort {
public:
    struct Collaborators {
        Required<std::shared_ptr<ProfileServicePort>> client;
        // The standard preferences: the settings cache, the banners and the theme.
        Required<std::shared_ptr<Defaults>> defaults;
        Required<Now> now;
        Required<NewId> newId;
        // Delayed work on the main thread, such as the snippet editor's autosave.
        Required<After> schedule;
        // Answers the general page's permission rows; none = nothing counts as granted.
        std::shared_ptr<PermissionProbePort> permissions {};
        Diagnostics diagnostics {};
        // The home figures: the metrics log's lines, read and counted through
        // `background` and published through `onMain` (both inline when
        // absent); without lines the figures stay empty.
        std::function<std::vector<std::string>()> metricsLines {};
        HistoryCalendar calendar {};
        std::function<void(std::function<void()>)> background {};
        std::function<void(std::function<void()>)> onMain {};
    };

    // How long a toast stays unless a newer one replaces it.
    static constexpr std::chrono::seconds toastDuration {5};

    using Done = std::function<void()>;
    using Saved = std::function<void(bool)>;
    using Finished = std::function<void(WriteOutcome)>;
    // One request of a write, made with the revision it is given.
    using WriteBody = std::function<void(std::int64_t revision, ProfileRetry::Done done)>;
    using Patch = std::function<Json::object_t(const UserSettings& settings)>;

    explicit SettingsStore(Collaborators collaborators);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Hooks set by the application.
    std::function<void(StoreChange)> onChange;
    // An installed profile changed the settings.
    std::function<void(const UserSettings&)> onSettingsChanged;
    // Installing the set is the application's task; the store only proposes it.
    std::function<void(const ShortcutSet&)> onApplyShortcuts;
    std::function<void()> onAccountNoted;
    // The account the insights page shows changed to this user id.
    std::function<void(const std::string&)> onKnownAccountChanged;
    // The account page's buttons; unset, they do nothing.
    std::function<void()> onSignIn;
    std::function<void()> onSignOut;
    // The main window asks for the settings window, on this panel or (none) on its current route.
    std::function<void(std::optional<SettingsPanel>)> onOpenSettings;

    // --- State ---
    const std::optional<ProfileView>& profile() const { return m_profile; }
    const SpellingPresetLists& presetLists() const { return m_presetLists; }
    Lang lang() const { return m_lang; }
    bool unreachable() const { return m_unreachable; }
    TimePoint now() const { return m_now; }
    // Today's and this week's figures of this computer, as last counted.
    const HomeStats& stats() const { return m_stats; }
    const std::optional<Toast>& toast() const { return m_toast; }
    SyncChip syncChip() const { return m_syncChip; }
    const std::vector<StyleTarget>& styleTargets() const { return m_styleTargets; }
    const StyleChange& pendingStyle() const { return m_pendingStyle; }
    const std::string& signOffNameDraft() const { return m_signOffNameDraft; }
    const std::optional<SheetKind>& sheet() const { return m_sheet; }
    const SheetForm& form() const { return m_form; }
    const ShortcutSet& shortcuts() const { return m_shortcuts; }
    // What the user holds to talk: the set's talk chord, or the key the
    // desktop holds for it where the desktop's shortcut service matches it.
    TalkKey talkKey() const;
    // The keys the desktop's shortcut service holds while it is the running key source.
    const std::optional<DesktopKeys>& desktopKeys() const { return m_desktopKeys; }
    // Where the running key source hears keys, and who lets us type: the
    // texts that say how to talk and what to allow follow them.
    KeySource keySource() const { return m_keySource; }
    TypingGrant typingGrant() const { return m_typingGrant; }
    int session() const override { return m_session; }
    CachedSettings& cache() { return m_cache; }

    bool accountsEnabled() const { return m_accountsEnabled; }
    bool signedIn() const { return m_signedIn; }
    const std::optional<std::string>& signInEmail() const { return m_signInEmail; }
    const std::optional<AccountInfo>& fetchedAccount() const { return m_fetchedAccount; }
    std::optional<std::string> accountUserId() const;
    std::optional<std::string> accountName() const;
    std::optional<std::string> accountEmail() const;

    // --- Set by the application ---
    void setAccountsEnabled(bool enabled) { m_accountsEnabled = enabled; }
    void setSignedIn(bool signedIn);
    void setSignInEmail(std::optional<std::string> email);
    void setSignOutGate(std::shared_ptr<SignOutGate> gate) { m_signOutGate = std::move(gate); }
    // The shortcut set the application installed.
    void setShortcuts(ShortcutSet shortcuts);
    // The keys the desktop's shortcut service holds for our actions while it
    // is the running key source; nothing otherwise. Notifies as `shortcuts`.
    void setDesktopKeys(std::optional<DesktopKeys> keys);
    // Notifies as `shortcuts`.
    void setKeySource(KeySource keys);
    // The permission rows ask again.
    void setTypingGrant(TypingGrant typing);
    void setWindowOpen(bool open) { m_windowOpen = open; }
    bool windowOpen() const { return m_windowOpen; }
    // Whether the global shortcut tap runs; the main sidebar warns while it does not.
    bool hotkeyActive() const { return m_hotkeyActive; }
    void setHotkeyActive(bool active);
    // Asks the application for the settings window; nothing happens while no one listens.
    void openSettings(std::optional<SettingsPanel> panel);
    void setSignOffNameFocused(bool focused) { m_signOffNameFocused = focused; }
    void setSignOffNameDraft(std::string draft);

    // --- Loading ---
    // Loads the profile and the catalogues; `done` runs when the load that was
    // running, or the one started, has finished with its follow-up load.
    void load(Done done = {});
    // Start a load when allowed (accounts in use, signed in, no account deletion holding).
    void refreshNow();
    void refreshIfDue();
    void reloadAccount();
    void noteAccount(const AccountInfo& account) override;
    // Renews `now` and counts the figures again from the metrics log: when
    // the home page shows and after each delivered dictation. Of counts that
    // overlap, the last one asked wins.
    void refreshStats();
    // Figures given as they are (the snapshot mode's samples).
    void setStats(HomeStats stats);
    void didSignOut();
    void settingsWindowClosed();

    // --- The snapshot mode's samples ---
    // Installs a sample profile without a request: the profile, the spelling
    // presets, the statistics and the clock's value; the language of the
    // profile; the style targets; no pending style change; the sign-off draft
    // from the profile; the system appearance; and a banner memory of its own
    // in which nothing is closed yet.
    void loadSample(const ProfileView& profile, const SpellingPresetLists& presets, const HomeStats& stats,
        TimePoint now, const std::vector<StyleTarget>& styleTargets);
    // A signed-in account as fetched, with the sync chip shown as it is; spinners stand still.
    void loadSampleAccount(const AccountInfo& account, SyncChip chip);
    // The application's regular tick: ends a toast or a row highlight whose time is up.
    void tick();
    // Whether `tick` has anything to end or retry: a toast, a row highlight,
    // or an account deletion under way. Checked after each change, so that
    // nothing ticks while the store rests.
    bool awaitsTick() const;

    // --- Writes ---
    // The general write: refusals are reported by a toast, or by the open sheet's form.
    void write(WriteBody body, Saved done = {});
    // A list item's write: validation answers its code, most failures stay silent.
    void writeItemOutcome(WriteBody body, Finished done = {});
    // A settings write whose patch is computed from the settings it goes on; on
    // a conflict it is computed again from the service's settings.
    enum class Offline { toast, quiet };
    void writeRecomputedOutcome(Patch patch, Offline offline, Finished done = {});
    void patchSettingsOutcome(Json::object_t patch, Finished done = {});
    void setSetting(const std::string& key, Json value, Saved done = {});
    void show(Toast toast);
    // A toast of this text alone.
    void showText(std::string text);
    void undo(const RecentItem& item);

    // --- Navigation and page state ---
    MainPage page() const { return m_page; }
    const SettingsRoute& settingsRoute() const { return m_route; }
    const BannerMemory& banners() const { return m_banners; }
    ThemeChoice theme() const { return m_theme; }
    std::vector<SettingsPanel> settingsPanels() const;
    void setPage(MainPage page);
    void showPanel(SettingsPanel panel);
    // The main window shows the store's page, chosen or brought forward: home
    // shows fresh figures and history each time.
    void mainPageShown();
    // The settings window shows the store's panel, chosen or brought forward:
    // the account panel shows fresh figures each time.
    void settingsPanelShown();
    void push(const SettingsSubpanel& subpanel);
    void pop();
    void closeAccountSubpanels();
    void closeBanner(std::string_view bannerKey);
    // Saves the choice; applying it to the windows is the application's task.
    void setTheme(ThemeChoice theme);
    // Switches the windows at once and saves the choice to the profile.
    void setLanguage(Lang lang);

    // --- Sheets ---
    // Presenting or closing a sheet; closing the delete-account sheet while no
    // deletion runs releases the sign-out gate.
    void setSheet(std::optional<SheetKind> sheet);
    // The error under the form, and the fields it is about.
    void setFormError(std::optional<std::string> error, std::vector<SheetForm::Field> fields = {});
    void setFormMode(SheetForm::Mode mode);
    // The views' edits of the form's fields.
    void editForm(const std::function<void(SheetForm&)>& edit);

    // --- Dictionary sheets and rows ---
    static constexpr std::chrono::seconds highlightDuration {2};
    // Resets the form, fills it from the kind and presents the sheet.
    void open(SheetKind sheet);
    // The sheet's main button: checks the form and, when it passes, sends the
    // change; the sheet closes once the change is saved.
    void submitSheet();
    void toggleStar(const DictionaryRow& row, Saved done = {});
    // Removes the row's word or correction; the toast offers to add it back.
    void remove(const DictionaryRow& row);
    void highlight(const std::string& rowId);
    const std::optional<std::string>& highlightedRow() const { return m_highlightedRow; }
    // Nothing in the dictionary at all, whatever a filter or search would show.
    bool dictionaryIsEmpty() const;

    // --- Dictionary list ---
    const std::string& search() const { return m_search; }
    DictionaryFilter dictionaryFilter() const { return m_dictionaryFilter; }
    DictionarySort dictionarySort() const { return m_dictionarySort; }
    bool sortMenuOpen() const { return m_sortMenuOpen; }
    const std::optional<std::string>& hovered() const { return m_hovered; }
    void setSearch(std::string search);
    void setDictionaryFilter(DictionaryFilter filter);
    void setDictionarySort(DictionarySort sort);
    void setSortMenuOpen(bool open);
    void setHovered(std::optional<std::string> rowId);
    // The profile's words and corrections as the page shows them. Made again
    // only after the profile, the search, the filter or the sort changed, not
    // at every redraw; the reference holds until then.
    const DictionaryList::Rows& dictionaryRows() const;

    // --- Styles ---
    // Style edits are kept pending (and cached, so that they outlive a restart)
    // until the service confirms them; while a flush runs, later edits join the
    // pending change and go in the flush's next request.
    void saveStyle(const StyleChange& change);
    void saveStyleOutcome(const StyleChange& change, bool toastIfRefused, Finished done = {});
    void flushStyle(bool toastIfRefused, Finished done = {});
    bool flushingStyle() const { return m_flushingStyle; }

    // --- Styles page ---
    // The profile's style settings (the defaults without one) with the pending
    // change laid over them, listing the targets this desktop can meet.
    StyleModel style() const;
    StyleSettingsModel styleSettings() const;
    // The e-mail sign-off is one of the profile's snippets.
    bool signOffUsesSnippet() const;
    StyleCategory styleTab() const { return m_styleTab; }
    void setStyleTab(StyleCategory tab);
    void chooseTone(Tone tone, StyleCategory category);
    // Saves the move, then shows the category it went to with the row highlighted.
    void moveApp(const StyleApp& app, StyleCategory category);
    void setCleanupLevel(CleanupLevel level);
    void openAddWebsite(StyleCategory category);
    // The add-website sheet's main button.
    void submitWebsite();
    // Marks a typed text that is no website; never clears an error.
    void validateWebsiteField();
    // Removes one of the user's own websites; the toast offers to put it back.
    void removeWebsite(const std::string& host);
    // The set-up wizard; each step saves its pick at once, and a finished or
    // skipped wizard closes. Nothing happens while none is open.
    const std::optional<StyleWizard>& wizard() const { return m_wizard; }
    void openWizard();
    void wizardChoose(Tone tone);
    void wizardNext();
    void wizardSkip();
    void wizardBack();
    // Shows the wizard at a step (none closes it) without saving anything.
    void setWizard(std::optional<StyleWizard> wizard);
    // Writes the trimmed draft as the sign-off name, unless it is unchanged
    // and the sign-off does not point at a snippet.
    void commitSignOffName();
    void setSignOff(const std::string& snippetId, Saved done = {});
    using StylesEdit = std::function<StyleSettingsModel(StyleSettingsModel)>;
    // Writes the styles part of the settings, edited from the settings current at each attempt.
    void writeStyles(StylesEdit edit, Saved done = {});
    // "Tone · Category" for an application, or none while its category has no
    // tone; before the profile arrives, from the cached settings.
    std::optional<std::string> toneLabel(const AppContext& context) const;

    // --- Imports ---
    // The open preview of a file to import.
    struct ImportScreen {
        ImportPreview preview;
        std::string fileName;
        // The upload of this preview is running.
        bool importing {false};
        // Which preview this is: an upload's answer acts only on its own.
        int number {0};

        bool operator==(const ImportScreen&) const = default;
    };
    const std::optional<ImportScreen>& importScreen() const { return m_importScreen; }
    ImportCurrent importCurrent() const;
    // Builds the preview of a file's contents, or says why it cannot; none = unreadable.
    void startImport(ImportKind kind, const std::optional<Bytes>& data, std::string fileName);
    // Uploads the open preview, once at a time.
    void confirmImport();
    void closeImport();
    // Shows a preview made elsewhere, against another reference than the profile's.
    void showImport(ImportPreview preview, std::string fileName);

    // --- Spelling and custom transforms ---
    // The presets of the profile's dialect.
    std::vector<SpellingPreset> presets() const;
    std::vector<SpellingPair> customSpellings() const;
    // Stores the chosen spelling of the preset's pair and drops the reverse entry.
    void choose(const SpellingPreset& preset, const std::string& chosen, Saved done = {});
    void removeSpelling(const std::string& variant, Saved done = {});
    // `done` gets the new transform's id when the add was saved.
    void addTransform(
        const TransformDraft& draft, std::function<void(WriteOutcome, std::optional<std::string>)> done = {});
    void editTransform(const std::string& id, const TransformDraft& draft, Finished done = {});
    void deleteTransform(const std::string& id, Finished done = {});

    // --- Transforms as the pages and the shortcuts panel see them ---
    TransformsModel transformsModel() const;
    std::vector<ShortcutPanelTransform> shortcutTransforms() const;
    std::string builtinName(BuiltinTransform transform) const;
    // The transforms menus offer, the built-ins named in the store's language.
    std::vector<TransformOption> autoApplyOptions() const;
    // The transform to apply to each dictation, as the dictation controller
    // asks: the loaded profile's setting, else the cached one before a profile
    // loads; none when it is off or names a transform that no longer exists.
    std::optional<std::string> autoApplyTransform() const;
    std::string transformMessage(const TransformError& error) const;
    std::string instructionMessage(PolishInstructionError error) const;
    // The auto-apply transform remembered on this machine while auto-apply is off.
    static constexpr std::string_view autoApplyChoiceKey = "transforms.autoApplyChoice";
    // How the transforms page reaches the profile, the shortcut set and the
    // remembered choice: the writes answer "not saved" once the store is gone.
    TransformsPageState::Backend transformsPageBackend();

    // --- Account page ---
    // The certificate field copied last; none = none.
    const std::optional<LinkedInField::FieldLabel>& linkedInCopied() const { return m_linkedInCopied; }
    void setLinkedInCopied(std::optional<LinkedInField::FieldLabel> label);
    // The account page's certificate button: the panel opens with no field marked copied.
    void openCertificate(const LinkedInVariant& variant);
    // The account page's delete button: the sheet opens on an empty form.
    void openDeleteAccount();
    // The certificate as of the store's date (`now`), in the user's calendar.
    LinkedInCertification certificate(const LinkedInVariant& variant) const;
    // The certificate panel's buttons: one field's value alone on the
    // clipboard, marked copied; the add-certification form in the browser.
    void copyCertificateField(const LinkedInField& field);
    void openCertificateForm(const LinkedInVariant& variant);
    void setTextCopy(std::shared_ptr<TextCopyPort> copy) { m_textCopy = std::move(copy); }

    // --- Account deletion ---
    // The pause before the one retry of a deletion the service could not finish.
    static constexpr std::chrono::seconds deletionRetryPause {1};
    // The delete-account sheet's button: deletes the account once the typed
    // word confirms it, holding every sign-out until the service answered.
    void confirmDeleteAccount();
    // The account is gone: the application clears its cache and signs out.
    std::function<void()> onAccountDeleted;

    // --- Support, data export and the data sheet ---
    // The open support sheet; none = closed.
    SupportSheet* support() const { return m_support.get(); }
    // None = support is not offered.
    void setSupportPort(std::shared_ptr<SupportPort> port) { m_supportPort = std::move(port); }
    void openSupport(SupportEntry entry);
    void closeSupport();
    DataExportFlow* dataExport() const { return m_dataExport.get(); }
    // Each change of the flow raises `exportRevision`.
    void setDataExport(std::shared_ptr<DataExportFlow> flow);
    const std::optional<DataSheet>& dataSheet() const { return m_dataSheet; }
    void setDataSheet(std::optional<DataSheet> sheet);

    // --- Device settings ---
    // Counters the panels observe: only their change means something.
    int micRevision() const { return m_micRevision; }
    int deviceRevision() const { return m_deviceRevision; }
    int exportRevision() const { return m_exportRevision; }
    int permissionTick() const { return m_permissionTick; }
    void raiseMicRevision();
    void raiseDeviceRevision();
    void raiseExportRevision();
    // The application became active: the permission rows ask again.
    void raisePermissionTick();
    bool permissionGranted(Permission permission) const;
    // Another answer to the permission rows (none = nothing counts as granted); the rows ask again.
    void setPermissionProbe(std::shared_ptr<PermissionProbePort> probe);
    bool loginEnabled() const { return m_loginEnabled; }
    void setLoginEnabled(bool enabled);
    // The launch-at-login switch.
    std::function<void()> onToggleLogin;
    // The shortcut editor started (true) or stopped (false) recording.
    std::function<void(bool)> onRecordShortcut;
    // The home page's history, made with the store and wired by the application.
    HomeHistoryModel& home() const { return *m_home; }
    // The insights page's model, made with the store (its timers on the
    // store's schedule) and wired by the application.
    InsightsPageModel& insights() const { return *m_insights; }
    const std::shared_ptr<InsightsPageModel>& insightsModel() const { return m_insights; }
    // The transforms page's state, made with the store and kept for its life:
    // the page, the shell (sign-out, the indicator's wand) and the recorder reach it here.
    TransformsPageState& transformsPage() const { return *m_transformsPage; }
    // The general panel's checks of learning and switching in another application.
    std::function<void()> onCheckLearning;
    std::function<void()> onCheckSwitching;
    // The data panel's download of a ready export.
    std::function<void()> onDownloadExport;
    // Restarting into a downloaded update.
    std::function<void()> onRestartNow;
    // The history store found its files unreadable and started afresh.
    bool historyReset() const { return m_historyReset; }
    void setHistoryReset(bool reset);
    // New dictations cannot be kept: the keyring that holds the history's key
    // stays locked. Cleared once the history opens.
    bool historyPaused() const { return m_historyPaused; }
    void setHistoryPaused(bool paused);
    // The keyboard-shortcuts panel's recorder, made at the first use.
    ShortcutEditor& shortcutEditor();
    void setMicrophones(std::shared_ptr<MicrophoneManager> microphones) { m_microphones = std::move(microphones); }
    // None where there are no microphones.
    MicrophoneManager* microphones() const { return m_microphones.get(); }
    // The first device of the manager with exactly this name (not id).
    std::optional<MicDevice> microphoneDevice(const std::string& name) const;

    // The general failure text, in the store's language.
    std::string couldNotSaveText() const;

    // --- Settings panels ---
    // Which rows each panel shows: the fetched account's features and whether the account is known.
    SettingsRows settingsRows() const;
    // Accounts are in use, the user is signed in and a user id is known.
    bool accountKnown() const;
    // The synced data switches: the loaded profile's, else the cached ones (improve: on).
    bool profileSwitch(SettingsRowId row) const;
    // Writes a synced switch as a one-key settings patch; other rows are ignored.
    void setProfileSwitch(SettingsRowId row, bool on);
    // The switches kept on this machine; the store makes its own over its
    // preferences (without sounds) until the application gives it one.
    SystemSettingsControl& system() const { return *m_system; }
    void setSystem(std::shared_ptr<SystemSettingsControl> system);
    // Writes a device switch and raises `deviceRevision`, so every switch row reads again.
    void setSwitch(SettingsRowId row, bool on);
    // The caps of the command action's first chord in the store's language; empty when unbound.
    std::vector<std::string> commandKeyCaps() const;
    void setCommandKey(bool on);
    void chooseCommandKey(HotkeyChoice choice);
    // A set chosen by a panel: to the application when it listens, else kept here.
    void applyShortcutSet(const ShortcutSet& set);
    // Whether the keyboard has a globe key (never on this desktop unless told).
    bool hasFnKey() const { return m_hasFnKey; }
    void setHasFnKey(bool hasFnKey) { m_hasFnKey = hasFnKey; }
    // The general panel's one-line description of the microphone choice.
    std::string microphoneSummary() const;
    LocalStorageMode localStorageMode() const;
    // Writes the mode at once, or raises the confirmation it needs.
    void chooseLocalStorage(LocalStorageMode mode);
    // The confirm button of the data sheet: closes it, then does what it asked.
    void confirmDataSheet();
    // The data-export row's button: download a ready copy, or request one.
    void exportAction();
    // Whether spinners turn; off while snapshots are drawn.
    bool animateSpinners() const { return m_animateSpinners; }
    void setAnimateSpinners(bool animate) { m_animateSpinners = animate; }
    // The general panel's version row.
    const std::string& appVersion() const { return m_appVersion; }
    void setAppVersion(std::string version) { m_appVersion = std::move(version); }
    const UpdateStatus& updateStatus() const { return m_updateStatus; }
    void setUpdateStatus(UpdateStatus status);
    // The applications the learning check has met; none = nothing recorded.
    LearningAvailability* availability() const { return m_availability.get(); }
    void setAvailability(std::shared_ptr<LearningAvailability> availability)
    {
        m_availability = std::move(availability);
    }
    // Reads the globe-key flag and the launch-at-login state again.
    std::function<void()> refreshSystemState;
    // Opens the desktop's own settings where the permission is given.
    std::function<void(Permission)> onRequestPermission;
    // The general panel came on screen: the system state and the permissions are read again.
    void generalPanelShown();
    // While a shortcut is being recorded, each key or button of the key tap goes
    // here; a finished chord goes to the editor, a plain Escape cancels.
    void recordInput(const TapInput& input);
    // The shortcuts panel's reset and preset switch.
    void resetShortcuts();
    void setAlternativeKeys(bool on);

    // --- Snippets ---
    // For each cue, in order, the text of the first snippet with exactly that
    // cue; unknown cues are skipped. Empty while no profile is loaded.
    std::vector<std::string> snippetTexts(const std::vector<std::string>& cues) const;
    // The same snippets' rich forms, for those that have one.
    std::vector<RichSnippetSource> richSnippets(const std::vector<std::string>& cues) const;
    std::string snippetMessage(SnippetError error) const;
    using SnippetAnswer = std::function<void(SnippetWrite)>;
    void addSnippet(const SnippetFields& fields, SnippetAnswer done);
    void editSnippet(const std::string& id, const SnippetFields& fields, SnippetAnswer done);
    // Removes the snippet; the toast's undo adds back its cue, text and formatting, under a new id.
    void remove(const Snippet& snippet, Saved done = {});
    // How an editor saves through this store: add and edit as above, answering
    // "not saved" once the store is gone, and the store's scheduling.
    SnippetEditorState::Backend snippetBackend();
    const std::shared_ptr<SnippetEditorModel>& snippetEditor() const { return m_snippetEditor; }
    // The snippets page opens an editor by setting it.
    void setSnippetEditor(std::shared_ptr<SnippetEditorModel> editor);
    // Closes the open editor; its last change is still saved.
    void closeSnippetEditor();
    // The open editor's delete button: closes the editor once its snippet is deleted.
    void deleteSnippetInEditor();
    ClosingSnippetEditors& closingSnippetEditors() { return m_closingSnippetEditors; }

    // --- Share sheet ---
    // The open share sheet; none while no sheet is open.
    const std::shared_ptr<ShareRequest>& share() const { return m_share; }
    // Opens the sheet over the deck at the first card of `start`, replacing
    // an open one; a deck without cards opens nothing and answers false.
    bool openShare(ShareDeck deck, ShareCardTag start, Lang lang);
    void closeShare();
    // What the sheets' buttons reach: the picture renderer, the save dialog and the browser.
    void setShareEffects(ShareEffects effects) { m_shareEffects = std::move(effects); }

private:
    enum class Flavour { general, item, recomputed };
    // Whether a write may go ahead once a profile is (or could not be) loaded.
    enum class Readiness { ready, offline, stale };

    void notify(StoreChange change);
    // Counters that only tell the views to read their rows again.
    void raise(int& counter, StoreChange change);
    void publishSync();
    bool refreshAllowed() const;
    void resumeWaiters();
    void runLoads(int session);
    void loadOnce(std::function<void(bool)> done);
    void loadCatalogues(std::function<void()> done);
    void apply(const ProfileView& view);
    void checkKnownAccount();
    void setUnreachable(bool unreachable);
    void whenLoaded(std::function<void(Readiness)> next);
    // Once a profile is loaded, counts the write and hands `send` the session it runs in.
    void startWrite(Offline offline, Finished done, std::function<void(int session)> send);
    void runWrite(Flavour flavour, WriteBody body, Finished done);
    using SpellingChange = std::function<std::map<std::string, std::string>(std::map<std::string, std::string>)>;
    void writeSpelling(SpellingChange change, Saved done);
    void setPendingStyle(StyleChange change);
    void sendPendingStyle(int session, bool toastIfRefused, Finished done);
    // Runs a wizard step on the current style model and saves its change.
    void stepWizard(const std::function<StyleChange(StyleWizard&, StyleModel&)>& step);
    WriteBody addItem(ProfileCollection collection, Json::object_t fields) const;
    WriteBody editItem(ProfileCollection collection, std::string id, Json::object_t fields) const;
    WriteBody removeItem(ProfileCollection collection, std::string id) const;
    // A write that sends the settings patch.
    WriteBody settingsPatch(Json::object_t patch) const;
    void afterProfileRequest(int session, Flavour flavour, Offline offline, ProfileRetry::Outcome outcome,
        std::function<void(WriteOutcome)> finish);
    WriteOutcome report(Flavour flavour, Offline offline, const std::exception_ptr& failure);
    void finishWrite(bool reachedServer);
    std::string validationMessage(const std::string& code) const;
    void showKey(K key);
    void finishDeletion(const AccountDeletion::Outcome& outcome);
    // The open sheet's add or edit starts; answers its number.
    int beginSheetSave();
    // Its answer arrived: true when the sheet it came from is still the one
    // open (no other sheet opened and no other save started since).
    bool endSheetSave(int number);
    // A newly installed profile closes the editor of a snippet it no longer holds.
    void closeGoneSnippetEditor();
    void snippetsSignedOut();
    // The first snippet of each cue that one has, in the cues' order.
    std::vector<const Snippet*> snippetsForCues(const std::vector<std::string>& cues) const;

    std::shared_ptr<ProfileServicePort> m_client;
    std::shared_ptr<Defaults> m_defaults;
    Now m_clock;
    NewId m_newId;
    After m_schedule;
    CachedSettings m_cache;

    std::optional<ProfileView> m_profile;
    SpellingPresetLists m_presetLists;
    Lang m_lang {Lang::en};
    MainPage m_page {MainPage::home};
    SettingsRoute m_route;
    BannerMemory m_banners;
    ThemeChoice m_theme {ThemeChoice::system};
    std::optional<SheetKind> m_sheet;
    SheetForm m_form;
    std::optional<Toast> m_toast;
    TimePoint m_toastShownAt;
    std::optional<std::string> m_highlightedRow;
    std::optional<ImportScreen> m_importScreen;
    int m_importPreviews {0};
    TimePoint m_highlightedAt;
    bool m_unreachable {false};
    TimePoint m_now;
    HomeStats m_stats {};
    std::function<std::vector<std::string>()> m_metricsLines;
    HistoryCalendar m_statsCalendar;
    std::function<void(std::function<void()>)> m_background;
    std::function<void(std::function<void()>)> m_onMain;
    int m_statsAsked {0};
    int m_statsApplied {0};
    ShortcutSet m_shortcuts {ShortcutSet::defaults()};
    std::optional<DesktopKeys> m_desktopKeys {};
    KeySource m_keySource {KeySource::display};
    TypingGrant m_typingGrant {TypingGrant::settings};
    std::vector<StyleTarget> m_styleTargets;
    bool m_styleTargetsFetched {false};
    StyleChange m_pendingStyle;
    bool m_flushingStyle {false};
    StyleCategory m_styleTab {StyleCategory::personal};
    std::optional<StyleWizard> m_wizard;
    std::string m_signOffNameDraft;
    bool m_signOffNameFocused {false};
    bool m_accountsEnabled {false};
    bool m_signedIn {false};
    std::optional<std::string> m_signInEmail;
    std::optional<AccountInfo> m_fetchedAccount;
    std::optional<std::string> m_knownAccount;
    SyncChip m_syncChip {SyncChip::syncing};
    SyncStatus m_sync;
    std::vector<Done> m_loadWaiters;
    int m_session {0};
    std::shared_ptr<SignOutGate> m_signOutGate;
    bool m_windowOpen {false};
    bool m_hotkeyActive {true};
    int m_sheetSaves {0};
    bool m_accountReloading {false};
    std::string m_search;
    DictionaryFilter m_dictionaryFilter {DictionaryFilter::all};
    DictionarySort m_dictionarySort {DictionarySort::mostUsed};
    // The rows of the filter and order, sorted and folded: a keystroke in
    // the search only picks among them. Made again in its own memory when the
    // profile, the filter or the order changes, current while the flag says
    // so. It reads the profile's records where they lie: the profile only
    // changes whole, announced by `notify`, which marks it out of date before
    // anything reads the rows again.
    mutable std::optional<DictionaryList::Index> m_dictionaryIndex;
    mutable bool m_dictionaryIndexCurrent {false};
    // The rows as last written, current while the flag says so; written
    // again in the same storage.
    mutable DictionaryList::Rows m_dictionaryRows;
    mutable bool m_dictionaryRowsCurrent {false};
    bool m_sortMenuOpen {false};
    std::optional<std::string> m_hovered;

    Diagnostics m_diagnostics;
    // The retry of a deletion waits for the tick after its pause.
    std::function<void()> m_deletionRetry;
    TimePoint m_deletionRetryAt;
    std::shared_ptr<SupportSheet> m_support;
    // A sheet closes from its own change callback, so it lives on until the next one opens.
    std::shared_ptr<SupportSheet> m_closedSupport;
    std::shared_ptr<SupportPort> m_supportPort;
    std::shared_ptr<DataExportFlow> m_dataExport;
    std::optional<DataSheet> m_dataSheet;
    std::shared_ptr<PermissionProbePort> m_permissions;
    std::shared_ptr<MicrophoneManager> m_microphones;
    std::shared_ptr<ShortcutEditor> m_shortcutEditor;
    ChordRecorder m_chordRecorder;
    std::shared_ptr<SystemSettingsControl> m_system;
    bool m_hasFnKey {false};
    bool m_animateSpinners {true};
    std::string m_appVersion {"dev"};
    UpdateStatus m_updateStatus;
    std::shared_ptr<LearningAvailability> m_availability;
    int m_micRevision {0};
    int m_deviceRevision {0};
    int m_exportRevision {0};
    int m_permissionTick {0};
    bool m_loginEnabled {false};
    bool m_historyReset {false};
    bool m_historyPaused {false};
    std::shared_ptr<HomeHistoryModel> m_home;
    std::shared_ptr<InsightsPageModel> m_insights;
    std::unique_ptr<TransformsPageState> m_transformsPage;
    std::optional<LinkedInField::FieldLabel> m_linkedInCopied;
    std::shared_ptr<TextCopyPort> m_textCopy;

    std::shared_ptr<SnippetEditorModel> m_snippetEditor;
    ClosingSnippetEditors m_closingSnippetEditors;
    std::shared_ptr<ShareRequest> m_share;
    ShareEffects m_shareEffects;
    AliveGuard m_alive;
};

} // namespace zorvi

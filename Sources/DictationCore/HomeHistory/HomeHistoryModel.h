#pragma once

#include "History/HistoryCalendar.h"
#include "History/HistoryEntry.h"
#include "History/HistoryList.h"
#include "History/HistoryPlayback.h"
#include "History/HistoryRow.h"
#include "History/LocalStorageMode.h"
#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Onboarding/GettingStarted.h"
#include "Onboarding/GettingStartedMemory.h"
#include "Output/AppContext.h"
#include "Ports/RetryTarget.h"
#include "Support/AliveGuard.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

class AudioSavePort;
class HistoryAudioCodecPort;
class HistoryAudioPlayer;
class HistoryFeed;
class HistoryPlayerPort;
class HistoryStore;
class TranscriptClipboardPort;
struct ProfileView;
struct ShortcutSet;

// The confirmation sheet over the history list.
struct HistorySheet {
    enum class Kind { deleteRow, flag };
    Kind kind {Kind::deleteRow};
    HistoryRow row;

    // "delete-" or "flag-" and the row's id.
    std::string id() const;
    bool operator==(const HistorySheet&) const = default;
};

// The model behind the home page's history: the local entries it shows, the
// search, the playback of recordings with its progress, the confirmation
// sheet, every row action (copy, play, save, send again, undo the AI edit,
// flag, delete) and the getting-started checklist of the signed-in account.
// The page builds the list to draw from it at every draw. Main thread only;
// decoding and encoding run through `background` and come back through `onMain`.
class HomeHistoryModel final {
public:
    // Starts work that repeats every `interval` until the returned function is called.
    using Repeat = std::function<std::function<void()>(Seconds interval, std::function<void()> tick)>;
    using Post = std::function<void(std::function<void()>)>;
    using ShowToast = std::function<void(
        const std::string& title, const std::optional<std::string>& hint, const std::vector<std::string>& keys)>;
    using OnResend = std::function<void(const RetryTarget&, const AppContext&)>;

    // Entries loaded at once.
    static constexpr int entryLimit {500};
    static constexpr Seconds progressInterval {0.1};
    // A stored position at the very end starts this much before it.
    static constexpr double endMargin {0.05};
    static constexpr std::size_t resendChunkBytes {3200};

    struct Collaborators {
        Now now = systemNow();
        HistoryCalendar calendar {};
        GettingStartedMemory checklistMemory;
        // Each absent platform part switches off what needs it: no player, no
        // clipboard, no save dialog, no decoding.
        std::shared_ptr<HistoryPlayerPort> players {};
        std::shared_ptr<TranscriptClipboardPort> clipboard {};
        std::shared_ptr<AudioSavePort> saving {};
        std::shared_ptr<HistoryAudioCodecPort> codec {};
        // Work off the main thread, and back on it.
        Post background = [](std::function<void()> work) { work(); };
        Post onMain = [](std::function<void()> work) { work(); };
        Repeat repeat = [](Seconds, std::function<void()>) { return std::function<void()>([] {}); };
    };

    explicit HomeHistoryModel(Collaborators collaborators);
    ~HomeHistoryModel();
    HomeHistoryModel(const HomeHistoryModel&) = delete;
    HomeHistoryModel& operator=(const HomeHistoryModel&) = delete;

    // --- Set by the application ---
    // The platform parts, once the application has them; before, each feature that needs one does nothing.
    void setCollaborators(Collaborators collaborators) { m_ports = std::move(collaborators); }
    void setStore(std::shared_ptr<HistoryStore> store) { m_store = std::move(store); }
    void setFeed(std::shared_ptr<HistoryFeed> feed) { m_feed = std::move(feed); }
    void setMode(std::function<std::optional<LocalStorageMode>()> mode) { m_mode = std::move(mode); }
    void setOnResend(OnResend onResend) { m_onResend = std::move(onResend); }
    void setIsShowing(std::function<bool()> isShowing) { m_isShowing = std::move(isShowing); }
    void setAccount(std::function<std::optional<std::string>()> account) { m_account = std::move(account); }
    void setShowToast(ShowToast showToast) { m_showToast = std::move(showToast); }
    // Told after any published value changed.
    std::function<void()> onChange;

    // --- Published state ---
    const std::string& query() const { return m_query; }
    const std::vector<HistoryEntry>& entries() const { return m_entries; }
    // Entries given as they are, without the store (the snapshot mode's samples).
    void setEntries(std::vector<HistoryEntry> entries);
    // A load of the entries is under way and none has answered since the page appeared.
    bool loading() const { return m_loading; }
    // The storage mode the list is built under now.
    std::optional<LocalStorageMode> storageMode() const { return m_mode(); }
    int serverRevision() const { return m_serverRevision; }
    const HistoryPlayback& playback() const { return m_playback; }
    const std::optional<HistorySheet>& sheet() const { return m_sheet; }
    bool guideOpen() const { return m_guideOpen; }
    const std::optional<std::string>& hovered() const { return m_hovered; }
    const std::optional<std::string>& menuRow() const { return m_menuRow; }
    int cardRevision() const { return m_cardRevision; }
    void setQuery(std::string query);
    void setSheet(std::optional<HistorySheet> sheet);
    void setGuideOpen(bool open);
    void setHovered(std::optional<std::string> rowId);
    void setMenuRow(std::optional<std::string> rowId);
    // Playback state given as it is, without a player (the snapshot mode's samples).
    void setPlayback(HistoryPlayback playback);

    // --- Page life and data ---
    // The page came on screen: the entries load and the service's rows refresh.
    void appeared();
    // The store changed: the entries load again while the page shows.
    void historyChanged();
    // The list to draw, filtered by the search.
    HistoryList list(TimePoint now, bool arabic) const;
    // Nothing of the account stays: loads under way are dropped, playback ends.
    void signedOut();

    // --- Checklist ---
    // The account's checklist; a profile adds what it shows was done already.
    GettingStarted checklist(const ProfileView* profile) const;
    void handsFreeUsed();
    // The card's Skip and close buttons, recorded for the current account.
    void skipChecklistItem(ChecklistItem item);
    void closeChecklist();

    // --- Playback ---
    void togglePlay(const HistoryRow& row, Lang lang);
    void stopPlayback();

    // --- Row actions ---
    void writePasteboard(const std::string& text);
    // The row's copy action: the text to the clipboard and the copy toast.
    void copy(const HistoryRow& row, const ShortcutSet& shortcuts, Lang lang);
    void undoAIEdit(const HistoryRow& row, const ShortcutSet& shortcuts, Lang lang);
    void redoAIEdit(const HistoryRow& row, const ShortcutSet& shortcuts, Lang lang);
    // The page's retry and recover: the recording goes to the dictation again.
    void resend(const HistoryRow& row, Lang lang);
    void extractAudio(const HistoryRow& row, Lang lang);
    void flag(const HistoryRow& row, Lang lang);
    void deleteRow(const HistoryRow& row, Lang lang);
    void deleteAll(Lang lang);

    // "Zorvi 14.05.m4a": the dictation's time with dots, and the kind's extension.
    static std::string savedName(TimePoint createdAt, const HistoryCalendar& calendar, bool wav);

private:
    void notify();
    void loadEntries();
    void startPlayer(const std::string& rowId, double from, const std::optional<Bytes>& audio, Lang lang);
    void playLoaded(const std::string& rowId, double from, std::unique_ptr<HistoryAudioPlayer> player, Lang lang);
    void progress();
    void stopTimer();
    // Before a row goes: its playback ends.
    void stopRow(const std::string& rowId);
    void audioForSaving(const HistoryRow& row, std::function<void(std::optional<Bytes>)> completion);
    void toast(K key, Lang lang);
    void toast(const std::string& title, const std::optional<std::string>& hint, const std::vector<std::string>& keys);

    Collaborators m_ports;
    std::shared_ptr<HistoryStore> m_store {};
    std::shared_ptr<HistoryFeed> m_feed {};
    std::function<std::optional<LocalStorageMode>()> m_mode {[] { return std::optional(LocalStorageMode::store); }};
    OnResend m_onResend {};
    std::function<bool()> m_isShowing {[] { return true; }};
    std::function<std::optional<std::string>()> m_account {[] { return std::optional<std::string>(); }};
    ShowToast m_showToast {};

    std::string m_query {};
    std::vector<HistoryEntry> m_entries {};
    int m_serverRevision {0};
    HistoryPlayback m_playback {};
    std::optional<HistorySheet> m_sheet {};
    bool m_guideOpen {false};
    std::optional<std::string> m_hovered {};
    std::optional<std::string> m_menuRow {};
    int m_cardRevision {0};
    bool m_loading {false};

    std::unique_ptr<HistoryAudioPlayer> m_player {};
    std::optional<std::string> m_playerRow {};
    std::function<void()> m_stopTimer {};
    int m_session {0};
    AliveGuard m_alive {};
};

} // namespace zorvi

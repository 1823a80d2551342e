/*
 * Runs the history page: it holds the state the page draws from and carries out the actions on a
 * row, calling onChange after its published state changes. Entries come from the store and the
 * service's rows from the feed; list() joins and filters them afresh at each call. Playing a row
 * goes from togglePlay through startPlayer and playLoaded to a repeating progress tick, and each
 * later step first checks that the row is still the one wanted. Slow work is handed out with
 * copies of what it needs, and its answer comes back through a callback wrapped by m_alive.
 */
#include "HomeHistory/HomeHistoryModel.h"

#include "History/HistoryCopy.h"
#include "History/HistoryFeed.h"
#include "History/HistoryPolicy.h"
#include "HistoryStore/HistoryRetry.h"
#include "HistoryStore/HistoryStore.h"
#include "HomeHistory/HistoryAudioPlayer.h"
#include "HomeHistory/HistoryMediaPorts.h"
#include "HomeHistory/WavReader.h"
#include "Interface/L10n.h"
#include "Onboarding/ChecklistItem.h"
#include "Profile/ProfileView.h"
#include "Shortcuts/ShortcutSet.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zorvi {

namespace {

// The size check must come first: for a text shorter than the suffix the subtraction would wrap
// around, and substr would throw.
bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Cuts the audio into pieces of `size` bytes, the last one holding what remains: 8000 bytes at
// 3200 give 3200, 3200 and 1600. Empty audio gives no chunk. `size` must be above zero, or the
// loop would not advance.
std::vector<Bytes> chunked(const Bytes& pcm, std::size_t size)
{
    std::vector<Bytes> chunks;
    for (std::size_t start = 0; start < pcm.size(); start += size) {
        const auto first = pcm.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = pcm.begin() + static_cast<std::ptrdiff_t>(std::min(pcm.size(), start + size));
        chunks.emplace_back(first, last);
    }
    return chunks;
}

} // namespace

// The kind is part of the id, so the delete and flag sheets of one row count as two different
// sheets.
std::string HistorySheet::id() const
{
    return (kind == Kind::deleteRow ? "delete-" : "flag-") + row.id;
}

HomeHistoryModel::HomeHistoryModel(Collaborators collaborators)
    : m_ports(std::move(collaborators))
{ }

// The ticking ends before the player does, so no tick is left running for a player that is going
// away.
HomeHistoryModel::~HomeHistoryModel()
{
    stopTimer();
    if (m_player)
        m_player->stop();
}

void HomeHistoryModel::notify()
{
    if (onChange)
        onChange();
}

void HomeHistoryModel::toast(K key, Lang lang)
{
    toast(std::string(L10n::t(key, lang)), std::nullopt, {});
}

void HomeHistoryModel::toast(
    const std::string& title, const std::optional<std::string>& hint, const std::vector<std::string>& keys)
{
    if (m_showToast)
        m_showToast(title, hint, keys);
}

// --- Published state ---

void HomeHistoryModel::setQuery(std::string query)
{
    m_query = std::move(query);
    notify();
}

void HomeHistoryModel::setSheet(std::optional<HistorySheet> sheet)
{
    m_sheet = std::move(sheet);
    notify();
}

void HomeHistoryModel::setGuideOpen(bool open)
{
    m_guideOpen = open;
    notify();
}

void HomeHistoryModel::setHovered(std::optional<std::string> rowId)
{
    m_hovered = std::move(rowId);
    notify();
}

void HomeHistoryModel::setMenuRow(std::optional<std::string> rowId)
{
    m_menuRow = std::move(rowId);
    notify();
}

void HomeHistoryModel::setPlayback(HistoryPlayback playback)
{
    m_playback = std::move(playback);
    notify();
}

// --- Page life and data ---

void HomeHistoryModel::appeared()
{
    if (m_store)
        loadEntries();
    if (m_feed) {
        // The feed keeps the service's rows itself, so no field here changes when they arrive. The
        // raised revision is what shows an observer that list() may now give something else.
        m_feed->refresh(m_alive.weakly([this] {
            ++m_serverRevision;
            notify();
        }));
    }
}

void HomeHistoryModel::historyChanged()
{
    // Nothing is loaded for a hidden page, because appeared() loads the entries anyway when it
    // comes back.
    if (m_store && m_isShowing())
        loadEntries();
}

void HomeHistoryModel::loadEntries()
{
    // The session number is copied into the callback and compared with the current one when the
    // answer arrives; signedOut() raises it, which makes older answers stale.
    const int session = m_session;
    // Set before the request, since the store may answer within the call and clear it again. The
    // old value is kept so that a reload during a load does not announce the same state twice.
    const bool wasLoading = std::exchange(m_loading, true);
    m_store->listAsync(
        std::nullopt, entryLimit, std::nullopt, m_alive.weakly([this, session](std::vector<HistoryEntry> entries) {
            // A sign-out since the request: those entries belong to nobody now.
            if (session != m_session)
                return;
            m_loading = false;
            m_entries = std::move(entries);
            notify();
        }));
    // An answer that came at once has cleared it already.
    if (m_loading && !wasLoading)
        notify();
}

void HomeHistoryModel::setEntries(std::vector<HistoryEntry> entries)
{
    m_loading = false;
    m_entries = std::move(entries);
    notify();
}

HistoryList HomeHistoryModel::list(TimePoint now, bool arabic) const
{
    // Without a feed the list is built from the local entries alone, under the current storage
    // mode. The search is applied last, to the finished list.
    const HistoryList all = m_feed ? m_feed->list(m_entries, now, m_ports.calendar, arabic)
                                   : HistoryList::build(m_entries, {}, now, m_ports.calendar, arabic, m_mode(), false);
    return all.filtered(m_query);
}

void HomeHistoryModel::signedOut()
{
    // Raised first, so that a load still under way finds another session and leaves the cleared
    // entries empty.
    ++m_session;
    if (m_player)
        m_player->stop();
    m_player.reset();
    m_playerRow.reset();
    stopTimer();
    // A fresh playback state also turns away audio still being fetched or decoded: startPlayer and
    // playLoaded go on only while their row is the playing one.
    m_playback = HistoryPlayback {};
    m_entries.clear();
    m_loading = false;
    m_query.clear();
    m_sheet.reset();
    m_guideOpen = false;
    notify();
}

// --- Checklist ---

GettingStarted HomeHistoryModel::checklist(const ProfileView* profile) const
{
    const GettingStarted saved = m_ports.checklistMemory.load(m_account());
    return profile ? saved.counting(*profile) : saved;
}

void HomeHistoryModel::handsFreeUsed()
{
    // Hands-free use can be reported many times; when the memory has nothing new to record, the
    // page is not redrawn.
    if (!m_ports.checklistMemory.markDone(ChecklistItem::handsFree, m_account()))
        return;
    ++m_cardRevision;
    notify();
}

// The checklist is read from its memory at each call of checklist(), not held here, so the card
// revision is raised to show that it changed.
void HomeHistoryModel::skipChecklistItem(ChecklistItem item)
{
    m_ports.checklistMemory.skip(item, m_account());
    ++m_cardRevision;
    notify();
}

void HomeHistoryModel::closeChecklist()
{
    m_ports.checklistMemory.close(m_account());
    ++m_cardRevision;
    notify();
}

// --- Playback ---

void HomeHistoryModel::togglePlay(const HistoryRow& row, Lang lang)
{
    // The state switches to playing before any audio is at hand, so the page reacts at once. If no
    // audio turns up, a second toggle of the same row takes that back.
    const PlaybackCommand command = m_playback.toggle(row.id);
    notify();
    if (std::holds_alternative<PlaybackPause>(command)) {
        if (m_player)
            m_player->pause();
        stopTimer();
        return;
    }
    const double from = std::get<PlaybackStart>(command).from;
    // The old player falls silent now, not when the new one is ready, since fetching and decoding
    // may take a while. Its timer goes too, or ticks would keep reporting the old row's position.
    if (m_player)
        m_player->stop();
    stopTimer();

    if (row.source == HistoryRowSource::local && row.entry.audioFile && m_store) {
        if (auto data = m_store->audio(row.id)) {
            // A ".pcm" recording is bare samples without a header, so the codec has to wrap it as
            // WAV before a player can load it; other files are passed on as stored. With no codec
            // the code falls through to the feed.
            if (!endsWith(*row.entry.audioFile, ".pcm")) {
                startPlayer(row.id, from, data, lang);
                return;
            }
            if (m_ports.codec) {
                startPlayer(row.id, from, m_ports.codec->wav(*data), lang);
                return;
            }
        }
    }
    if (m_feed) {
        m_feed->serverAudio(row, m_alive.weakly([this, id = row.id, from, lang](std::optional<Bytes> audio) {
            startPlayer(id, from, audio, lang);
        }));
        return;
    }
    // Neither the store nor a feed can supply the audio, so the start made above is undone and the
    // user told.
    if (m_playback.playing == row.id) {
        m_playback.toggle(row.id);
        notify();
        toast(K::historyAudioUnavailable, lang);
    }
}

void HomeHistoryModel::startPlayer(const std::string& rowId, double from, const std::optional<Bytes>& audio, Lang lang)
{
    // The user moved on while the audio was on its way.
    if (m_playback.playing != rowId)
        return;
    // Missing audio goes on as a null player, so that playLoaded is the one place where a failed
    // load resets the state and shows the toast.
    if (!audio || audio->empty() || !m_ports.players) {
        playLoaded(rowId, from, nullptr, lang);
        return;
    }
    m_ports.players->load(*audio, m_alive.weakly([this, rowId, from, lang](std::unique_ptr<HistoryAudioPlayer> player) {
        playLoaded(rowId, from, std::move(player), lang);
    }));
}

void HomeHistoryModel::playLoaded(
    const std::string& rowId, double from, std::unique_ptr<HistoryAudioPlayer> player, Lang lang)
{
    // The user moved on while the audio was being decoded.
    if (m_playback.playing != rowId)
        return;
    if (!player) {
        m_playback.toggle(rowId);
        notify();
        toast(K::historyAudioUnavailable, lang);
        return;
    }
    // The player before it was stopped when this start was asked for.
    m_player = std::move(player);
    m_playerRow = rowId;
    // Keeps the start inside the recording and short of its end. With a duration of 10 s a stored
    // position of 10 becomes 9.95; with a duration of 0.03 s the upper bound is -0.02, and the
    // outer max lifts it to 0.
    m_player->setCurrentTime(std::max(0.0, std::min(from, m_player->duration() - endMargin)));
    m_player->play();
    // Pausing and playing again during a load can bring two players for the same row. Assigning
    // over a running timer's stop function would lose the only way to end it, so it is stopped
    // first.
    stopTimer();
    m_stopTimer = m_ports.repeat(progressInterval, m_alive.weakly([this] { progress(); }));
}

void HomeHistoryModel::progress()
{
    if (!m_player || !m_playerRow)
        return;
    m_playback.progress(*m_playerRow, m_player->currentTime(), m_player->duration());
    // A player that is silent while the state still says playing has reached its end: a pause
    // through togglePlay also stops this timer. The position is reported before this check, so the
    // last one is counted too.
    if (!m_player->isPlaying() && m_playback.playing == m_playerRow) {
        m_playback.finished(*m_playerRow);
        stopTimer();
    }
    notify();
}

void HomeHistoryModel::stopTimer()
{
    // The stop function is taken out before it is called, so a second stopTimer() finds nothing
    // and does nothing.
    if (auto stop = std::exchange(m_stopTimer, {}))
        stop();
}

void HomeHistoryModel::stopPlayback()
{
    // With nothing playing and nothing on its way there is no change to announce.
    if (!m_playback.playing && !(m_player && m_player->isPlaying()))
        return;
    if (m_player)
        m_player->stop();
    stopTimer();
    m_playback.stop();
    notify();
}

void HomeHistoryModel::stopRow(const std::string& rowId)
{
    // m_player needs no null check here: playLoaded sets it together with m_playerRow, and
    // signedOut clears both.
    if (m_playerRow == rowId) {
        m_player->stop();
        stopTimer();
        m_playback.stop();
    } else if (m_playback.playing == rowId) {
        // Its audio is still on the way: it must not start for a row that is gone.
        m_playback.stop();
    } else {
        return;
    }
    notify();
}

// --- Row actions ---

void HomeHistoryModel::writePasteboard(const std::string& text)
{
    if (m_ports.clipboard)
        m_ports.clipboard->write(TranscriptForms::of(text));
}

void HomeHistoryModel::copy(const HistoryRow& row, const ShortcutSet& shortcuts, Lang lang)
{
    writePasteboard(row.text);
    // Only a plain copy of the newest row is announced as such; undo and redo pass false, whatever
    // row they act on.
    const HistoryToast copied = HistoryCopy::copiedToast(row.isNewest, shortcuts, lang == Lang::ar);
    toast(copied.title, copied.hintLead, copied.keys);
}

void HomeHistoryModel::undoAIEdit(const HistoryRow& row, const ShortcutSet& shortcuts, Lang lang)
{
    // The store records the choice, while the raw text goes to the clipboard even when there is no
    // store.
    if (m_store)
        m_store->setAIEditUndone(row.id, true);
    writePasteboard(row.entry.raw);
    const HistoryToast copied = HistoryCopy::copiedToast(false, shortcuts, lang == Lang::ar);
    toast(copied.title, copied.hintLead, copied.keys);
}

void HomeHistoryModel::redoAIEdit(const HistoryRow& row, const ShortcutSet& shortcuts, Lang lang)
{
    if (m_store)
        m_store->setAIEditUndone(row.id, false);
    writePasteboard(row.entry.pasted());
    const HistoryToast copied = HistoryCopy::copiedToast(false, shortcuts, lang == Lang::ar);
    toast(copied.title, copied.hintLead, copied.keys);
}

void HomeHistoryModel::resend(const HistoryRow& row, Lang lang)
{
    if (!m_store)
        return;
    const AppContext context = HistoryRetry::context(row.entry);
    // A target the store can offer is sent as it is. Decoding a finished recording below is the
    // second way, tried only when there is none.
    if (const auto target = m_store->sendAgainTarget(row.id)) {
        if (m_onResend)
            m_onResend(*target, context);
        return;
    }
    const HistoryEntry& entry = row.entry;
    // Decoding is tried only for a finished local M4A recording that is within the retention time,
    // long enough to retry, and with a codec present. The codec test also guards the call in the
    // background work.
    const bool decodable = row.source == HistoryRowSource::local && entry.status == HistoryStatus::done
        && entry.audioFile && endsWith(*entry.audioFile, ".m4a")
        && m_ports.now() - entry.createdAt <= HistoryPolicy::audioRetention
        && entry.durationMs >= HistoryPolicy::minRetryMs && m_ports.codec;
    // The file is read only once the cheaper checks have passed; a refused row and an unreadable
    // file then end in the same toast.
    const auto m4a = decodable ? m_store->audio(row.id) : std::nullopt;
    if (!m4a) {
        toast(K::historyAudioUnavailable, lang);
        return;
    }
    // The background work gets its own copies of the codec, the audio and the way back, and
    // touches no member of the model. `back`, which does use the model, is only carried along
    // there and called through onMain.
    m_ports.background([codec = m_ports.codec, onMain = m_ports.onMain, m4a = *m4a,
                           back = m_alive.weakly([this, id = row.id, durationMs = entry.durationMs, context, lang](
                                                     std::optional<Bytes> pcm) {
                               if (!pcm || pcm->empty()) {
                                   toast(K::historyAudioUnavailable, lang);
                                   return;
                               }
                               // The decoded audio is 16 kHz mono with 2 bytes a sample, 32000
                               // bytes a second, so each full chunk of 3200 bytes holds 0.1 s.
                               if (m_onResend)
                                   m_onResend(RetryTarget {id, chunked(*pcm, resendChunkBytes), durationMs}, context);
                           })]() mutable {
        auto pcm = codec->pcm16kMono(m4a);
        onMain([back = std::move(back), pcm = std::move(pcm)] { back(pcm); });
    });
}

// Answers the row's audio as a file fit for saving, or none. The completion may run before this
// returns, for a file that is stored ready, or later, after encoding or a request to the feed.
void HomeHistoryModel::audioForSaving(const HistoryRow& row, std::function<void(std::optional<Bytes>)> completion)
{
    if (row.source == HistoryRowSource::local && row.entry.audioFile && m_store) {
        if (auto data = m_store->audio(row.id)) {
            if (!endsWith(*row.entry.audioFile, ".pcm")) {
                completion(std::move(data));
                return;
            }
            // Bare PCM cannot be saved as a playable file without the codec, so the answer is
            // none.
            if (!m_ports.codec) {
                completion(std::nullopt);
                return;
            }
            m_ports.background([codec = m_ports.codec, onMain = m_ports.onMain, pcm = std::move(*data),
                                   back = m_alive.weakly(std::move(completion))]() mutable {
                Bytes m4a = codec->encodeM4A(pcm);
                // If encoding yields nothing, the recording is still saved, as WAV. The caller
                // learns this from the bytes themselves, as no format is passed along.
                Bytes saved = m4a.empty() ? codec->wav(pcm) : std::move(m4a);
                onMain([back = std::move(back), saved = std::move(saved)] { back(saved); });
            });
            return;
        }
    }
    if (m_feed) {
        m_feed->serverAudio(row, std::move(completion));
        return;
    }
    completion(std::nullopt);
}

// The colon is replaced because Windows does not allow it in file names.
std::string HomeHistoryModel::savedName(TimePoint createdAt, const HistoryCalendar& calendar, bool wav)
{
    std::string time = HistoryList::time(createdAt, calendar);
    std::replace(time.begin(), time.end(), ':', '.');
    return "Zorvi " + time + (wav ? ".wav" : ".m4a");
}

void HomeHistoryModel::extractAudio(const HistoryRow& row, Lang lang)
{
    audioForSaving(row, m_alive.weakly([this, createdAt = row.entry.createdAt, lang](std::optional<Bytes> audio) {
        if (!audio || audio->empty() || !m_ports.saving) {
            toast(K::historyAudioUnavailable, lang);
            return;
        }
        // The data may be M4A, the WAV fallback or whatever the feed delivered, so its content
        // decides the extension and the kind, not the row's file name.
        const bool wav = WavReader::looksLikeWav(*audio);
        AudioSaveRequest request {
            .proposedName = savedName(createdAt, m_ports.calendar, wav),
            .kind = wav ? SavedAudioKind::wav : SavedAudioKind::m4a,
            .data = std::move(*audio),
        };
        // A cancelled dialog shows no toast, since the user chose it.
        m_ports.saving->save(request, m_alive.weakly([this, lang](AudioSaveOutcome outcome) {
            if (outcome == AudioSaveOutcome::saved)
                toast(K::audioSaved, lang);
            else if (outcome == AudioSaveOutcome::failed)
                toast(K::historyAudioUnavailable, lang);
        }));
    }));
}

void HomeHistoryModel::flag(const HistoryRow& row, Lang lang)
{
    if (!m_feed)
        return;
    m_feed->report(row, m_alive.weakly([this, lang](HistoryReportResult result) {
        if (result == HistoryReportResult::sent)
            toast(K::flagSent, lang);
        else if (result == HistoryReportResult::failed)
            toast(K::flagFailed, lang);
    }));
}

void HomeHistoryModel::deleteRow(const HistoryRow& row, Lang lang)
{
    // Playback ends while the row still exists, and audio still on its way can no longer start for
    // it.
    stopRow(row.id);
    if (m_store) {
        // A row from the service has no stored entry, so it is deleted by its server id; a local
        // one goes by its own id.
        if (row.source == HistoryRowSource::server) {
            if (row.entry.serverId)
                m_store->deleteServerCopy(*row.entry.serverId);
        } else {
            m_store->deleteEntry(row.id);
        }
    }
    // Applies to local rows as well: an entry with a server id may also be known to the feed, and
    // would otherwise come back in the list as a service row.
    if (row.entry.serverId && m_feed)
        m_feed->forget(*row.entry.serverId);
    // The row leaves the loaded entries directly, so the page drops it without waiting for a
    // reload.
    std::erase_if(m_entries, [&](const HistoryEntry& entry) { return entry.id == row.id; });
    ++m_serverRevision;
    notify();
    toast(K::transcriptDeleted, lang);
}

void HomeHistoryModel::deleteAll(Lang lang)
{
    // The loaded player's row goes first, because stopRow then silences the player and resets the
    // whole playback state. Without one, a row whose audio is still coming is stopped instead. The
    // argument refers into the model's own state, so stopRow must not read it after
    // m_playback.stop().
    if (m_playerRow)
        stopRow(*m_playerRow);
    else if (m_playback.playing)
        stopRow(*m_playback.playing);
    if (m_store)
        m_store->deleteAll();
    if (m_feed)
        m_feed->forgetAll();
    m_entries.clear();
    ++m_serverRevision;
    notify();
    toast(K::allTranscriptsDeleted, lang);
}

} // namespace zorvi

/*
 * Runs the sound side of a dictation: at its start it either pauses players or decides to silence
 * outputs, and at its end it undoes what it did. Silencing waits for the recording to start and,
 * with a delay, for a later tick. Outputs silenced by this dictation are held apart from those
 * still owed from earlier ones; a failed restore moves an output from the first group to the
 * second, where it is retried until it succeeds or expires. The saved marker mirrors both groups.
 */
#include "Audio/MuteController.h"

#include "Audio/AudioOutputPort.h"
#include "Audio/MediaControlPort.h"
#include "Audio/MuteMarkerPort.h"

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

bool containsId(const std::vector<SilencedOutput>& outputs, const std::string& id)
{
    return std::any_of(outputs.begin(), outputs.end(), [&](const SilencedOutput& output) { return output.id == id; });
}

std::vector<SilencedOutput> joined(std::vector<SilencedOutput> first, const std::vector<SilencedOutput>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

MuteController::MuteController(std::shared_ptr<AudioOutputPort> output, std::shared_ptr<MediaControlPort> media,
    std::shared_ptr<MuteMarkerPort> marker, Seconds silenceDelay, Now now)
    : m_output(std::move(output))
    , m_media(std::move(media))
    , m_marker(std::move(marker))
    , m_silenceDelay(silenceDelay)
    , m_now(std::move(now))
{ }

void MuteController::dictationStarted(const SoundSettings& settings)
{
    // A second start during a dictation changes nothing, so the list of paused players isn't
    // overwritten.
    if (m_active)
        return;
    m_active = true;
    ++m_generation;
    retryPendingRestores();
    // Pausing takes precedence: with it on, outputs are not silenced even when no player was
    // playing.
    if (settings.pauseMusic()) {
        if (m_media && m_media->isPlaying())
            m_pausedPlayers = m_media->pause();
    } else if (settings.muteAudio()) {
        // Decided once, here: playback that begins later in the dictation doesn't cause silencing.
        m_wantsSilence = m_output->isPlaybackActive();
    }
}

void MuteController::recordingStarted()
{
    if (!m_active || !m_wantsSilence)
        return;
    // Cleared so that a repeated call can't schedule a second silencing.
    m_wantsSilence = false;
    if (m_silenceDelay.count() <= 0)
        silence(m_generation);
    else
        m_pending
            = PendingSilence {m_now() + std::chrono::duration_cast<TimePoint::duration>(m_silenceDelay), m_generation};
}

void MuteController::tick()
{
    if (!m_pending || m_now() < m_pending->due)
        return;
    // The generation is copied out before the reset destroys it, and the reset makes the silencing
    // run once.
    const int generation = m_pending->generation;
    m_pending.reset();
    silence(generation);
}

void MuteController::silence(int generation)
{
    // Start and end each raise the generation, so a silencing meant for an earlier dictation does
    // nothing.
    if (!m_active || generation != m_generation)
        return;
    const TimePoint now = m_now();
    std::vector<SilencedOutput> candidates;
    for (const CurrentOutput& current : m_output->currentOutputs()) {
        const auto* audible = std::get_if<OutputLevel::Audible>(&current.level.value);
        if (!audible || containsId(m_silenced, current.id))
            continue;
        // Only a device without a mute switch needs its volume remembered, since its volume is
        // what has to be put back.
        std::optional<double> previousVolume;
        if (audible->muteSwitch == MuteSwitch::absent)
            previousVolume = audible->volume;
        candidates.push_back(SilencedOutput {current.id, previousVolume, now});
    }
    if (candidates.empty())
        return;
    // Recorded before anything changes, so that a crash while silencing still leaves a record.
    m_marker->save(joined(joined(m_silenced, m_unrestored), candidates));
    const std::vector<SilencedOutput> done = m_output->silence(candidates);
    for (const SilencedOutput& candidate : candidates) {
        if (std::find(done.begin(), done.end(), candidate) != done.end())
            m_silenced.push_back(candidate);
    }
    // The marker already names every candidate, so it is written again only to take out those that
    // were not silenced.
    if (done.size() < candidates.size())
        saveMarker();
}

void MuteController::dictationEnded()
{
    // State is cleared before outputs are restored, so a delayed silencing can't follow the end.
    // Calling this with no dictation running is allowed, and it then still retries older records.
    m_active = false;
    m_wantsSilence = false;
    ++m_generation;
    m_pending.reset();
    const bool expired = expireUnrestored();
    // Copied after expiry, so the comparison below shows whether any older output was given back.
    const std::vector<SilencedOutput> older = m_unrestored;
    const bool silencedAny = !m_silenced.empty();
    std::vector<SilencedOutput> currentFailures;
    if (silencedAny) {
        currentFailures = m_output->restore(m_silenced);
        m_silenced.clear();
    }
    std::vector<SilencedOutput> olderFailures;
    if (!older.empty())
        olderFailures = m_output->restore(older);
    m_unrestored = joined(std::move(olderFailures), currentFailures);
    if (silencedAny || expired || m_unrestored != older)
        saveMarker();
    if (!m_pausedPlayers.empty()) {
        // The list is emptied before resuming, so a second end doesn't resume the same players
        // again.
        const std::vector<std::string> paused = std::exchange(m_pausedPlayers, {});
        if (m_media)
            m_media->resume(paused);
    }
}

bool MuteController::expireUnrestored()
{
    if (m_unrestored.empty())
        return false;
    const TimePoint now = m_now();
    bool changed = false;
    std::vector<SilencedOutput> kept;
    for (SilencedOutput output : m_unrestored) {
        if (!output.silencedAt) {
            // An undated record counts from now and so gets the full 7 days.
            output.silencedAt = now;
            changed = true;
        } else if (!(now - *output.silencedAt <= markerExpiry)) {
            changed = true;
            continue;
        }
        kept.push_back(std::move(output));
    }
    m_unrestored = std::move(kept);
    return changed;
}

void MuteController::retryPendingRestores()
{
    const bool expired = expireUnrestored();
    if (m_unrestored.empty()) {
        if (expired)
            saveMarker();
        return;
    }
    std::vector<SilencedOutput> failed = m_output->restore(m_unrestored);
    // Nothing was given back, so the marker needs writing only if expiry changed the list.
    if (failed == m_unrestored) {
        if (expired)
            saveMarker();
        return;
    }
    m_unrestored = std::move(failed);
    saveMarker();
}

void MuteController::restoreAfterCrash()
{
    // Replaces the whole list, so this belongs before the first dictation.
    m_unrestored = m_marker->load();
    // Saved here because the retry runs expiry again, finds the dates already stamped and would
    // not report this change.
    if (expireUnrestored())
        saveMarker();
    retryPendingRestores();
}

void MuteController::saveMarker()
{
    m_marker->save(joined(m_silenced, m_unrestored));
}

} // namespace zorvi

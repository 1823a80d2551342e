/*
 * Reports what plays on the sound server and silences and restores its default sink, with
 * PulseConnection doing the requests. currentOutputs() gives the sink's state, silence() returns
 * the records it really applied, and restore() takes such records and returns those still owed. No
 * record is kept here, so the caller has to hold them between the calls.
 */
#include "Platform/Audio/PulseAudioOutput.h"

#include "Platform/Audio/PulseConnection.h"

#include <array>
#include <unistd.h>
#include <utility>

namespace zorvi::app {

namespace {

// Linear scale: the server's cubic scale turns a tenth of nominal volume into 0.1 * 0.1 * 0.1 =
// 0.001, so a sink at about that level still counts as silenced.
constexpr double silentVolume {0.001};

// Linux programs under the identifiers that the media-key rules know them by.
// Programs that leave the sound server's application id empty, named by the
// desktop-file id their Debian package installs, so the media-key rules and the
// frontmost-application reader speak of one program with one name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> knownPrograms {{
    {"spotify", "spotify"},
    {"firefox", "firefox"},
    {"firefox-esr", "firefox-esr"},
    {"firefox-bin", "firefox"},
    {"chrome", "google-chrome"},
    {"google-chrome", "google-chrome"},
    {"chromium", "chromium"},
    {"brave", "brave-browser"},
    {"brave-browser", "brave-browser"},
    {"msedge", "microsoft-edge"},
    {"rhythmbox", "org.gnome.Rhythmbox3"},
    {"totem", "org.gnome.Totem"},
    {"elisa", "org.kde.elisa"},
    {"zoom", "zoom"},
    {"teams-for-linux", "teams-for-linux"},
    {"slack", "slack"},
    {"Discord", "discord"},
    {"discord", "discord"},
    {"skypeforlinux", "skypeforlinux"},
    {"signal-desktop", "signal-desktop"},
}};

} // namespace

PulseAudioOutput::PulseAudioOutput(std::shared_ptr<PulseConnection> connection)
    : m_connection(std::move(connection))
{ }

// The match is exact and case-sensitive, which is why Discord has two entries. With no application
// id, "firefox-bin" becomes "firefox", while a binary outside the table is returned unchanged,
// even when empty.
std::string PulseAudioOutput::identifier(const PulsePlayback& playback)
{
    if (!playback.applicationId.empty())
        return playback.applicationId;
    for (const auto& [program, known] : knownPrograms) {
        if (playback.binary == program)
            return std::string(known);
    }
    return playback.binary;
}

std::vector<PulsePlayback> PulseAudioOutput::otherPlaybacks()
{
    const long self = static_cast<long>(::getpid());
    std::vector<PulsePlayback> playing;
    // An unreachable server gives an empty list, which looks the same as nothing playing.
    for (PulsePlayback& playback : m_connection->playbacks()) {
        if (!playback.corked && playback.processId != self)
            playing.push_back(std::move(playback));
    }
    return playing;
}

bool PulseAudioOutput::isPlaybackActive()
{
    return !otherPlaybacks().empty();
}

std::vector<CurrentOutput> PulseAudioOutput::currentOutputs()
{
    const std::string name = m_connection->defaultSinkName();
    if (name.empty())
        return {};
    const std::optional<PulseDevice> sink = m_connection->sinkNamed(name);
    if (!sink)
        return {};
    // A muted sink is reported without its volume.
    return {CurrentOutput {
        sink->name, sink->muted ? OutputLevel::muted() : OutputLevel::audible(MuteSwitch::settable, sink->volume)}};
}

std::vector<SilencedOutput> PulseAudioOutput::silence(const std::vector<SilencedOutput>& outputs)
{
    std::vector<SilencedOutput> silenced;
    for (const SilencedOutput& output : outputs) {
        if (!m_connection->sinkNamed(output.id))
            continue;
        // A record with a previous volume is silenced by volume, one without by the mute switch;
        // restore() makes the same choice, so both must agree.
        const bool done = output.previousVolume ? m_connection->setSinkVolume(output.id, 0.0)
                                                : m_connection->setSinkMute(output.id, true);
        if (done)
            silenced.push_back(output);
    }
    return silenced;
}

std::vector<SilencedOutput> PulseAudioOutput::restore(const std::vector<SilencedOutput>& outputs)
{
    std::vector<SilencedOutput> owed;
    for (const SilencedOutput& output : outputs) {
        const std::optional<PulseDevice> sink = m_connection->sinkNamed(output.id);
        if (!sink) {
            // A sink that is gone, or a server that does not answer, keeps the record owed for a
            // later attempt.
            owed.push_back(output);
            continue;
        }
        // A sink the user unmuted or turned up meanwhile is left as the user set it.
        bool done = true;
        // With a previous volume of 0.5, a sink now at 0.0 goes back to 0.5, while one now at 0.2
        // is untouched and its record is settled.
        if (!output.previousVolume && sink->muted)
            done = m_connection->setSinkMute(output.id, false);
        else if (output.previousVolume && sink->volume <= silentVolume)
            done = m_connection->setSinkVolume(output.id, *output.previousVolume);
        if (!done)
            owed.push_back(output);
    }
    return owed;
}

std::optional<std::vector<std::string>> PulseAudioOutput::otherOutputAppIds()
{
    // Asked first because otherPlaybacks() cannot tell an unreachable server from silence.
    if (!m_connection->ready())
        return std::nullopt;
    std::vector<std::string> identifiers;
    for (const PulsePlayback& playback : otherPlaybacks())
        identifiers.push_back(identifier(playback));
    return identifiers;
}

void PulseAudioOutput::onDevicesChanged(std::function<void()> changed)
{
    // Volume and mute events are dropped, so silence() and restore() do not trigger the callback.
    // The connection keeps it for its own life, so what it captures must last as long.
    m_connection->listen([changed = std::move(changed)](PulseFacility facility, PulseChange change, std::uint32_t) {
        if (facility == PulseFacility::sink && change != PulseChange::changed)
            changed();
    });
}

} // namespace zorvi::app

#include "Platform/Audio/BundledSoundPlayer.h"
#include "Platform/Audio/BundledSound.h"
#include "Platform/Audio/PulseConnection.h"
#include "QtSupport/LocalText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <list>
#include <pulse/pulseaudio.h>
#include <set>

namespace zorvi::app {

namespace {

// Whether a playback that failed was already tried after a fresh upload.
enum class Attempt { first, afterUpload };

} // namespace

struct BundledSoundPlayer::Requests {
    // One play of a sound, from its upload (when needed) to the server's answer.
    struct Request {
        Requests* owner;
        UISound sound;
        Sample sample;
        Attempt attempt {Attempt::first};
        pa_stream* upload {nullptr};
        bool uploadFinished {false};
        pa_operation* playing {nullptr};
    };

    std::list<std::unique_ptr<Request>> live {};
    // The samples this player put into the server's cache; one that went
    // (another server, or removed by someone) is found out by a failed play.
    std::set<std::string> uploaded {};
    // The server's playback of each sound last started, which a new play of it ends.
    std::map<UISound, std::uint32_t> lastPlayback {};

    // Everything below runs under the connection's lock, on the main thread or the loop thread.
    void start(pa_context* context, std::unique_ptr<Request> request)
    {
        Request* started = live.emplace_back(std::move(request)).get();
        if (uploaded.contains(started->sample.name))
            play(context, started);
        else
            upload(context, started);
    }

    void finish(Request* request)
    {
        if (request->playing)
            pa_operation_unref(request->playing);
        if (request->upload) {
            pa_stream_set_state_callback(request->upload, nullptr, nullptr);
            if (PA_STREAM_IS_GOOD(pa_stream_get_state(request->upload)))
                pa_stream_disconnect(request->upload);
            pa_stream_unref(request->upload);
        }
        live.remove_if([request](const auto& held) { return held.get() == request; });
    }

    // Requests whose operation the connection dropped with its context are answered never.
    void prune()
    {
        live.remove_if([](const auto& request) {
            if (!request->playing || pa_operation_get_state(request->playing) == PA_OPERATION_RUNNING)
                return false;
            pa_operation_unref(request->playing);
            return true;
        });
    }

    // Stops whatever is still under way, so that no callback reaches a request after this.
    void cancelAll()
    {
        for (const auto& request : live) {
            if (request->playing) {
                pa_operation_cancel(request->playing);
                pa_operation_unref(request->playing);
            }
            if (request->upload) {
                pa_stream_set_state_callback(request->upload, nullptr, nullptr);
                pa_stream_disconnect(request->upload);
                pa_stream_unref(request->upload);
            }
        }
        live.clear();
    }

    static pa_proplist* properties(const Request& request)
    {
        pa_proplist* properties = pa_proplist_new();
        const std::string event = eventId(request.sound);
        pa_proplist_sets(properties, PA_PROP_EVENT_ID, event.c_str());
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, event.c_str());
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
        return properties;
    }

    void upload(pa_context* context, Request* request)
    {
        const BundledSound& sound = *request->sample.sound;
        // The server names the sample after the stream's event id or media
        // name, which the stream's name gives when no property says otherwise.
        request->upload = pa_stream_new(context, request->sample.name.c_str(), &sound.spec, nullptr);
        if (!request->upload) {
            finish(request);
            return;
        }
        pa_stream_set_state_callback(request->upload, uploadChanged, request);
        if (pa_stream_connect_upload(request->upload, static_cast<std::size_t>(sound.pcm.size())) < 0)
            finish(request);
    }

    static void uploadChanged(pa_stream* stream, void* data)
    {
        auto* request = static_cast<Request*>(data);
        Requests& owner = *request->owner;
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: {
            const QByteArray& pcm = request->sample.sound->pcm;
            // The server asks for the whole sample at once; the bytes are copied.
            if (pa_stream_write(
                    stream, pcm.constData(), static_cast<std::size_t>(pcm.size()), nullptr, 0, PA_SEEK_RELATIVE)
                    < 0
                || pa_stream_finish_upload(stream) < 0) {
                pa_stream_disconnect(stream);
                return;
            }
            request->uploadFinished = true;
            return;
        }
        case PA_STREAM_TERMINATED:
            // A context that goes also ends its streams this way: only a
            // finished upload on a live connection put the sample there.
            if (request->uploadFinished && PA_CONTEXT_IS_GOOD(pa_context_get_state(pa_stream_get_context(stream)))) {
                pa_stream_set_state_callback(stream, nullptr, nullptr);
                pa_stream_unref(stream);
                request->upload = nullptr;
                owner.uploaded.insert(request->sample.name);
                owner.play(pa_stream_get_context(stream), request);
                return;
            }
            owner.finish(request);
            return;
        case PA_STREAM_FAILED:
            owner.finish(request);
            return;
        default:
            return;
        }
    }

    void play(pa_context* context, Request* request)
    {
        // Playing a sound again starts it over. The server's playback is
        // looked at first: one that ended is not found, and after a restart of
        // the server its number may be another program's.
        if (const auto last = lastPlayback.find(request->sound); last != lastPlayback.end()) {
            if (pa_operation* lookup = pa_context_get_sink_input_info(context, last->second, endIfOurs,
                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(request->sound))))
                pa_operation_unref(lookup);
            lastPlayback.erase(last);
        }
        pa_proplist* described = properties(*request);
        // The default sink as it is when the server plays, at the full volume the sounds always had.
        request->playing = pa_context_play_sample_with_proplist(
            context, request->sample.name.c_str(), nullptr, PA_VOLUME_NORM, described, played, request);
        pa_proplist_free(described);
        if (!request->playing)
            finish(request);
    }

    static std::string eventId(UISound sound) { return "zorvi-" + std::string(toRaw(sound)); }

    // Needs nothing of the player, which may be gone by the answer.
    static void endIfOurs(pa_context* context, const pa_sink_input_info* info, int, void* data)
    {
        const auto sound = static_cast<UISound>(reinterpret_cast<std::uintptr_t>(data));
        const char* event = info ? pa_proplist_gets(info->proplist, PA_PROP_EVENT_ID) : nullptr;
        if (!event || event != eventId(sound))
            return;
        if (pa_operation* kill = pa_context_kill_sink_input(context, info->index, nullptr, nullptr))
            pa_operation_unref(kill);
    }

    static void played(pa_context* context, std::uint32_t playback, void* data)
    {
        auto* request = static_cast<Request*>(data);
        Requests& owner = *request->owner;
        if (playback != PA_INVALID_INDEX) {
            owner.lastPlayback[request->sound] = playback;
            owner.finish(request);
            return;
        }
        // The server may have lost the sample (a restart, or someone removed
        // it): upload it again and try once more. A failure after that, with
        // no sink to play on, is the end of this sound.
        if (request->attempt == Attempt::first) {
            pa_operation_unref(request->playing);
            request->playing = nullptr;
            request->attempt = Attempt::afterUpload;
            owner.uploaded.erase(request->sample.name);
            owner.upload(context, request);
            return;
        }
        owner.finish(request);
    }
};

QString BundledSoundPlayer::defaultFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("Sounds");
    if (QFileInfo(beside).isDir())
        return beside;
    return QStringLiteral(ZORVI_SOUNDS_DIR);
}

BundledSoundPlayer::BundledSoundPlayer(std::shared_ptr<PulseConnection> connection, QString folder)
    : m_connection(std::move(connection))
    , m_folder(std::move(folder))
    , m_requests(std::make_unique<Requests>())
{ }

BundledSoundPlayer::~BundledSoundPlayer()
{
    PulseConnection::Lock lock(*m_connection);
    m_requests->cancelAll();
}

std::string BundledSoundPlayer::sampleName(UISound sound) const
{
    const auto found = m_samples.find(sound);
    return found == m_samples.end() ? std::string() : found->second.name;
}

const BundledSoundPlayer::Sample* BundledSoundPlayer::sample(UISound sound)
{
    if (const auto found = m_samples.find(sound); found != m_samples.end())
        return &found->second;
    const std::string_view raw = toRaw(sound);
    QFile file(QDir(m_folder).filePath(qtText(raw) + ".wav"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto read = BundledSound::fromWav(file.readAll());
    if (!read)
        return nullptr;
    // The server's cache is shared by every client: the name carries the
    // sound's content, so that another build's sound of the same name is
    // never played for ours, nor ours for it.
    QCryptographicHash content(QCryptographicHash::Sha256);
    content.addData(QByteArray(pa_sample_format_to_string(read->spec.format)) + ' '
        + QByteArray::number(read->spec.rate) + ' ' + QByteArray::number(read->spec.channels));
    content.addData(read->pcm);
    const std::string name = "zorvi-" + std::string(raw) + "-" + content.result().toHex().left(16).toStdString();
    return &m_samples.emplace(sound, Sample {name, std::make_shared<const BundledSound>(std::move(*read))})
                .first->second;
}

void BundledSoundPlayer::play(UISound sound)
{
    const Sample* found = sample(sound);
    // A connection that is down is tried again by ready(); one that is refused stays silent.
    if (!found || !m_connection->ready())
        return;
    PulseConnection::Lock lock(*m_connection);
    pa_context* context = m_connection->context();
    if (!context || pa_context_get_state(context) != PA_CONTEXT_READY)
        return;
    m_requests->prune();
    m_requests->start(
        context, std::make_unique<Requests::Request>(Requests::Request {m_requests.get(), sound, *found}));
}

} // namespace zorvi::app

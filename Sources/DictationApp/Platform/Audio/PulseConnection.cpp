/*
 * Turns libpulse's asynchronous requests into blocking calls and carries server events to the main
 * thread. A request takes the loop lock, connects if needed, starts an operation that fills a
 * collector on the caller's stack, and sleeps in await() until a callback on the loop thread
 * signals. Events travel the other way: the loop thread translates them and queues them to Qt's
 * main thread, where the listeners run. The context and its ready flag are shared by both threads
 * and belong under the lock.
 */
#include "Platform/Audio/PulseConnection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <pulse/pulseaudio.h>

namespace zorvi::app {

namespace {

// The lookup gives null for a missing key, and a std::string must not be built from null.
std::string property(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? value : "";
}

double linearVolume(const pa_cvolume& volume)
{
    // The loudest channel stands for the whole device. The conversion is cubic: half of nominal
    // volume reads as 0.125.
    return pa_sw_volume_to_linear(pa_cvolume_max(&volume));
}

// Source and sink infos are separate libpulse structs with equally named fields, hence the
// template. Strings are copied because the info is valid only during the callback.
template <typename Info> PulseDevice deviceOf(const Info& info)
{
    PulseDevice device;
    device.index = info.index;
    device.name = info.name ? info.name : "";
    device.description = info.description ? info.description : "";
    device.bus = property(info.proplist, PA_PROP_DEVICE_BUS);
    device.formFactor = property(info.proplist, PA_PROP_DEVICE_FORM_FACTOR);
    device.deviceClass = property(info.proplist, PA_PROP_DEVICE_CLASS);
    const char* format = pa_sample_format_to_string(info.sample_spec.format);
    device.sampleFormat = format ? format : "";
    device.rate = info.sample_spec.rate;
    device.channels = info.sample_spec.channels;
    device.muted = info.mute != 0;
    device.volume = linearVolume(info.volume);
    return device;
}

// What an introspection request collects, and the connection to wake at its end.
template <typename Item> struct Collected {
    // Lives on the requesting thread's stack, so no callback may reach it after await() returns.
    PulseConnection* connection;
    std::vector<Item> items {};
};

void sourceArrived(pa_context*, const pa_source_info* info, int eol, void* data)
{
    auto* collected = static_cast<Collected<PulseDevice>*>(data);
    // The callback runs once per source and a last time with eol set. A failed lookup, such as an
    // unknown name, comes with a negative eol and no info, so it too wakes the waiter and leaves
    // the list empty.
    if (eol || !info) {
        collected->connection->signal();
        return;
    }
    PulseDevice device = deviceOf(*info);
    // A source that records from hardware has no sink behind it and carries the invalid index
    // here.
    device.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    collected->items.push_back(std::move(device));
}

void sinkArrived(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* collected = static_cast<Collected<PulseDevice>*>(data);
    if (eol || !info) {
        collected->connection->signal();
        return;
    }
    collected->items.push_back(deviceOf(*info));
}

void playbackArrived(pa_context*, const pa_sink_input_info* info, int eol, void* data)
{
    auto* collected = static_cast<Collected<PulsePlayback>*>(data);
    if (eol || !info) {
        collected->connection->signal();
        return;
    }
    PulsePlayback playback;
    playback.index = info->index;
    playback.corked = info->corked != 0;
    playback.binary = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
    playback.applicationId = property(info->proplist, PA_PROP_APPLICATION_ID);
    playback.applicationName = property(info->proplist, PA_PROP_APPLICATION_NAME);
    // The client states its process id as text. At most nine digits are accepted, so the largest
    // value, 999999999, fits a 32-bit long and std::stol cannot throw through libpulse's C code.
    // Other text, such as "12a", leaves the field at its default.
    const std::string pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (!pid.empty() && std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })
        && pid.size() < 10)
        playback.processId = std::stol(pid);
    collected->items.push_back(std::move(playback));
}

struct Defaults {
    PulseConnection* connection;
    std::pair<std::string, std::string> names {};
};

// Called once, without an end marker; a null info means failure and leaves both names empty.
void serverArrived(pa_context*, const pa_server_info* info, void* data)
{
    auto* defaults = static_cast<Defaults*>(data);
    if (info) {
        defaults->names.first = info->default_source_name ? info->default_source_name : "";
        defaults->names.second = info->default_sink_name ? info->default_sink_name : "";
    }
    defaults->connection->signal();
}

struct Confirmation {
    PulseConnection* connection;
    // Starts false, so a request that never got its answer reads as refused.
    bool success {false};
};

void confirmed(pa_context*, int success, void* data)
{
    auto* confirmation = static_cast<Confirmation*>(data);
    confirmation->success = success != 0;
    confirmation->connection->signal();
}

void contextStateChanged(pa_context*, void* data)
{
    static_cast<PulseConnection*>(data)->noteContextState();
}

// The server facility covers a change of the default source or sink. Playback streams are not
// subscribed, so they have to be asked for.
constexpr auto subscribedFacilities = static_cast<pa_subscription_mask_t>(
    PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);

} // namespace

// The listeners live on the main thread; the loop thread only posts to them.
struct PulseConnection::Events {
    std::vector<Listener> listeners;

    static void arrived(pa_context*, pa_subscription_event_type_t type, std::uint32_t index, void* data)
    {
        // One value packs the kind of object and what happened to it, so each part is masked out.
        // Events of other kinds are dropped below.
        const auto facilityBits = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto typeBits = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        PulseFacility facility = PulseFacility::server;
        if (facilityBits == PA_SUBSCRIPTION_EVENT_SOURCE)
            facility = PulseFacility::source;
        else if (facilityBits == PA_SUBSCRIPTION_EVENT_SINK)
            facility = PulseFacility::sink;
        else if (facilityBits != PA_SUBSCRIPTION_EVENT_SERVER)
            return;
        const PulseChange change = typeBits == PA_SUBSCRIPTION_EVENT_NEW ? PulseChange::added
            : typeBits == PA_SUBSCRIPTION_EVENT_REMOVE                   ? PulseChange::removed
                                                                         : PulseChange::changed;
        post(static_cast<Events*>(data)->weak, facility, change, index);
    }

    // From the loop thread to the listeners on the main thread.
    static void post(std::weak_ptr<Events> events, PulseFacility facility, PulseChange change, std::uint32_t index)
    {
        // Queued, so the loop thread never waits for a listener, and a listener is free to make
        // blocking requests of its own.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [events = std::move(events), facility, change, index] {
                // An event still queued when the connection is destroyed finds nothing here and is
                // dropped. While the listeners run, the locked pointer keeps their list alive.
                const auto alive = events.lock();
                if (!alive)
                    return;
                // A listener may add another; iterate over a copy.
                const auto listeners = alive->listeners;
                for (const auto& listener : listeners)
                    listener(facility, change, index);
            },
            Qt::QueuedConnection);
    }

    // Points to its own object, weakly, since a shared pointer here would keep it alive forever.
    // The C callback needs it because it receives only a raw pointer.
    std::weak_ptr<Events> weak;
};

PulseConnection::PulseConnection(std::string clientName, std::optional<std::string> server)
    : m_clientName(std::move(clientName))
    , m_server(std::move(server))
    , m_loop(pa_threaded_mainloop_new())
    , m_events(std::make_shared<Events>())
{
    m_events->weak = m_events;
    // Starts only the loop thread; the server is first contacted by a request or by listen().
    pa_threaded_mainloop_start(m_loop);
}

PulseConnection::~PulseConnection()
{
    {
        // The inner scope releases the lock before the loop is stopped: stopping waits for the
        // loop thread to end, and that thread may need the lock to get there.
        Lock lock(*this);
        dropContextLocked();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

PulseConnection::Lock::Lock(PulseConnection& connection)
    : m_loop(connection.m_loop)
{
    pa_threaded_mainloop_lock(m_loop);
}

PulseConnection::Lock::~Lock()
{
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseConnection::signal()
{
    // Zero means the loop thread does not pause until the woken thread has reacted; results are
    // already stored in the collector.
    pa_threaded_mainloop_signal(m_loop, 0);
}

void PulseConnection::wait()
{
    // Sleeping releases the lock, which lets the loop thread run callbacks, and takes it again on
    // waking. One signal serves all purposes, so callers test their condition in a loop.
    pa_threaded_mainloop_wait(m_loop);
}

bool PulseConnection::await(pa_operation* operation)
{
    if (!operation)
        return false;
    // A context that fails meanwhile cancels the operation and wakes us through its state callback.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING
        && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        wait();
    // After a lost connection the operation may still be pending; cancelling it keeps its callback
    // from writing into the caller's expired collector. On a finished operation this changes
    // nothing. The result true says only that the wait ended, so success has to be read from the
    // collector.
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return true;
}

void PulseConnection::noteContextState()
{
    // A connection lost after it was up reaches the listeners as a change of
    // the server, so that what they keep of it is asked again. One that never
    // came up tells nothing: a listener asking again must not start a loop.
    if (m_contextReady && m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
        // Cleared before posting, so one loss is told once.
        m_contextReady = false;
        Events::post(m_events, PulseFacility::server, PulseChange::removed, PA_INVALID_INDEX);
    }
    // Intermediate states signal too, because connectLocked() sleeps until it sees ready or
    // failed.
    signal();
}

void PulseConnection::dropContextLocked()
{
    m_contextReady = false;
    if (!m_context)
        return;
    // The callbacks go first: disconnecting changes the state, and a context dropped on purpose
    // must not call back into this object.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

bool PulseConnection::connectLocked()
{
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    // A context that failed or ended cannot be connected again, so a new one is made for each
    // attempt.
    dropContextLocked();
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, m_clientName.c_str());
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), m_clientName.c_str(), properties);
    pa_proplist_free(properties);
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, contextStateChanged, this);
    // The flag keeps libpulse from starting a sound server of its own. A null address selects the
    // configured default.
    if (pa_context_connect(m_context, m_server ? m_server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContextLocked();
        return false;
    }
    // The context passes through several connecting states; each change wakes this wait through
    // contextStateChanged.
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            dropContextLocked();
            return false;
        }
        wait();
    }
    // A subscription belongs to its context and needs it ready, so it is made anew after every
    // reconnection. The raw events pointer holds because m_events lives until the destructor has
    // dropped the context.
    pa_context_set_subscribe_callback(m_context, Events::arrived, m_events.get());
    pa_operation_unref(pa_context_subscribe(m_context, subscribedFacilities, nullptr, nullptr));
    // Set only here, so an attempt that fails before this point posts no loss to the listeners.
    m_contextReady = true;
    return true;
}

bool PulseConnection::ready()
{
    Lock lock(*this);
    return connectLocked();
}

template <typename Item> std::vector<Item> PulseConnection::collect(const Request& request)
{
    Lock lock(*this);
    Collected<Item> collected {this};
    // Without a connection the list stays empty, just as when the server has nothing to list;
    // ready() tells the two apart.
    if (connectLocked())
        await(request(m_context, &collected));
    return collected.items;
}

namespace {

template <typename Item> std::optional<Item> firstOf(std::vector<Item> items)
{
    if (items.empty())
        return std::nullopt;
    return std::move(items.front());
}

} // namespace

std::vector<PulseDevice> PulseConnection::sources()
{
    return collect<PulseDevice>(
        [](pa_context* context, void* into) { return pa_context_get_source_info_list(context, sourceArrived, into); });
}

std::vector<PulseDevice> PulseConnection::sinks()
{
    return collect<PulseDevice>(
        [](pa_context* context, void* into) { return pa_context_get_sink_info_list(context, sinkArrived, into); });
}

std::vector<PulsePlayback> PulseConnection::playbacks()
{
    return collect<PulsePlayback>([](pa_context* context, void* into) {
        return pa_context_get_sink_input_info_list(context, playbackArrived, into);
    });
}

std::optional<PulseDevice> PulseConnection::source(std::uint32_t index)
{
    return firstOf(collect<PulseDevice>([index](pa_context* context, void* into) {
        return pa_context_get_source_info_by_index(context, index, sourceArrived, into);
    }));
}

std::optional<PulseDevice> PulseConnection::sourceNamed(const std::string& name)
{
    // Capturing the name by reference is enough, since collect() runs the request before it
    // returns.
    return firstOf(collect<PulseDevice>([&name](pa_context* context, void* into) {
        return pa_context_get_source_info_by_name(context, name.c_str(), sourceArrived, into);
    }));
}

std::optional<PulseDevice> PulseConnection::sinkNamed(const std::string& name)
{
    return firstOf(collect<PulseDevice>([&name](pa_context* context, void* into) {
        return pa_context_get_sink_info_by_name(context, name.c_str(), sinkArrived, into);
    }));
}

std::pair<std::string, std::string> PulseConnection::defaultNames()
{
    Lock lock(*this);
    Defaults defaults {this};
    // Both names come from one server answer and stay empty when there is none.
    if (connectLocked())
        await(pa_context_get_server_info(m_context, serverArrived, &defaults));
    return defaults.names;
}

std::string PulseConnection::defaultSourceName()
{
    return defaultNames().first;
}

std::string PulseConnection::defaultSinkName()
{
    return defaultNames().second;
}

bool PulseConnection::setSinkMute(const std::string& name, bool muted)
{
    Lock lock(*this);
    Confirmation confirmation {this};
    if (connectLocked())
        await(pa_context_set_sink_mute_by_name(m_context, name.c_str(), muted ? 1 : 0, confirmed, &confirmation));
    return confirmation.success;
}

bool PulseConnection::setSinkVolume(const std::string& name, double volume)
{
    // The lookup supplies the channel count that the volume needs. It takes the lock itself, so it
    // comes before the Lock below: waiting while the lock is held twice would shut out the loop
    // thread.
    const std::optional<PulseDevice> sink = sinkNamed(name);
    if (!sink || sink->channels == 0)
        return false;
    pa_cvolume levels;
    // The clamp keeps the sink at or below nominal volume. A linear 0.125 becomes half of nominal
    // on the server's scale.
    pa_cvolume_set(&levels, sink->channels, pa_sw_volume_from_linear(std::clamp(volume, 0.0, 1.0)));
    Lock lock(*this);
    Confirmation confirmation {this};
    if (connectLocked())
        await(pa_context_set_sink_volume_by_name(m_context, name.c_str(), &levels, confirmed, &confirmation));
    return confirmation.success;
}

void PulseConnection::listen(Listener listener)
{
    // The list has no lock of its own; it is read on the main thread, so listeners must be added
    // there.
    m_events->listeners.push_back(std::move(listener));
    // Events flow only over a live connection, so one is attempted now. If that fails the listener
    // stays and starts hearing events once a later request connects.
    ready();
}

} // namespace zorvi::app

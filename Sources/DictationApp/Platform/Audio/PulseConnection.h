#pragma once

#include "Platform/Audio/PulseDevice.h"
#include "Platform/Audio/PulsePlayback.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

namespace zorvi::app {

// The kinds of server object whose changes a listener hears about.
enum class PulseFacility { source, sink, server };
// What happened to the object.
enum class PulseChange { added, changed, removed };

// One connection to the sound server (PulseAudio, or PipeWire through its
// PulseAudio service) on its own threaded main loop. The blocking requests are
// made from the main thread and wait for the server's answer; change events
// reach their listeners on the main thread. A connection that was refused or
// lost is tried again at the next request; a lost one is told to the listeners
// as a removal of the server.
class PulseConnection {
public:
    using Listener = std::function<void(PulseFacility, PulseChange, std::uint32_t index)>;

    // Without a server address, the one the environment and client configuration name.
    explicit PulseConnection(std::string clientName = "Zorvi", std::optional<std::string> server = std::nullopt);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects when not connected; false when the server cannot be reached.
    bool ready();

    std::vector<PulseDevice> sources();
    std::vector<PulseDevice> sinks();
    std::vector<PulsePlayback> playbacks();
    std::optional<PulseDevice> source(std::uint32_t index);
    std::optional<PulseDevice> sourceNamed(const std::string& name);
    std::optional<PulseDevice> sinkNamed(const std::string& name);
    // The server's default source and sink names; empty when unknown.
    std::string defaultSourceName();
    std::string defaultSinkName();

    // Writes answer whether the server confirmed them.
    bool setSinkMute(const std::string& name, bool muted);
    // Sets every channel of the sink to the linear volume (0…1), converted to the server's cubic scale.
    bool setSinkVolume(const std::string& name, double volume);

    // Listeners are kept for the connection's life, also across reconnections.
    void listen(Listener listener);

    // Holds the main loop's lock for a scope: the loop thread runs no callback meanwhile.
    class Lock {
    public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_loop;
    };

    // For stream owners, under the lock and after ready().
    pa_context* context() const { return m_context; }
    pa_threaded_mainloop* loop() const { return m_loop; }
    // Wakes a thread waiting under the lock; for callbacks on the loop thread.
    void signal();
    // The context's state callback, on the loop thread: wakes the waiting
    // thread, and tells the listeners when an established connection was lost.
    void noteContextState();
    // Waits under the lock for the loop thread's next signal.
    void wait();
    // Waits under the lock until the operation is done, then releases it; false for a null operation.
    bool await(pa_operation* operation);

private:
    struct Events;
    // Starts an introspection request whose callback collects into the given place.
    using Request = std::function<pa_operation*(pa_context*, void*)>;

    template <typename Item> std::vector<Item> collect(const Request& request);

    bool connectLocked();
    void dropContextLocked();
    // The default source's and sink's names.
    std::pair<std::string, std::string> defaultNames();

    std::string m_clientName;
    std::optional<std::string> m_server;
    pa_threaded_mainloop* m_loop {nullptr};
    pa_context* m_context {nullptr};
    // Whether the context reached the ready state since it was made; under the lock.
    bool m_contextReady {false};
    std::shared_ptr<Events> m_events;
};

} // namespace zorvi::app

/*
 * Turns kernel input events into calls on a sink, and in active mode re-emits them through uinput
 * devices so that single keys can be left out. start() opens the devices and hands them to a
 * thread, where run() polls them, asks the sink about keys and buttons and writes what was not
 * swallowed to the relay. Until stop() has joined that thread, m_devices belongs to it, so held()
 * and permitted() open handles of their own.
 */
#include "Platform/KeyTap/EvdevKeyTap.h"

#include "KeyTap/TapSink.h"
#include "Platform/KeyTap/EvdevEvents.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zorvi {

namespace {

// Relay devices carry this after the name of the device they stand for, so
// that a scan never reads (and grabs) our own output.
constexpr std::string_view relaySuffix = " (Zorvi relay)";

bool isEventDevice(const std::filesystem::path& path)
{
    return path.filename().string().starts_with("event");
}

} // namespace

// Owns one input device and, in active mode, its relay. Unset members are -1 or null, so a device
// given up halfway through opening is cleaned up by the same destructor.
struct EvdevKeyTap::Device {
    int descriptor {-1};
    libevdev* device {nullptr};
    libevdev_uinput* relay {nullptr};
    int relayDescriptor {-1};

    ~Device()
    {
        // libevdev leaves both descriptors to whoever opened them, so each is closed here, after
        // the object that uses it is gone.
        if (relay)
            libevdev_uinput_destroy(relay);
        if (relayDescriptor >= 0)
            close(relayDescriptor);
        if (device) {
            libevdev_grab(device, LIBEVDEV_UNGRAB);
            libevdev_free(device);
        }
        if (descriptor >= 0)
            close(descriptor);
    }

    // Grabs the device behind a relay that re-creates it; false leaves it ungrabbed.
    bool relayThrough(const std::filesystem::path& uinput)
    {
        relayDescriptor = open(uinput.c_str(), O_RDWR | O_CLOEXEC);
        if (relayDescriptor < 0)
            return false;
        const std::string original = libevdev_get_name(device) ? libevdev_get_name(device) : "input";
        std::string relayName = original;
        relayName += relaySuffix;
        // The relay takes its name from the device handle, which is renamed just for the creation:
        // "USB Keyboard" gives "USB Keyboard (Zorvi relay)". The old name is kept as a copy
        // because setting a name frees the string libevdev returned.
        libevdev_set_name(device, relayName.c_str());
        const int created = libevdev_uinput_create_from_device(device, relayDescriptor, &relay);
        libevdev_set_name(device, original.c_str());
        if (created != 0) {
            relay = nullptr;
            return false;
        }
        // Grabbed last: from here on the device's events reach only us, so the relay must already
        // stand ready to pass them on.
        return libevdev_grab(device, LIBEVDEV_GRAB) == 0;
    }
};

EvdevKeyTap::EvdevKeyTap(std::filesystem::path inputDirectory, std::filesystem::path uinput)
    : m_inputDirectory(std::move(inputDirectory))
    , m_uinput(std::move(uinput))
{ }

EvdevKeyTap::~EvdevKeyTap()
{
    stop();
}

std::vector<std::unique_ptr<EvdevKeyTap::Device>> EvdevKeyTap::openDevices() const
{
    std::vector<std::unique_ptr<Device>> devices;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_inputDirectory, error)) {
        if (!isEventDevice(entry.path()))
            continue;
        auto device = std::make_unique<Device>();
        // Non-blocking, so that the reading loop in run() ends with -EAGAIN once the device is
        // drained.
        device->descriptor = open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (device->descriptor < 0 || libevdev_new_from_fd(device->descriptor, &device->device) != 0) {
            device->device = nullptr;
            continue;
        }
        const char* name = libevdev_get_name(device->device);
        if (!libevdev_has_event_type(device->device, EV_KEY) || (name && std::string_view(name).ends_with(relaySuffix)))
            continue;
        devices.push_back(std::move(device));
    }
    return devices;
}

// The thread keeps the sink by reference, so it must live until stop() returns. False when no
// device is left, as when none could get a relay in active mode.
bool EvdevKeyTap::start(TapMode mode, TapSink& sink)
{
    stop();
    std::vector<std::unique_ptr<Device>> devices = openDevices();
    if (mode == TapMode::active) {
        std::erase_if(devices, [&](const std::unique_ptr<Device>& device) { return !device->relayThrough(m_uinput); });
    }
    if (devices.empty())
        return false;
    m_devices = std::move(devices);
    std::vector<int> descriptors;
    for (const std::unique_ptr<Device>& device : m_devices)
        descriptors.push_back(device->descriptor);
    if (!m_thread.start([this, &sink](int wake) { run(sink, wake); }, std::move(descriptors))) {
        m_devices.clear();
        return false;
    }
    return true;
}

void EvdevKeyTap::stop()
{
    m_thread.stop();
    m_devices.clear();
}

bool EvdevKeyTap::permitted(TapMode mode) const
{
    if (openDevices().empty())
        return false;
    return mode == TapMode::listenOnly || access(m_uinput.c_str(), W_OK) == 0;
}

std::optional<HeldInput> EvdevKeyTap::held() const
{
    HeldInput held;
    for (const std::unique_ptr<Device>& device : openDevices()) {
        // A fresh handle carries the key state the kernel had when it was opened, so no event is
        // read. Buttons are EV_KEY codes too: a held BTN_LEFT lands in buttons as 0.
        for (unsigned code = 0; code <= KEY_MAX; ++code) {
            if (libevdev_get_event_value(device->device, EV_KEY, code) != 1)
                continue;
            const input_event pressed {
                .time = {}, .type = EV_KEY, .code = static_cast<std::uint16_t>(code), .value = 1};
            if (const std::optional<TapInput> input = EvdevEvents::inputOf(pressed))
                (input->kind == TapInput::Kind::key ? held.keys : held.buttons).insert(input->code);
        }
    }
    return held;
}

void EvdevKeyTap::run(TapSink& sink, int wake)
{
    while (true) {
        // Rebuilt each round because devices drop out. Slot 0 is the wake descriptor, so the
        // device at index 2 is in slot 3.
        std::vector<pollfd> watched {{wake, POLLIN, 0}};
        for (const std::unique_ptr<Device>& device : m_devices)
            watched.push_back({device->descriptor, POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            return;
        if (watched[0].revents & POLLIN)
            return;

        m_thread.handling(true);
        bool lost = false;
        for (std::size_t index = 0; index < m_devices.size(); ++index) {
            if (!(watched[index + 1].revents & (POLLIN | POLLERR | POLLHUP)))
                continue;
            Device& device = *m_devices[index];
            unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
            input_event event {};
            int status = 0;
            while ((status = libevdev_next_event(device.device, flags, &event)) >= 0) {
                // After a dropped buffer the device replays its state: pass it on, match nothing.
                flags = status == LIBEVDEV_READ_STATUS_SYNC ? LIBEVDEV_READ_FLAG_SYNC : LIBEVDEV_READ_FLAG_NORMAL;
                const std::optional<TapInput> input
                    = status == LIBEVDEV_READ_STATUS_SUCCESS ? EvdevEvents::inputOf(event) : std::nullopt;
                const Swallow swallow = input ? sink.handle(*input) : Swallow::no;
                if (device.relay && EvdevEvents::passesOn(event, swallow))
                    libevdev_uinput_write_event(device.relay, event.type, event.code, event.value);
            }
            // -EAGAIN means drained; another error, such as -ENODEV after unplugging, drops the
            // device. It is unwatched before its descriptor closes, and only nulled here so that
            // later indexes still match the slots.
            if (status != -EAGAIN) {
                m_thread.unwatch(device.descriptor);
                m_devices[index].reset();
                lost = true;
            }
        }
        if (lost) {
            std::erase(m_devices, nullptr);
            // Told once per round, however many devices went, and on this thread: the sink must
            // not call stop() from here, as a thread cannot join itself.
            sink.sourceLost();
        }
        m_thread.handling(false);
    }
}

} // namespace zorvi

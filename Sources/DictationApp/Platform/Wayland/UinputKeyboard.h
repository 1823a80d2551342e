#pragma once

#include "Platform/Wayland/SymbolKeyboard.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct libevdev;
struct libevdev_uinput;

namespace zorvi {

class InjectedKeys;
class WaylandKeymap;

// Types keys as a keyboard of the kernel's own, made through uinput: the last
// resort on a Wayland desktop that offers no virtual keyboard, no portal's
// remote desktop and no fake input. The compositor reads it as one more
// physical keyboard and maps its key codes through the user's layout, so
// each symbol goes by its `KeycodeChord`, and `reaches` says which do not
// reach applications. Needs write access to /dev/uinput, which most systems
// give root only. One device for the whole
// process, made at once: the compositor takes a moment to adopt a new one.
// Every key event is recorded in `InjectedKeys` first, as our own key tap
// reads the input devices and sees them come back. Main thread.
class UinputKeyboard final : public SymbolKeyboard {
public:
    static constexpr const char* deviceName = "Zorvi keyboard";

    // An event as the kernel takes it: type, code, value.
    struct Event {
        std::uint16_t type {0};
        std::uint16_t code {0};
        std::int32_t value {0};
        bool operator==(const Event&) const = default;
    };

    // `keymap` gives the user's layout as the compositor hands it to clients (nothing: not known).
    UinputKeyboard(
        std::shared_ptr<InjectedKeys> record, KeymapSource keymap, std::filesystem::path uinput = "/dev/uinput");
    ~UinputKeyboard() override;
    UinputKeyboard(const UinputKeyboard&) = delete;
    UinputKeyboard& operator=(const UinputKeyboard&) = delete;

    bool available() const override { return m_device != nullptr; }
    // Why there is no device: empty when there is one.
    const std::string& problem() const { return m_problem; }
    bool pressSymbol(std::uint32_t keysym, const std::set<Modifier>& modifiers) override;
    bool reaches(std::uint32_t keysym) const override;

    // The events of one stroke of the symbol in `keymap` (nothing known: a
    // US keyboard): the modifiers' keys down, the key down and up, the
    // modifiers up, each step reported. Nothing when no key gives it.
    static std::optional<std::vector<Event>> stroke(
        const WaylandKeymap* keymap, std::uint32_t keysym, const std::set<Modifier>& modifiers);

private:
    std::shared_ptr<InjectedKeys> m_record;
    KeymapSource m_keymap;
    libevdev* m_description {nullptr};
    libevdev_uinput* m_device {nullptr};
    int m_descriptor {-1};
    std::string m_problem;
};

} // namespace zorvi

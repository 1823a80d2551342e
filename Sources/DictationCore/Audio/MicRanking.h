#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

struct MicDevice;

// The user's preferred microphone names, most preferred first.
struct MicRanking {
    std::vector<std::string> order;

    // Lower-case parts of names that mark a device as virtual.
    static constexpr std::array<std::string_view, 4> virtualNameParts {"blackhole", "krisp", "loopback", "virtual"};

    static bool isVirtual(std::string_view name);

    // The device to record from: the chosen name when such a device is listed and
    // usable (virtual or not); otherwise the best usable physical device by this
    // ranking, then built-in, then system default, then list order.
    std::optional<MicDevice> pick(
        const std::vector<MicDevice>& available, const std::optional<std::string>& chosenName) const;

    // A virtual name is never ranked.
    void moveToTop(const std::string& name);
    void forget(const std::string& name);
    // The order with the name moved to the index, clamped to the order's end.
    static std::vector<std::string> moving(const std::string& name, std::size_t index, std::vector<std::string> order);
    // Without virtual names and repeats.
    static std::vector<std::string> cleaned(const std::vector<std::string>& order);

    bool operator==(const MicRanking&) const = default;
};

} // namespace zorvi

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Why a listed input device cannot record now.
enum class MicUnusable {
    lidClosed,
};

// One input device as the audio system lists it.
struct MicDevice {
    // The audio system's persistent unique identifier.
    std::string id;
    // The display name; preferences are keyed by it.
    std::string name;
    bool isBuiltIn {false};
    bool isSystemDefault {false};
    // The audio system reports it as virtual or aggregate.
    bool osVirtual {false};
    std::optional<MicUnusable> unusable {};

    // Reported virtual, or named like one; never ranked or picked automatically.
    bool isVirtual() const;

    // With the lid closed, every built-in device becomes unusable.
    static std::vector<MicDevice> applyingLid(bool lidClosed, std::vector<MicDevice> devices);

    bool operator==(const MicDevice&) const = default;
};

} // namespace zorvi

#pragma once

#include "Audio/MuteMarkerPort.h"

#include <memory>
#include <string_view>

namespace zorvi {

class Defaults;

// The record kept as JSON data in the preferences; an empty record removes the key.
class UserDefaultsMuteMarker final : public MuteMarkerPort {
public:
    static constexpr std::string_view key {"sound.mutedByZorvi"};

    explicit UserDefaultsMuteMarker(std::shared_ptr<Defaults> defaults);

    // Absent or undecodable data reads as an empty record.
    std::vector<SilencedOutput> load() override;
    void save(const std::vector<SilencedOutput>& outputs) override;

private:
    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi

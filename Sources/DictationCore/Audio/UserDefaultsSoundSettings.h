#pragma once

#include "Audio/SoundSettingsPort.h"

#include <memory>
#include <string_view>

namespace zorvi {

class Defaults;

// The sound switches in the preferences, read anew on every access. A
// missing value, or one that is not a Boolean, reads as its default.
class UserDefaultsSoundSettings final : public SoundSettingsPort {
public:
    static constexpr std::string_view onKey {"sound.on"};
    static constexpr std::string_view muteKey {"sound.muteAudio"};
    static constexpr std::string_view pauseKey {"sound.pauseMusic"};

    explicit UserDefaultsSoundSettings(std::shared_ptr<Defaults> defaults);

    SoundSettings soundSettings() const override;
    void save(const SoundSettings& settings) override;

private:
    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi

#pragma once

#include "Microphone/MicAskedPort.h"
#include "Microphone/MicSettingsPort.h"

#include <memory>
#include <string_view>

namespace zorvi {

class Defaults;

// The microphone preferences in the preferences store. A malformed order keeps
// its string elements only; an empty chosen name means auto-detect.
class UserDefaultsMicSettings final : public MicSettingsPort {
public:
    static constexpr std::string_view orderKey {"mic.order"};
    static constexpr std::string_view chosenKey {"mic.chosenName"};

    explicit UserDefaultsMicSettings(std::shared_ptr<Defaults> defaults);

    std::optional<MicSettings> load() override;
    void save(const MicSettings& settings) override;

private:
    std::shared_ptr<Defaults> m_defaults;
};

// The offered device identifiers in the preferences store.
class UserDefaultsMicAsked final : public MicAskedPort {
public:
    static constexpr std::string_view key {"mic.askedIds"};

    explicit UserDefaultsMicAsked(std::shared_ptr<Defaults> defaults);

    std::vector<std::string> load() override;
    void save(const std::vector<std::string>& ids) override;

private:
    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi

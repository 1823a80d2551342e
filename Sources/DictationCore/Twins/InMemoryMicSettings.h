#pragma once

#include "Microphone/MicAskedPort.h"
#include "Microphone/MicSettingsPort.h"

namespace zorvi {

// Microphone preferences without a preferences store; starts with nothing saved.
class InMemoryMicSettings final : public MicSettingsPort {
public:
    std::optional<MicSettings> load() override { return m_settings; }
    void save(const MicSettings& settings) override { m_settings = settings; }

private:
    std::optional<MicSettings> m_settings {};
};

// The offered device identifiers without a preferences store; starts empty.
class InMemoryMicAsked final : public MicAskedPort {
public:
    std::vector<std::string> load() override { return m_ids; }
    void save(const std::vector<std::string>& ids) override { m_ids = ids; }

private:
    std::vector<std::string> m_ids {};
};

} // namespace zorvi

#pragma once

#include "Audio/MuteMarkerPort.h"

namespace zorvi {

// The crash-safe record in memory; counts its writes so that tests can tell
// whether the record was written at all.
class InMemoryMuteMarker final : public MuteMarkerPort {
public:
    std::vector<SilencedOutput> load() override { return m_outputs; }
    void save(const std::vector<SilencedOutput>& outputs) override
    {
        m_outputs = outputs;
        ++m_saves;
    }

    const std::vector<SilencedOutput>& stored() const { return m_outputs; }
    int saves() const { return m_saves; }

private:
    std::vector<SilencedOutput> m_outputs {};
    int m_saves {0};
};

} // namespace zorvi

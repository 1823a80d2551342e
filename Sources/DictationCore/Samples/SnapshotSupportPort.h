#pragma once

#include "SupportMessages/SupportAnswer.h"
#include "SupportMessages/SupportPort.h"

#include <optional>

namespace zorvi::Samples {

// The support inbox of the snapshot mode: with an answer it answers at once,
// before `send` returns; without one it never answers, so a sheet that sends
// through it stays sending.
class SnapshotSupportPort final : public SupportPort {
public:
    explicit SnapshotSupportPort(std::optional<SupportAnswer> answer)
        : m_answer(answer)
    { }

    void send(const SupportMessage&, std::function<void(SupportAnswer)> completion) override
    {
        if (m_answer)
            completion(*m_answer);
    }

private:
    const std::optional<SupportAnswer> m_answer;
};

} // namespace zorvi::Samples

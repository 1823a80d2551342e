/*
 * Tracks the text that a replacement would act on, along with every replacement asked for and
 * every call to forget.
 */
#pragma once

#include "Ports/ReplacerPort.h"

#include <optional>
#include <vector>

namespace zorvi {

// Keeps the remembered text and puts replacements in its place, answering the
// scripted outcome (`replaced` by default).
class InMemoryReplacer final : public ReplacerPort {
public:
    void remember(const std::string& inserted) override { m_remembered = inserted; }
    ReplaceOutcome replaceLast(const std::string& with) override
    {
        // Recorded whatever the outcome, so refused attempts are listed too.
        m_replacements.push_back(with);
        // With "a" remembered, replacing with "b" leaves "b" remembered, ready for the next
        // replacement; under any other scripted outcome "a" stays.
        if (m_outcome == ReplaceOutcome::replaced)
            m_remembered = with;
        return m_outcome;
    }
    void forget() override
    {
        m_remembered.reset();
        ++m_forgets;
    }

    void answer(ReplaceOutcome outcome) { m_outcome = outcome; }

    const std::optional<std::string>& remembered() const { return m_remembered; }
    const std::vector<std::string>& replacements() const { return m_replacements; }
    int forgets() const { return m_forgets; }

private:
    ReplaceOutcome m_outcome {ReplaceOutcome::replaced};
    std::optional<std::string> m_remembered {};
    std::vector<std::string> m_replacements {};
    int m_forgets {0};
};

} // namespace zorvi

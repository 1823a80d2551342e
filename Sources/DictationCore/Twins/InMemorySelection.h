#pragma once

#include "Ports/SelectionPort.h"

#include <vector>

namespace zorvi {

// A focused field whose selection the test sets (nothing selected by default);
// replacements answer the scripted outcome (`replaced` by default).
class InMemorySelection final : public SelectionPort {
public:
    SelectionRead read() override
    {
        ++m_reads;
        return m_read;
    }
    ReplaceOutcome replace(const std::string& with) override
    {
        m_replacements.push_back(with);
        return m_outcome;
    }

    void setRead(SelectionRead read) { m_read = std::move(read); }
    void answer(ReplaceOutcome outcome) { m_outcome = outcome; }

    int reads() const { return m_reads; }
    const std::vector<std::string>& replacements() const { return m_replacements; }

private:
    SelectionRead m_read {NoSelection {}};
    ReplaceOutcome m_outcome {ReplaceOutcome::replaced};
    int m_reads {0};
    std::vector<std::string> m_replacements {};
};

} // namespace zorvi

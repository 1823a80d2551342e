#pragma once

#include "Ports/FrontmostAppPort.h"

#include <optional>

namespace zorvi {

// A frontmost application set by the test. Unless told otherwise the real
// application outside practice is the same one.
class InMemoryFrontmostApp final : public FrontmostAppPort {
public:
    explicit InMemoryFrontmostApp(AppContext current = {})
        : m_current(std::move(current))
    { }

    AppContext current() override
    {
        ++m_reads;
        return m_current;
    }
    AppContext currentOutsidePractice() override { return m_outsidePractice.value_or(m_current); }

    void setCurrent(AppContext context) { m_current = std::move(context); }
    void setOutsidePractice(std::optional<AppContext> context) { m_outsidePractice = std::move(context); }
    int reads() const { return m_reads; }

private:
    AppContext m_current {};
    std::optional<AppContext> m_outsidePractice {};
    int m_reads {0};
};

} // namespace zorvi

#pragma once

#include "Ports/FieldTextPort.h"

#include <optional>
#include <string>

namespace zorvi {

// A focused field whose whole text the test sets; no readable field by default.
class InMemoryFieldText final : public FieldTextPort {
public:
    std::optional<std::string> readField() override
    {
        ++m_reads;
        return m_text;
    }

    void setText(std::optional<std::string> text) { m_text = std::move(text); }
    int reads() const { return m_reads; }

private:
    std::optional<std::string> m_text {};
    int m_reads {0};
};

} // namespace zorvi

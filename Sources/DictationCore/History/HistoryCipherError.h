#pragma once

#include <stdexcept>

namespace zorvi {

// The key handed to the history cipher cannot be used.
class HistoryCipherError : public std::runtime_error {
public:
    enum class Case {
        badKey, // missing, or not exactly 32 bytes
    };

    explicit HistoryCipherError(Case value)
        : std::runtime_error("history cipher: the key is missing or not 32 bytes")
        , m_value(value)
    { }

    Case value() const { return m_value; }
    bool operator==(const HistoryCipherError& other) const { return m_value == other.m_value; }

private:
    Case m_value;
};

} // namespace zorvi

#pragma once

#include <stdexcept>

namespace zorvi {

// The encrypted history folder could not be set aside.
class HistoryStoreError : public std::runtime_error {
public:
    enum class Case {
        unavailable, // the unreadable folder could not be moved out of the way
    };

    explicit HistoryStoreError(Case value)
        : std::runtime_error("history store: the unreadable folder could not be moved aside")
        , m_value(value)
    { }

    Case value() const { return m_value; }
    bool operator==(const HistoryStoreError& other) const { return m_value == other.m_value; }

private:
    Case m_value;
};

} // namespace zorvi

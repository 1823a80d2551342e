#pragma once

#include <stdexcept>

namespace zorvi {

// Sealed bytes that cannot be opened, or a cipher library that failed.
class CipherError : public std::runtime_error {
public:
    enum class Case {
        incorrectParameterSize, // too short to hold a nonce and a tag
        authenticationFailure, // the tag does not verify: another key, or altered bytes
        libraryFailure, // the cipher library or its random source failed
    };

    explicit CipherError(Case value);

    Case value() const { return m_value; }
    bool operator==(const CipherError& other) const { return m_value == other.m_value; }

private:
    Case m_value;
};

} // namespace zorvi

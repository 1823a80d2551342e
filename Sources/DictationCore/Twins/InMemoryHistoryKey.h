#pragma once

#include "History/HistoryKeyProvider.h"

namespace zorvi {

// A history key held in memory.
class InMemoryHistoryKey final : public HistoryKeyProvider {
public:
    enum class Origin {
        stored, // as if found in the keyring
        created, // as if just made
    };

    InMemoryHistoryKey(Bytes key, Origin origin);

    Bytes key() override;
    bool isNew() const override { return m_origin == Origin::created; }
    // Replaces the key with a new random one, which then counts as new.
    void discard() override;

    // How many times `key` was asked.
    int requests() const { return m_requests; }

private:
    Bytes m_key;
    Origin m_origin;
    int m_requests {0};
};

} // namespace zorvi

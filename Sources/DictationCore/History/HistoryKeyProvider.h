#pragma once

#include "Support/Bytes.h"

namespace zorvi {

// Where the key of the encrypted history comes from.
class HistoryKeyProvider {
public:
    virtual ~HistoryKeyProvider() = default;

    // The key, made when there is none. May throw.
    virtual Bytes key() = 0;
    // The key held now was made by this provider rather than found in its storage.
    virtual bool isNew() const = 0;
    // Forgets the key, so that the next `key` makes a new one.
    virtual void discard() = 0;
};

} // namespace zorvi

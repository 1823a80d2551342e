/*
 * Hands out one key held in memory until it is discarded; the count of requests runs on across the
 * change.
 */
#include "Twins/InMemoryHistoryKey.h"

#include "History/HistoryCipher.h"

#include <utility>

namespace zorvi {

InMemoryHistoryKey::InMemoryHistoryKey(Bytes key, Origin origin)
    : m_key(std::move(key))
    , m_origin(origin)
{ }

Bytes InMemoryHistoryKey::key()
{
    ++m_requests;
    return m_key;
}

void InMemoryHistoryKey::discard()
{
    m_key = HistoryCipher::newKey();
    m_origin = Origin::created;
}

} // namespace zorvi

#pragma once

#include "History/HistoryPatch.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"

#include <string>
#include <vector>

namespace zorvi {

// What the history store asks of the service sync: uploads of recordings,
// deletions and corrections of the service's copies. Main thread only.
class HistorySyncPort {
public:
    virtual ~HistorySyncPort() = default;

    // An upload of a stored entry's audio; a second one for the same entry is ignored.
    virtual void enqueue(const std::string& entryId, const std::string& serverId, TimePoint createdAt) = 0;
    // An upload of a recording that is not stored on this machine.
    virtual void enqueue(const std::string& serverId, const std::vector<Bytes>& recording, TimePoint createdAt) = 0;
    virtual void deleteOnServer(const std::string& serverId) = 0;
    virtual void deleteAllOnServer() = 0;
    // Queued only while cloud storage is on and the service has not stopped the sync.
    virtual void patchOnServer(const std::string& serverId, const HistoryPatch& patch) = 0;
    // The stored entries were wiped: their uploads can no longer be read.
    virtual void forgetStoredUploads() = 0;
    // Sign-out: forgets everything queued except the persisted deletions.
    virtual void reset() = 0;
};

} // namespace zorvi

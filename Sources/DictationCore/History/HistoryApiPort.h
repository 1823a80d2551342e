#pragma once

#include "History/HistoryApiResult.h"
#include "History/HistoryPatch.h"
#include "Support/Bytes.h"

#include <functional>
#include <string>

namespace zorvi {

// The service's history writes. Every completion is called exactly once, on the main thread.
class HistoryApiPort {
public:
    using Completion = std::function<void(HistoryApiResult)>;

    virtual ~HistoryApiPort() = default;

    // Stores the M4A file as the audio of the service's copy.
    virtual void uploadAudio(const std::string& serverId, const Bytes& m4a, Completion completion) = 0;
    virtual void deleteEntry(const std::string& serverId, Completion completion) = 0;
    // Deletes every copy of the signed-in account.
    virtual void deleteAll(Completion completion) = 0;
    virtual void patch(const std::string& serverId, const HistoryPatch& patch, Completion completion) = 0;
};

} // namespace zorvi

#pragma once

#include "Ports/DeliveredDictation.h"
#include "Ports/LatestDictation.h"
#include "Ports/RetryTarget.h"
#include "Ports/SavedRecording.h"

#include <optional>
#include <string>

namespace zorvi {

// The local history of dictations. Operations that store nothing answer no id.
class HistoryPort {
public:
    virtual ~HistoryPort() = default;

    // The new entry's id.
    virtual std::optional<std::string> saveDelivered(const DeliveredDictation& dictation) = 0;
    // Keeps a recording whose transcription failed so that it can be retried.
    virtual void saveFailed(const SavedRecording& recording) = 0;
    // The entry id under which a cancelled recording can be recovered.
    virtual std::optional<std::string> saveCancelled(const SavedRecording& recording) = 0;
    virtual LatestDictation latest() = 0;
    // The newest failed recording.
    virtual std::optional<RetryTarget> latestFailed() = 0;
    // The recording of that entry, to send it again.
    virtual std::optional<RetryTarget> recovery(const std::string& entryId) = 0;
    // Removes the service's copy of an entry; by default nothing happens.
    virtual void deleteServerCopy(const std::string& serverId) { static_cast<void>(serverId); }
    // Changes the given texts of an entry; absent raw, cleaned and final texts stay
    // as stored. By default nothing happens.
    virtual void update(const std::string& entryId, const std::optional<std::string>& raw,
        const std::optional<std::string>& cleaned, const std::optional<std::string>& final,
        const std::optional<std::string>& transformOutput, const std::optional<std::string>& transformId)
    {
        static_cast<void>(entryId);
        static_cast<void>(raw);
        static_cast<void>(cleaned);
        static_cast<void>(final);
        static_cast<void>(transformOutput);
        static_cast<void>(transformId);
    }
    // A retry alone is enough to offer pasting.
    virtual bool canPasteLatest()
    {
        const LatestDictation newest = latest();
        return newest.text.has_value() || newest.retry.has_value();
    }

    // Records a transform's output on the entry, when there is one.
    void noteTransformed(const std::optional<std::string>& entryId, const std::string& output,
        const std::optional<std::string>& transformId)
    {
        if (entryId)
            update(*entryId, std::nullopt, std::nullopt, std::nullopt, output, transformId);
    }
};

} // namespace zorvi

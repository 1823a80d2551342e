#pragma once

#include "History/LocalStorageMode.h"
#include "Support/Diagnostics.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {
class AudioEncoderPort;
class HistoryApiPort;
class HistoryFeed;
class HistoryKeyProvider;
class HistoryQueue;
class HistoryReadPort;
class HistoryStore;
class HistorySync;
} // namespace zorvi

namespace zorvi::app {

// The one place that picks the history's concrete parts: the encrypted
// folder "history" under the application-support folder, sealed with the
// key the keyring keeps; the file-work queue "com.zorvi.history" shared by
// the store and the sync, and the encoding queue "com.zorvi.history.encode";
// the deletions still owed to the service in "history-deletes.json"; and the
// service's rows of other devices. Every mode and every account uses the
// same folder and key: the sources are consulted whenever the parts act, so
// a change of mode or account needs no rebuilding. Nothing is started.
namespace HistoryFactory {

inline constexpr const char* fileQueueLabel = "com.zorvi.history";
inline constexpr const char* encodeQueueLabel = "com.zorvi.history.encode";
inline constexpr const char* folderName = "history";
inline constexpr const char* tombstonesFileName = "history-deletes.json";

struct Setup {
    std::filesystem::path supportDir;
    // The history key (a KeychainHistoryKey in the application).
    std::shared_ptr<HistoryKeyProvider> key;
    std::shared_ptr<AudioEncoderPort> encoder;
    // The service's history calls: one adapter serves the sync and the feed.
    std::shared_ptr<HistoryApiPort> api;
    std::shared_ptr<HistoryReadPort> reader;
    std::string deviceId;
    // The user's storage mode, none while unknown.
    std::function<std::optional<LocalStorageMode>()> mode;
    // The signed-in account's user id.
    std::function<std::optional<std::string>()> account;
    std::function<bool()> cloudStorageOn;
    // Runs work later on the main thread.
    std::function<void(std::function<void()>)> onMain;
    Diagnostics diagnostics {};
};

struct Parts {
    // The file-work queue, for a caller that must wait for the writes queued so far.
    std::shared_ptr<HistoryQueue> io;
    std::shared_ptr<HistoryStore> store;
    std::shared_ptr<HistorySync> sync;
    // Its hidden rows come from the sync, held weakly.
    std::shared_ptr<HistoryFeed> feed;
};

// Main thread. The caller keeps the three parts and starts the store once the
// dictation controller exists.
Parts make(Setup setup);

} // namespace HistoryFactory

} // namespace zorvi::app

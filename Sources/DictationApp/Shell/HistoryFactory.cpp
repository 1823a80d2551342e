/*
 * Builds the history's parts in the order they depend on each other: the queues and the encrypted
 * backend, then the store on top of them, then the sync that works on the store, and last the feed
 * that asks the sync which rows to hide. The mode, account and cloud setting are passed on as
 * functions, not as values read here.
 */
#include "Shell/HistoryFactory.h"

#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryFeed.h"
#include "History/HistoryTombstones.h"
#include "HistoryStore/DispatchHistoryQueue.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "Support/AtomicFile.h"
#include "Support/DiskFileSystem.h"
#include "Support/FileContents.h"

namespace zorvi::app::HistoryFactory {

namespace {

// The deletions file: read whole, or nothing; replaced atomically, and a
// failed write is only logged (the deletions stay in memory meanwhile).
std::shared_ptr<HistoryTombstones> tombstonesIn(const std::filesystem::path& file, Diagnostics diagnostics)
{
    return std::make_shared<HistoryTombstones>(
        [file]() -> std::optional<Bytes> {
            // A file that gives no contents is passed on as none, which keeps it distinct from one
            // that was read and is empty.
            const std::optional<std::string> text = FileContents::read(file);
            if (!text)
                return std::nullopt;
            return bytesOf(*text);
        },
        [file, diagnostics](const Bytes& data) {
            // Zero means the file was replaced; any other value is the errno for the log, such as
            // 28 on Linux when the disk is full.
            if (const int error = AtomicFile::replace(file, textOf(data)))
                diagnostics.error("history: deletions not saved errno=" + std::to_string(error));
        });
}

} // namespace

Parts make(Setup setup)
{
    // This one object goes to both the store and the sync and is also returned, so a caller
    // waiting on it covers the file work of both.
    auto io = std::make_shared<DispatchHistoryQueue>(fileQueueLabel);
    auto encodeQueue = std::make_shared<DispatchHistoryQueue>(encodeQueueLabel);
    auto backend = std::make_shared<EncryptedFileHistoryBackend>(setup.supportDir / folderName, setup.key,
        std::make_shared<DiskFileSystem>(), systemNow(), uuidGenerator(), setup.diagnostics);

    auto store = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = setup.mode,
        .account = setup.account,
        .encoder = setup.encoder,
        .io = io,
        .encodeQueue = encodeQueue,
        .onMain = setup.onMain,
    });
    auto sync = HistorySync::make(HistorySync::Collaborators {
        .api = setup.api,
        .store = store,
        .cloudStorageOn = setup.cloudStorageOn,
        .account = setup.account,
        .tombstones = tombstonesIn(setup.supportDir / tombstonesFileName, setup.diagnostics),
        .io = io,
        .onMain = setup.onMain,
    });

    // The feed's functions hold the sync weakly, so a feed that is still in use does not keep the
    // sync alive.
    const std::weak_ptr<HistorySync> weakSync = sync;
    auto feed = std::make_shared<HistoryFeed>(HistoryFeed::Collaborators {
        .api = setup.reader,
        .deviceId = setup.deviceId,
        .cloudStorageOn = setup.cloudStorageOn,
        .mode = setup.mode,
        .hidden =
            [weakSync] {
                const auto held = weakSync.lock();
                // Once the sync is gone no ids are hidden, and the feed goes on without it.
                return held ? held->goneServerIds() : std::set<std::string>();
            },
        .hiddenBefore =
            [weakSync] {
                const auto held = weakSync.lock();
                // Likewise, without the sync there is no time limit before which rows are hidden.
                return held ? held->serverRowsHiddenBefore() : std::optional<TimePoint>();
            },
    });
    return Parts {std::move(io), std::move(store), std::move(sync), std::move(feed)};
}

} // namespace zorvi::app::HistoryFactory

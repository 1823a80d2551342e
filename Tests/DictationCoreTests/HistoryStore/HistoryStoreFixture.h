#pragma once

#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySyncPort.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "Ports/AudioEncoderPort.h"
#include "TestSupport/HistoryEntries.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorvi::fixtures {

// Writes down every call the store makes of the service sync.
class RecordingSync final : public HistorySyncPort {
public:
    void enqueue(const std::string& entryId, const std::string& serverId, TimePoint createdAt) override
    {
        // The date is left out of the noted line, so a wrong one passes unnoticed here.
        static_cast<void>(createdAt);
        calls.push_back("upload " + entryId + " " + serverId);
    }
    void enqueue(const std::string& serverId, const std::vector<Bytes>& recording, TimePoint createdAt) override
    {
        static_cast<void>(createdAt);
        // Notes the number of blocks, not their bytes; the prefix tells this overload from the
        // upload of a stored entry.
        calls.push_back("memory upload " + serverId + " " + std::to_string(recording.size()));
    }
    void deleteOnServer(const std::string& serverId) override { calls.push_back("delete " + serverId); }
    void deleteAllOnServer() override { calls.push_back("delete all"); }
    void patchOnServer(const std::string& serverId, const HistoryPatch& patch) override
    {
        // An empty id, which clears the transform, prints as nothing after the equals sign, while
        // a patch that leaves the id alone prints "(none)".
        calls.push_back("patch " + serverId + " transformId=" + patch.transformId.value_or("(none)"));
    }
    void forgetStoredUploads() override { calls.push_back("forget stored uploads"); }
    void reset() override { calls.push_back("reset"); }

    // Calls of all kinds share one list, so tests can check their order across methods.
    std::vector<std::string> calls;
};

// Answers a fixed result, or nothing to stand for a failed encoding.
class FixedEncoder final : public AudioEncoderPort {
public:
    Bytes encodeAAC(const Bytes& pcm16kMono) override
    {
        inputs.push_back(pcm16kMono);
        return answer;
    }

    // Empty unless a test sets it, so encoding fails by default.
    Bytes answer {};
    std::vector<Bytes> inputs;
};

// A store over an in-memory backend with inline queues, a settable mode,
// clock and account, and ids "E1", "E2", …
class HistoryStoreTest : public ::testing::Test {
protected:
    // Members are initialized before this body runs, so the first store is already there. Stores a
    // test builds later through `makeStore` get no sync from here.
    HistoryStoreTest() { store->setSync(sync); }

    // Each store shares the fixture's backend, clock and id counter, so a second one behaves like
    // the program after a restart. The callbacks capture `this`, so no store may outlive the
    // fixture.
    std::unique_ptr<HistoryStore> makeStore()
    {
        // One inline queue serves both storage and encoding, which lets the tests check results
        // right after a call without waiting.
        auto queue = std::make_shared<InlineHistoryQueue>();
        return std::make_unique<HistoryStore>(HistoryStore::Collaborators {
            .backend = backend,
            .mode = [this] { return mode; },
            .account = [this] { return account; },
            .now = [this] { return clock; },
            .newId = [this] { return std::string("E").append(std::to_string(++made)); },
            .encoder = encoder,
            .io = queue,
            .encodeQueue = queue,
        });
    }

    static std::vector<Bytes> recording(std::size_t blocks, std::size_t blockBytes = 3200)
    {
        return std::vector<Bytes>(blocks, Bytes(blockBytes, 7));
    }

    static SavedRecording saved(
        std::vector<Bytes> chunks, std::int64_t durationMs, std::optional<std::string> retryOf = std::nullopt)
    {
        return SavedRecording {.recording = std::move(chunks), .durationMs = durationMs, .retryOf = std::move(retryOf)};
    }

    static DeliveredDictation delivered(std::string text, std::vector<Bytes> chunks = {},
        std::optional<std::string> historyId = std::nullopt, std::optional<std::string> retryOf = std::nullopt)
    {
        DeliveredDictation dictation;
        dictation.text = std::move(text);
        dictation.recording = std::move(chunks);
        // The same length for each delivery; a test that needs another sets it on the result.
        dictation.durationMs = 6'000;
        dictation.details.historyId = std::move(historyId);
        dictation.retryOf = std::move(retryOf);
        return dictation;
    }

    // Points into the backend's own entries, or is null for an unknown id, so do not keep it
    // across a call that deletes entries.
    const HistoryEntry* stored(const std::string& id) const
    {
        auto found = backend->entries().find(id);
        return found == backend->entries().end() ? nullptr : &found->second;
    }

    TimePoint clock {historyEpoch()};
    std::optional<LocalStorageMode> mode {LocalStorageMode::store};
    std::optional<std::string> account {};
    // Raised before use, so the first id is "E1". GoogleTest builds a new fixture for each test,
    // which starts the count again.
    int made {0};
    std::shared_ptr<InMemoryHistoryBackend> backend {std::make_shared<InMemoryHistoryBackend>()};
    std::shared_ptr<FixedEncoder> encoder {std::make_shared<FixedEncoder>()};
    std::shared_ptr<RecordingSync> sync {std::make_shared<RecordingSync>()};
    // Must stay the last member: `makeStore` uses the backend and the encoder, which have to be
    // initialized by then, and the store is destroyed before the members its callbacks read.
    std::unique_ptr<HistoryStore> store {makeStore()};
};

} // namespace zorvi::fixtures

/*
 * Tests the history key, which is stored as base64 in a keyring item, against a scripted in-memory
 * keyring that can be told to fail. The key object reads the item on first use, makes and saves a
 * 32-byte key when nothing is stored, and then answers from memory. A failed read, a failed save
 * or an unusable item throws instead of yielding a key. Key objects in a test share one keyring
 * and one log, so a second object stands for a later run. The last test puts the encrypted history
 * folder on top.
 */
#include "HistoryFiles/KeychainHistoryKey.h"

#include "Auth/KeychainPort.h"
#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryEntry.h"
#include "Support/Base64.h"
#include "Support/CapturedDiagnostics.h"
#include "Support/DiskFileSystem.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace zorvi::app {
namespace {

using ::testing::ElementsAre;
using Kind = KeychainStatus::Kind;

// A keyring that answers as scripted and counts what it was asked.
class ScriptedKeyring final : public KeychainPort {
public:
    // Counts the call first, then lets a scripted failure win over the lookup, so a stored item
    // stays hidden while readFailure is set. Failed and not found are separate answers, and the
    // difference matters: only not found may lead to a new key.
    KeychainRead copy(const std::string& service, const std::string& account) override
    {
        ++copies;
        if (readFailure)
            return {KeychainStatus::failed(*readFailure), std::nullopt};
        const auto found = items.find({service, account});
        if (found == items.end())
            return {KeychainStatus::notFound(), std::nullopt};
        return {KeychainStatus::success(), found->second};
    }
    // Changes an existing item only. A missing one is answered with not found and is not created,
    // which leaves creation to add().
    KeychainStatus update(const std::string& service, const std::string& account, const KeychainItem& item) override
    {
        if (!items.contains({service, account}))
            return KeychainStatus::notFound();
        items[{service, account}] = item;
        return KeychainStatus::success();
    }
    // The attempt is counted before the scripted failure, so adds includes saves that failed. An
    // item already stored is overwritten, not reported as a duplicate.
    KeychainStatus add(const std::string& service, const std::string& account, const KeychainItem& item) override
    {
        ++adds;
        if (addFailure)
            return KeychainStatus::failed(*addFailure);
        items[{service, account}] = item;
        return KeychainStatus::success();
    }
    // erase() returns how many items it removed, so deleting a missing item gives not found, which
    // callers can tell from a real failure.
    KeychainStatus remove(const std::string& service, const std::string& account) override
    {
        if (removeFailure)
            return KeychainStatus::failed(*removeFailure);
        return items.erase({service, account}) > 0 ? KeychainStatus::success() : KeychainStatus::notFound();
    }

    std::map<std::pair<std::string, std::string>, KeychainItem> items;
    // The number is the status code handed back with the failure, and it reappears in the log
    // line, as in "status=101". While it is empty, the call works normally.
    std::optional<int> readFailure;
    std::optional<int> addFailure;
    std::optional<int> removeFailure;
    int copies {0};
    int adds {0};
};

// Spelled out here while makeKey() uses the class's constants, so changing either constant fails
// these tests. Keys already stored under the old names would no longer be found.
const std::pair<std::string, std::string> historyItem {"zorvi.history.key", "device"};

class KeychainHistoryKeyTest : public ::testing::Test {
protected:
    // Each call gives a key object that has nothing in memory yet but uses the same keyring and
    // log.
    KeychainHistoryKey makeKey()
    {
        return KeychainHistoryKey(keyring, std::string(KeychainHistoryKey::deviceAccount),
            std::string(KeychainHistoryKey::historyService), log.diagnostics());
    }

    // Shared with the key objects, so a test can change the script or the items after a key object
    // has been made.
    std::shared_ptr<ScriptedKeyring> keyring {std::make_shared<ScriptedKeyring>()};
    CapturedDiagnostics log;
};

TEST_F(KeychainHistoryKeyTest, NothingStoredMakesOneKeyAndKeepsItInMemory)
{
    auto key = makeKey();
    const Bytes first = key.key();
    EXPECT_EQ(first.size(), 32U);
    EXPECT_TRUE(key.isNew());
    ASSERT_TRUE(keyring->items.contains(historyItem));
    EXPECT_EQ(Base64::decode(keyring->items[historyItem].data), first);

    EXPECT_EQ(key.key(), first);
    EXPECT_EQ(keyring->copies, 1) << "the second key() does not ask the keyring";

    auto later = makeKey();
    EXPECT_EQ(later.key(), first) << "another run finds the same key";
    EXPECT_FALSE(later.isNew());
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(KeychainHistoryKeyTest, AnItemOfAnotherLengthIsUnreadableEveryTimeUntilDiscarded)
{
    // The first value is valid base64 but decodes to 16 bytes instead of 32; the second is not
    // base64. Both must give the same error and leave the item alone.
    for (const std::string& stored : {Base64::encode(Bytes(16, 7)), std::string("not base64 at all")}) {
        keyring->items[historyItem] = KeychainItem {stored, {}};
        auto key = makeKey();
        EXPECT_THROW(key.key(), KeychainHistoryKeyError);
        EXPECT_THROW(key.key(), KeychainHistoryKeyError);
        EXPECT_EQ(keyring->items[historyItem].data, stored) << "the item is left as it is";
        EXPECT_EQ(keyring->adds, 0);

        // Discarding removes the unusable item, so the next read finds nothing stored and a new
        // key may be made.
        key.discard();
        EXPECT_EQ(key.key().size(), 32U);
        EXPECT_TRUE(key.isNew());
        // Saving the new key raised the count, and the next round expects it to start from zero on
        // the same keyring.
        keyring->adds = 0;
    }
    EXPECT_TRUE(log.texts().empty());
}

// A locked or unreachable keyring is not an empty one: no key is made, and
// the next attempt asks again.
TEST_F(KeychainHistoryKeyTest, AFailedReadMakesNoKey)
{
    keyring->readFailure = 101;
    auto key = makeKey();
    EXPECT_THROW(key.key(), KeychainHistoryKeyError);
    EXPECT_EQ(keyring->adds, 0);
    EXPECT_TRUE(keyring->items.empty());
    EXPECT_THAT(log.texts(), ElementsAre("history: key not readable status=101"));

    keyring->readFailure.reset();
    // The same object recovers, so the failed read was not remembered.
    EXPECT_EQ(key.key().size(), 32U);
}

TEST_F(KeychainHistoryKeyTest, AKeyThatCouldNotBeSavedIsNotUsed)
{
    keyring->addFailure = 5;
    auto key = makeKey();
    // History encrypted with a key that was never saved could not be read by a later run, so a
    // failed save has to throw instead of returning the key.
    EXPECT_THROW(key.key(), KeychainHistoryKeyError);
    EXPECT_FALSE(key.isNew());
    EXPECT_THAT(log.texts(), ElementsAre("history: key not saved status=5"));

    keyring->addFailure.reset();
    const Bytes made = key.key();
    EXPECT_EQ(Base64::decode(keyring->items[historyItem].data), made);
}

TEST_F(KeychainHistoryKeyTest, DiscardDeletesTheItemAndLogsOnlyARealFailure)
{
    auto key = makeKey();
    key.discard();
    EXPECT_TRUE(log.texts().empty()) << "nothing to delete is no failure";

    const Bytes first = key.key();
    key.discard();
    EXPECT_FALSE(keyring->items.contains(historyItem));
    // A different key shows that discard() clears the copy in memory as well as the stored item.
    EXPECT_NE(key.key(), first);

    keyring->removeFailure = 9;
    key.discard();
    EXPECT_THAT(log.texts(), ElementsAre("history: key not deleted status=9"));
}

// The encrypted history over the keyring: while the keyring cannot answer,
// the folder is neither replaced nor set aside, and its entries come back
// once it answers again.
TEST_F(KeychainHistoryKeyTest, ALockedKeyringLeavesTheHistoryFolderUntouched)
{
    QTemporaryDir temporary;
    const std::filesystem::path folder = std::filesystem::path(temporary.path().toStdString()) / "history";
    HistoryEntry entry;
    entry.id = "entry-1";
    entry.final = "kept text";
    {
        // This backend stands for a run with a working keyring: it leaves a key in the keyring and
        // an entry in the folder. Its scope ends before the keyring is locked, so the next backend
        // has no key in memory.
        EncryptedFileHistoryBackend backend(folder,
            std::make_shared<KeychainHistoryKey>(keyring, std::string(KeychainHistoryKey::deviceAccount),
                std::string(KeychainHistoryKey::historyService), log.diagnostics()),
            std::make_shared<DiskFileSystem>());
        backend.write(entry, std::nullopt);
    }
    // Lists the parent as well as the folder itself, because a history folder set aside by
    // renaming could turn up beside it. Names are compared, not contents.
    const auto listing = [&] {
        std::set<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder.parent_path()))
            names.insert(item.path().filename().string());
        for (const auto& item : std::filesystem::directory_iterator(folder))
            names.insert("history/" + item.path().filename().string());
        return names;
    };
    const auto before = listing();

    keyring->readFailure = 101;
    EncryptedFileHistoryBackend locked(folder,
        std::make_shared<KeychainHistoryKey>(keyring, std::string(KeychainHistoryKey::deviceAccount),
            std::string(KeychainHistoryKey::historyService), log.diagnostics()),
        std::make_shared<DiskFileSystem>());
    EXPECT_THROW(locked.open(), KeychainHistoryKeyError);
    EXPECT_THROW(locked.get(entry.id), KeychainHistoryKeyError);
    EXPECT_EQ(listing(), before);

    keyring->readFailure.reset();
    // The backend that failed twice is used again on purpose: it must recover without being built
    // anew.
    const auto found = locked.get(entry.id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->final, "kept text");
}

} // namespace
} // namespace zorvi::app

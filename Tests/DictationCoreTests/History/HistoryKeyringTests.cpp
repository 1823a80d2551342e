#include "Auth/KeychainHistoryKey.h"
#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryEntry.h"
#include "Support/CapturedDiagnostics.h"
#include "Support/DiskFileSystem.h"
#include "TestSupport/TempFolder.h"
#include "Twins/InMemoryKeychain.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvi {
namespace {

// Every name in the history folder and beside it.
std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.parent_path()))
        names.insert(item.path().filename().string());
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.insert("history/" + item.path().filename().string());
    return names;
}

// The encrypted history over the keyring's key: while the keyring cannot
// answer (locked, unreachable), the folder is neither replaced nor set aside,
// and its entries come back once the keyring answers again.
TEST(HistoryKeyring, ALockedKeyringLeavesTheHistoryFolderUntouched)
{
    fixtures::TempFolder temporary;
    const std::filesystem::path folder = temporary.path() / "history";
    auto keychain = std::make_shared<InMemoryKeychain>();
    CapturedDiagnostics log;
    const auto open = [&] {
        return EncryptedFileHistoryBackend(folder,
            std::make_shared<KeychainHistoryKey>(keychain, "device", "zorvi.history.key", log.diagnostics()),
            std::make_shared<DiskFileSystem>());
    };
    HistoryEntry entry;
    entry.id = "entry-1";
    entry.final = "kept text";
    open().write(entry, std::nullopt);
    const auto before = namesIn(folder);

    keychain->failWith = 101;
    auto locked = open();
    EXPECT_THROW(locked.open(), KeychainHistoryKeyError);
    EXPECT_THROW(locked.get(entry.id), KeychainHistoryKeyError);
    EXPECT_EQ(namesIn(folder), before);

    keychain->failWith.reset();
    const auto found = locked.get(entry.id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->final, "kept text");
}

} // namespace
} // namespace zorvi

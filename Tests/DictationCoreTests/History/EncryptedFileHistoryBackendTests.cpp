/*
 * Exercises the encrypted history store through its public calls and then inspects the files it
 * leaves: a sealed check file, one sealed JSON file for an entry and a sealed recording beside it.
 * The parameterised tests run over a disk and an in-memory file system; building a second backend
 * on the same folder and key stands for a restart. The later tests refuse single file operations,
 * cap file sizes in a child process or drop all changes after the first few, and then ask a fresh
 * backend what survived. A backend reads its folder on first use and then answers from memory, so
 * files planted later need a new backend to be seen.
 */
#include "History/CipherError.h"
#include "History/EncryptedFileHistoryBackend.h"
#include "History/HistoryCipher.h"
#include "History/HistoryCipherError.h"
#include "History/HistoryStoreError.h"
#include "Support/CapturedDiagnostics.h"
#include "Support/FolderReadRing.h"
#include "TestSupport/HistoryEntries.h"
#include "TestSupport/PlantedFifo.h"
#include "TestSupport/StorageUnderTest.h"
#include "Twins/InMemoryHistoryKey.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvi {
namespace {

namespace fs = std::filesystem;
using fixtures::historyEntry;
using fixtures::historyEntryWithAudio;
using fixtures::historyEpoch;

using fixtures::Storage;

// 2023-11-14 22:13:20.900 UTC: kept-aside folders are named after its whole seconds.
const TimePoint clockNow = fromUnixMilliseconds(1'700'000'000'900);

// Each store runs over the real disk and over the in-memory twin alike.
class EncryptedFileHistoryBackendTest : public ::testing::TestWithParam<Storage> {
protected:
    // The origin matters when the check file does not open: with a stored key the folder is kept
    // aside, with a created one it is removed.
    std::shared_ptr<InMemoryHistoryKey> keyOf(const Bytes& bytes, InMemoryHistoryKey::Origin origin) const
    {
        return std::make_shared<InMemoryHistoryKey>(bytes, origin);
    }

    // The clock stands still and the ids count up as U1, U2 and so on, so the names of files set
    // aside can be predicted. The counter belongs to the fixture, so ids do not repeat between
    // backends of one test. The lambda holds this, so a backend must not outlive the fixture.
    EncryptedFileHistoryBackend store(std::shared_ptr<HistoryKeyProvider> keys)
    {
        return EncryptedFileHistoryBackend(
            m_folder, std::move(keys), m_files, [] { return clockNow; },
            [this] { return "U" + std::to_string(++m_ids); });
    }
    // Each call gives a new backend with an empty index over the same folder and the same key
    // provider, which is how these tests restart the store.
    EncryptedFileHistoryBackend store() { return store(m_keys); }

    std::set<std::string> names(const fs::path& folder) const { return m_storage.names(folder); }
    std::set<std::string> besideFolder() const { return names(m_folder.parent_path()); }

    // Reads past the backend straight from the file, so a test sees what is really stored and
    // under which key it opens.
    std::string openedText(const fs::path& file, const Bytes& key) const
    {
        return std::string(textOf(HistoryCipher::open(m_files->read(file), key)));
    }
    // Plants a file as if a store with this key had written it. It has to happen before the
    // backend under test opens, since an open backend does not look at the folder again.
    void writeSealed(const std::string& name, std::string_view plain, const Bytes& key) const
    {
        m_files->writePrivate(m_folder / name, HistoryCipher::seal(bytesOf(plain), key));
    }

    fs::perms permissionsOf(const fs::path& path) const { return m_storage.permissionsOf(path); }

    // Members are initialised in the order they are declared: m_files and m_folder are taken from
    // m_storage, and m_keys from m_key, so these lines cannot be reordered freely.
    fixtures::StorageUnderTest m_storage {GetParam()};
    const std::shared_ptr<FileSystemPort>& m_files = m_storage.files;
    const fs::path m_folder = m_storage.root / "Zorvi" / "history";
    Bytes m_key = HistoryCipher::newKey();
    std::shared_ptr<InMemoryHistoryKey> m_keys = keyOf(m_key, InMemoryHistoryKey::Origin::stored);
    int m_ids {0};
};

TEST_P(EncryptedFileHistoryBackendTest, FirstUseCreatesAPrivateFolderWithABareCheckAndCachesTheOpening)
{
    auto backend = store();
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened);
    EXPECT_EQ(permissionsOf(m_folder), fs::perms::owner_all);
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
    EXPECT_EQ(openedText(m_folder / "store.check", m_key), R"({"v":1})");
    EXPECT_EQ(permissionsOf(m_folder / "store.check"), fs::perms::owner_read | fs::perms::owner_write);

    // Once open, nothing is read again: a folder removed behind its back is not noticed.
    m_files->remove(m_folder);
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened);
    // The answer comes from the index in memory. Reading the folder here would fail or create it
    // anew, and the next line shows that it stays gone.
    EXPECT_TRUE(backend.list(std::nullopt, 10, std::nullopt).empty());
    EXPECT_FALSE(m_files->exists(m_folder));
    // Two opens and a list cost a single request for the key.
    EXPECT_EQ(m_keys->requests(), 1);
}

TEST_P(EncryptedFileHistoryBackendTest, EntriesAndRecordingsSurviveReopeningSealedAndPrivate)
{
    HistoryEntry first = historyEntryWithAudio("e1", ".pcm");
    first.appName = "org.gnome.TextEditor";
    // One minute younger than the first entry, so it comes first in the list, which runs from
    // newest to oldest.
    const HistoryEntry second = historyEntry("e2", historyEpoch() + std::chrono::minutes(1));
    {
        auto backend = store();
        backend.write(first, bytesOf("pcm bytes"));
        // The bytes are given, but the entry names no audioFile, so no e2.pcm appears in the
        // folder below.
        backend.write(second, bytesOf("dropped: no audioFile"));
    }
    EXPECT_EQ(names(m_folder), (std::set<std::string> {"store.check", "e1.json", "e1.pcm", "e2.json"}));
    // A sealed file is 28 bytes longer than its plain text. Other tests build on this number, for
    // a file too short to be a seal and for exact size limits.
    EXPECT_EQ(m_files->read(m_folder / "e1.json").size(), first.encode().size() + 28);
    EXPECT_EQ(openedText(m_folder / "e1.json", m_key), first.encode());
    EXPECT_EQ(permissionsOf(m_folder / "e1.pcm"), fs::perms::owner_read | fs::perms::owner_write);

    auto reopened = store();
    EXPECT_EQ(reopened.list(std::nullopt, 10, std::nullopt), (std::vector<HistoryEntry> {second, first}));
    // The search ignores case and covers the application name: the capitals match
    // org.gnome.TextEditor, which only the first entry carries.
    EXPECT_EQ(reopened.list(std::nullopt, 10, std::string("TEXTEDITOR")), std::vector<HistoryEntry> {first});
    EXPECT_EQ(reopened.get("e1"), first);
    EXPECT_EQ(reopened.get("../e1"), std::nullopt);
    EXPECT_EQ(reopened.audio("e1"), bytesOf("pcm bytes"));
    EXPECT_EQ(reopened.audio("e2"), std::nullopt);
}

TEST_P(EncryptedFileHistoryBackendTest, AFolderWithoutCheckGetsANewOneWithoutOwnerAndKeepsItsEntries)
{
    {
        auto backend = store();
        backend.bind("user-1");
        backend.write(historyEntry("e1"), std::nullopt);
    }
    // The owner is recorded in the check file alone, so removing it forgets user-1, while the
    // entries still open with the unchanged key.
    m_files->remove(m_folder / "store.check");
    auto backend = store();
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened);
    EXPECT_EQ(backend.list(std::nullopt, 10, std::nullopt), std::vector<HistoryEntry> {historyEntry("e1")});
    EXPECT_EQ(openedText(m_folder / "store.check", m_key), R"({"v":1})");
    // No owner is bound, so binding one keeps the entries.
    EXPECT_FALSE(backend.bind("user-2"));
    EXPECT_TRUE(backend.get("e1"));
}

// Shows the two ways out when the check was sealed under another key. A stored key may be the
// wrong one for a folder still worth keeping, so the folder is renamed; a key just created means
// the old one is lost and nothing could open the folder.
TEST_P(EncryptedFileHistoryBackendTest, AForeignCheckIsKeptAsideUnderFreeDatedNamesUnlessTheKeyIsNew)
{
    {
        auto backend = store();
        backend.write(historyEntry("e1"), std::nullopt);
    }
    const std::string expected[]
        = {"history.corrupt-1700000000", "history.corrupt-1700000000-1", "history.corrupt-1700000000-2"};
    std::set<std::string> kept;
    for (const auto& name : expected) {
        // Each round brings another random key, so the folder left by the round before is foreign
        // again. The clock does not move, so the second and third folder need the suffixes -1 and
        // -2 to find a free name.
        auto backend = store(keyOf(HistoryCipher::newKey(), InMemoryHistoryKey::Origin::stored));
        EXPECT_EQ(backend.open(), HistoryOpenResult::reset);
        EXPECT_EQ(backend.open(), HistoryOpenResult::reset) << "cached until deleted";
        EXPECT_TRUE(backend.list(std::nullopt, 10, std::nullopt).empty());
        kept.insert(name);
        std::set<std::string> all = kept;
        all.insert("history");
        EXPECT_EQ(besideFolder(), all);
    }
    // The first store's folder is untouched, still under the first key.
    EXPECT_EQ(openedText(m_folder.parent_path() / expected[0] / "e1.json", m_key), historyEntry("e1").encode());

    auto fresh = store(keyOf(HistoryCipher::newKey(), InMemoryHistoryKey::Origin::created));
    EXPECT_EQ(fresh.open(), HistoryOpenResult::opened);
    std::set<std::string> all = kept;
    all.insert("history");
    // The set of kept-aside folders is the same as after the loop: the current folder was removed,
    // not renamed to a fourth one.
    EXPECT_EQ(besideFolder(), all) << "the folder of the lost key leaves no trace";
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
}

TEST_P(EncryptedFileHistoryBackendTest, TheOlderCheckMarkerOpensWithoutOwnerAndTheFirstBindKeepsEverything)
{
    m_files->createPrivateFolder(m_folder);
    // This marker is plain text instead of JSON and has no place for an owner. It is accepted as
    // it is, and the bind below replaces it with the JSON form.
    writeSealed("store.check", "zorvi-history-v1", m_key);
    writeSealed("e1.json", historyEntry("e1").encode(), m_key);

    auto backend = store();
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened);
    EXPECT_FALSE(backend.bind("user-1"));
    EXPECT_TRUE(backend.get("e1"));
    EXPECT_EQ(openedText(m_folder / "store.check", m_key), R"({"v":1,"owner":"user-1"})");
}

TEST_P(EncryptedFileHistoryBackendTest, DamagedEntriesMoveAsideWithTheirRecordingsAndTheRestLoad)
{
    m_files->createPrivateFolder(m_folder);
    writeSealed("store.check", R"({"v":1})", m_key);
    writeSealed("good.json", historyEntry("good").encode(), m_key);
    // A second file with the same id is no damage: the entry is listed once and both files stay.
    writeSealed("good-copy.json", historyEntry("good").encode(), m_key);

    Bytes flipped = HistoryCipher::seal(bytesOf(historyEntry("flipped").encode()), m_key);
    // One changed bit is enough for the seal not to open.
    flipped[20] ^= 0x01;
    m_files->writePrivate(m_folder / "flipped.json", flipped);
    writeSealed("flipped.pcm", "pcm", m_key);
    writeSealed("flipped.m4a", "aac", m_key);
    // One byte shorter than the 28 that sealing adds, so it cannot be a seal even of an empty
    // text.
    m_files->writePrivate(m_folder / "short.json", Bytes(27, 7));
    std::string lacking = historyEntry("lacking").encode();
    // Cuts out a required field, so the file decrypts and is still valid JSON but makes no entry.
    // If encode stopped writing exactly this text, find would return npos and replace would throw,
    // failing the test loudly.
    lacking.replace(lacking.find(R"("needsUpload":false,)"), std::string_view(R"("needsUpload":false,)").size(), "");
    writeSealed("lacking.json", lacking, m_key);
    writeSealed("lacking.pcm", "pcm", m_key);
    HistoryEntry unsafe = historyEntry("x");
    // The file name is harmless and the seal is good; only the id inside leads out of the folder.
    // Such an entry counts as damaged too.
    unsafe.id = "../outside";
    writeSealed("unsafe.json", unsafe.encode(), m_key);
    // The same in a form only the parser reads.
    writeSealed("unsafe-spaced.json", "{ " + unsafe.encode().substr(1), m_key);
    // It does not end in .json, so it is not taken for an entry and stays in the folder.
    writeSealed("notes.txt", "not an entry", m_key);

    auto backend = store();
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened);
    EXPECT_EQ(backend.list(std::nullopt, 10, std::nullopt), std::vector<HistoryEntry> {historyEntry("good")});
    EXPECT_EQ(names(m_folder), (std::set<std::string> {"store.check", "good.json", "good-copy.json", "notes.txt"}));

    const fs::path damaged = m_folder.parent_path() / "history.damaged";
    EXPECT_EQ(permissionsOf(damaged), fs::perms::owner_all);
    std::set<std::string> original;
    std::set<std::string> prefixes;
    for (const auto& name : names(damaged)) {
        // A file set aside is named with its id, a dash and its old name. The ids hold no dash, so
        // the split is at the first one, and unsafe-spaced.json keeps its own.
        const auto dash = name.find('-');
        prefixes.insert(name.substr(0, dash));
        original.insert(name.substr(dash + 1));
    }
    EXPECT_EQ(original,
        (std::set<std::string> {"flipped.json", "flipped.pcm", "flipped.m4a", "short.json", "lacking.json",
            "lacking.pcm", "unsafe.json", "unsafe-spaced.json"}));
    EXPECT_EQ(prefixes.size(), 8u) << "a fresh id for every file";
}

// Pins the stored format with literal JSON instead of encode, so a change made to writing and
// reading together would still be caught. Files already on users' disks depend on these field
// names and value forms.
TEST_P(EncryptedFileHistoryBackendTest, EntryFilesAsEarlierVersionsWroteThemOpenUnchanged)
{
    m_files->createPrivateFolder(m_folder);
    writeSealed("store.check", R"({"v":1,"owner":"user-1"})", m_key);
    writeSealed("A1-b2.json",
        R"({"aiEditUndone":true,"appCategory":"email","appName":"org.gnome.TextEditor","audioFile":"A1-b2.m4a",)"
        R"("cleaned":"\u0645\u0631\u062d\u0628\u0627.","cleanupLevel":"medium","createdAt":1700000000123.5,)"
        R"("durationMs":4321,"final":"Caf\u00e9 at noon!","id":"A1-b2","needsUpload":true,"raw":"um cafe at noon",)"
        R"("serverId":"srv-9","siteHost":"mail.example.org","speechMs":3000,"status":"cancelled","tone":"casual",)"
        R"("transformOutput":"Hi there!","words":2})",
        m_key);
    // An entry with none of the optional fields: their absence is no damage, unlike that of
    // needsUpload.
    writeSealed("e1.json",
        R"({"aiEditUndone":false,"cleaned":"cleaned text","createdAt":1700000000000.0,"durationMs":1500,)"
        R"("final":"final text","id":"e1","needsUpload":false,"raw":"raw text","status":"done","words":2})",
        m_key);

    // The date is stored in milliseconds with a fraction: 1700000000123.5 is 123 ms and 500 µs
    // past the second, and the half millisecond must survive reading.
    HistoryEntry full = historyEntry("A1-b2", fromUnixMilliseconds(1'700'000'000'123) + std::chrono::microseconds(500));
    full.appName = "org.gnome.TextEditor";
    full.appCategory = "email";
    full.siteHost = "mail.example.org";
    full.raw = "um cafe at noon";
    full.cleaned = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7.";
    full.final = "Caf\xC3\xA9 at noon!";
    full.transformOutput = "Hi there!";
    full.tone = "casual";
    full.cleanupLevel = "medium";
    full.durationMs = 4'321;
    full.speechMs = 3'000;
    full.status = HistoryStatus::cancelled;
    full.aiEditUndone = true;
    full.audioFile = "A1-b2.m4a";
    full.serverId = "srv-9";
    full.needsUpload = true;

    auto backend = store();
    EXPECT_EQ(backend.list(std::nullopt, 10, std::nullopt), (std::vector<HistoryEntry> {full, historyEntry("e1")}));
    // The query is in capitals and spells the last letter as E followed by a combining accent,
    // while the final text has small letters and é as one character. The entry is found all the
    // same.
    EXPECT_EQ(backend.list(std::nullopt, 10, std::string("CAFE\xCC\x81")), std::vector<HistoryEntry> {full});
    EXPECT_EQ(backend.list(std::nullopt, 10, std::string("\xD9\x85\xD8\xB1")), std::vector<HistoryEntry> {full});
    // The owner read from the check file is the same one, so nothing is emptied.
    EXPECT_FALSE(backend.bind("user-1"));
    EXPECT_FALSE(m_files->exists(m_folder.parent_path() / "history.damaged"));
}

TEST_P(EncryptedFileHistoryBackendTest, ManyEntriesOpenTogetherInOrderWithTheDamagedOnesSetAside)
{
    m_files->createPrivateFolder(m_folder);
    writeSealed("store.check", R"({"v":1})", m_key);
    // Three entries to a minute, so that dates tie; every 37th file is damaged.
    std::vector<HistoryEntry> kept;
    for (int index = 0; index < 300; ++index) {
        // Integer division gives three neighbours the same minute: 9, 10 and 11 all fall on minute
        // 3.
        HistoryEntry entry
            = historyEntry("e" + std::to_string(index), historyEpoch() + std::chrono::minutes(index / 3));
        entry.final = index % 2 == 0 ? "even dictation" : "odd dictation";
        Bytes sealed = HistoryCipher::seal(bytesOf(entry.encode()), m_key);
        // Hits 0, 37, 74 and so on up to 296, which is 9 of the 300 files and leaves 291 whole
        // entries.
        if (index % 37 == 0)
            sealed[20] ^= 0x01;
        else
            kept.push_back(entry);
        m_files->writePrivate(m_folder / (entry.id + ".json"), sealed);
    }
    // The order the store must keep: newest first, and on equal dates the larger id first. Ids
    // compare as text, so minute 3 reads e9, e11, e10.
    std::sort(kept.begin(), kept.end(), [](const HistoryEntry& left, const HistoryEntry& right) {
        return left.createdAt != right.createdAt ? left.createdAt > right.createdAt : left.id > right.id;
    });

    auto backend = store();
    std::vector<HistoryEntry> walked;
    // An empty cursor asks for the first page. Each later one carries the date and the id of the
    // last entry seen, because a date alone could not say where to go on among three entries that
    // share it.
    std::optional<HistoryCursor> cursor;
    // The 291 entries come as five pages of 50 and one of 41; the empty page after them ends the
    // loop.
    for (auto page = backend.listAfter(cursor, 50); !page.empty(); page = backend.listAfter(cursor, 50)) {
        walked.insert(walked.end(), page.begin(), page.end());
        cursor = HistoryCursor {page.back().createdAt, page.back().id};
    }
    EXPECT_EQ(walked, kept);
    std::vector<HistoryEntry> odd;
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(odd),
        [](const HistoryEntry& entry) { return entry.final == "odd dictation"; });
    // Of the 150 odd entries four are damaged, so 146 remain and this only ever shortens the
    // vector, never pads it with blank entries.
    odd.resize(20);
    EXPECT_EQ(backend.list(std::nullopt, 20, std::string("ODD")), odd);
    EXPECT_EQ(names(m_folder.parent_path() / "history.damaged").size(), 9u);
    // The whole entries and the check file: 292 names.
    EXPECT_EQ(names(m_folder).size(), kept.size() + 1);
}

// A sync tool's conflict copy or a restored backup holds an entry under
// another file name: deleting the entry deletes every file it came from.
TEST_P(EncryptedFileHistoryBackendTest, ADeletedEntryNeverComesBackFromAFileOfAnotherName)
{
    m_files->createPrivateFolder(m_folder);
    writeSealed("store.check", R"({"v":1})", m_key);
    writeSealed("restored.json", historyEntry("only-copy").encode(), m_key);
    writeSealed("twice.json", historyEntry("twice").encode(), m_key);
    writeSealed("twice (conflicted copy).json", historyEntry("twice").encode(), m_key);
    HistoryEntry own = historyEntryWithAudio("both", ".pcm");
    writeSealed("both.json", own.encode(), m_key);
    writeSealed("both.pcm", "pcm", m_key);
    HistoryEntry stale = own;
    stale.final = "an older copy";
    // Same id as both.json with another text. The file named after the id must win, whatever order
    // the folder is read in.
    writeSealed("both-backup.json", stale.encode(), m_key);

    {
        auto backend = store();
        // Five entry files, but three ids.
        EXPECT_EQ(backend.list(std::nullopt, 10, std::nullopt).size(), 3U);
        EXPECT_EQ(backend.get("both"), own) << "the store's own file wins";
        backend.deleteEntry("only-copy");
        backend.deleteEntry("twice");
        backend.deleteEntry("both");
    }
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
    // A new backend reads the folder again, so an entry would reappear here if one of its files
    // had been left.
    EXPECT_TRUE(store().list(std::nullopt, 10, std::nullopt).empty());
}

TEST_P(EncryptedFileHistoryBackendTest, AnEntryWrittenAfterLoadingFromAnotherNameIsDeletedWhole)
{
    m_files->createPrivateFolder(m_folder);
    writeSealed("store.check", R"({"v":1})", m_key);
    writeSealed("restored.json", historyEntry("e1").encode(), m_key);
    {
        auto backend = store();
        HistoryEntry changed = historyEntry("e1");
        changed.final = "changed";
        // The store now has to connect two file names with one id: restored.json, from which the
        // entry was loaded, and the name under which it writes the entry itself.
        backend.write(changed, std::nullopt);
    }
    EXPECT_EQ(store().get("e1")->final, "changed");
    // This backend has only the folder to learn from, so the old text in restored.json must be
    // gone by now or be found and removed with the entry.
    store().deleteEntry("e1");
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
}

TEST_P(EncryptedFileHistoryBackendTest, OpeningRemovesTheLeftoversOfInterruptedWrites)
{
    {
        auto backend = store();
        backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
    }
    for (const char* leftover : {".e1.json.tmp-a1B2c3", ".e2.pcm.tmp-ZZZZZZ", ".store.check.tmp-000000"})
        m_files->writePrivate(m_folder / leftover, Bytes(64, 1));
    // A leftover is recognised by a leading dot and by .tmp- followed by six characters. This
    // ending has five, so the file is not the store's own and stays.
    m_files->writePrivate(m_folder / ".e1.json.tmp-short", Bytes(3, 1));

    auto backend = store();
    EXPECT_EQ(backend.get("e1"), historyEntryWithAudio("e1", ".pcm"));
    EXPECT_EQ(names(m_folder), (std::set<std::string> {"store.check", "e1.json", "e1.pcm", ".e1.json.tmp-short"}));
}

TEST_P(EncryptedFileHistoryBackendTest, UnsafeIdsAndRecordingNamesAreRefusedSilently)
{
    auto backend = store();
    backend.open();
    // Each of the five entries breaks one rule: a slash in the id, an id of 65 characters, a
    // recording name with a path, an ending other than .pcm or .m4a, and a recording name that is
    // only an ending. None may leave a file or an index entry, and the caller gets no error.
    HistoryEntry slash = historyEntry("a");
    slash.id = "a/b";
    HistoryEntry tooLong = historyEntry(std::string(65, 'a'));
    HistoryEntry outside = historyEntryWithAudio("e1", ".pcm");
    outside.audioFile = "../../outside.pcm";
    HistoryEntry otherKind = historyEntryWithAudio("e2", ".pcm");
    otherKind.audioFile = "e2.wav";
    HistoryEntry hidden = historyEntryWithAudio("e3", ".pcm");
    hidden.audioFile = ".pcm";
    for (const auto& entry : {slash, tooLong, outside, otherKind, hidden})
        EXPECT_NO_THROW(backend.write(entry, bytesOf("audio"))) << entry.id;
    EXPECT_NO_THROW(backend.deleteEntry("../history/store.check"));
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
    EXPECT_TRUE(backend.list(std::nullopt, 10, std::nullopt).empty());
    EXPECT_TRUE(EncryptedFileHistoryBackend::isSafeAudioFile("A-1.m4a"));
}

TEST_P(EncryptedFileHistoryBackendTest, AStoredEntryNamingAFileOutsideNeverReadsOrRemovesIt)
{
    m_files->createPrivateFolder(m_folder);
    writeSealed("store.check", R"({"v":1})", m_key);
    const fs::path victim = m_folder.parent_path() / "victim.m4a";
    // Sealed under the store's own key, so it would open if it were read. When audio returns
    // nothing below, it is because the name was refused, not because decryption failed.
    m_files->writePrivate(victim, HistoryCipher::seal(bytesOf("someone else's"), m_key));
    HistoryEntry hostile = historyEntryWithAudio("e1", ".m4a");
    hostile.audioFile = "../victim.m4a";
    hostile.needsUpload = true;
    writeSealed("e1.json", hostile.encode(), m_key);

    auto backend = store();
    // Unlike an id with a path, a recording name with a path does not make the entry damaged: it
    // loads unchanged, and the name is refused when it is used.
    EXPECT_EQ(backend.get("e1"), hostile);
    EXPECT_EQ(backend.audio("e1"), std::nullopt);
    backend.deleteAudio(historyEpoch() + std::chrono::hours(1));
    EXPECT_TRUE(m_files->exists(victim));
    // Retention clears the name and the upload mark in the entry although there was no file it was
    // allowed to remove.
    EXPECT_EQ(backend.get("e1")->audioFile, std::nullopt);
    EXPECT_FALSE(backend.get("e1")->needsUpload);

    hostile.id = "e2";
    writeSealed("e2.json", hostile.encode(), m_key);
    // The first backend has its index already and would not see e2.json, so the deletion needs a
    // backend that has not opened yet.
    auto again = store();
    again.deleteEntry("e2");
    EXPECT_EQ(again.get("e2"), std::nullopt);
    EXPECT_TRUE(m_files->exists(victim));
}

TEST_P(EncryptedFileHistoryBackendTest, ARecordingReplacedByItsCompressedFormAndThenDroppedByRetention)
{
    HistoryEntry entry = historyEntryWithAudio("e1", ".pcm");
    entry.needsUpload = true;
    {
        auto backend = store();
        backend.write(entry, bytesOf("pcm"));
        entry.audioFile = "e1.m4a";
        backend.write(entry, bytesOf("aac"));
        // The old e1.pcm is gone as soon as the entry names e1.m4a.
        EXPECT_EQ(names(m_folder), (std::set<std::string> {"store.check", "e1.json", "e1.m4a"}));
        EXPECT_EQ(backend.audio("e1"), bytesOf("aac"));

        // The cutoff itself is not "before": the entry stays.
        backend.deleteAudio(entry.createdAt);
        EXPECT_EQ(backend.audio("e1"), bytesOf("aac"));
        backend.deleteAudio(entry.createdAt + std::chrono::milliseconds(1));
    }
    EXPECT_EQ(names(m_folder), (std::set<std::string> {"store.check", "e1.json"}));
    HistoryEntry stripped = entry;
    stripped.audioFile.reset();
    // An entry without a recording has nothing to upload, so dropping the audio clears this mark
    // as well.
    stripped.needsUpload = false;
    EXPECT_EQ(store().get("e1"), stripped);
}

// A missing recording is an ordinary state and gives no value, while a file that is there but does
// not open is reported by an exception, so the two can be told apart.
TEST_P(EncryptedFileHistoryBackendTest, AudioIsNothingWhenTheFileIsGoneButAForeignSealThrows)
{
    auto backend = store();
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("one"));
    backend.write(historyEntryWithAudio("e2", ".pcm"), bytesOf("two"));
    m_files->remove(m_folder / "e1.pcm");
    EXPECT_EQ(backend.audio("e1"), std::nullopt);
    m_files->writePrivate(m_folder / "e2.pcm", HistoryCipher::seal(bytesOf("two"), HistoryCipher::newKey()));
    EXPECT_THROW(backend.audio("e2"), CipherError);
}

TEST_P(EncryptedFileHistoryBackendTest, BindingTheSameOwnerWritesOnceAndAnotherEmptiesEverything)
{
    // A kept-aside store and a damaged file lie beside the folder.
    {
        // This store's check is sealed under another key, so the store opened below finds a
        // foreign folder and moves it aside together with the bad.json planted in it.
        auto backend = store(keyOf(HistoryCipher::newKey(), InMemoryHistoryKey::Origin::stored));
        backend.open();
    }
    m_files->createPrivateFolder(m_folder);
    m_files->writePrivate(m_folder / "bad.json", Bytes(3, 0));
    auto backend = store();
    EXPECT_EQ(backend.open(), HistoryOpenResult::reset);
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
    // Planted a second time, now in the new folder. The open backend does not notice it; the store
    // opened on the next line sets it aside and so creates history.damaged.
    m_files->writePrivate(m_folder / "bad.json", Bytes(3, 0));
    store().open();
    EXPECT_EQ(besideFolder(), (std::set<std::string> {"history", "history.corrupt-1700000000", "history.damaged"}));

    EXPECT_FALSE(backend.bind("user-1"));
    const Bytes check = m_files->read(m_folder / "store.check");
    EXPECT_FALSE(backend.bind("user-1"));
    EXPECT_EQ(m_files->read(m_folder / "store.check"), check) << "not written again";

    // A change of owner removes the folders beside the store too, since they may hold entries of
    // the previous owner. The new check names user-2 from the start.
    EXPECT_TRUE(backend.bind("user-2"));
    EXPECT_EQ(besideFolder(), std::set<std::string> {"history"});
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
    EXPECT_EQ(openedText(m_folder / "store.check", m_key), R"({"v":1,"owner":"user-2"})");
    EXPECT_TRUE(backend.list(std::nullopt, 10, std::nullopt).empty());
    // The backend reported reset before; emptying the store ends that state.
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened);
}

TEST_P(EncryptedFileHistoryBackendTest, DeleteAllLeavesNothingAndTheNextCallStartsEmpty)
{
    auto backend = store();
    backend.bind("user-1");
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
    // Folders kept aside are found by the start of their name, so this one goes although the
    // backend never made it, while unrelated.json stays.
    m_files->createPrivateFolder(m_folder.parent_path() / "history.corrupt-5");
    m_files->writePrivate(m_folder.parent_path() / "history.corrupt-5" / "e9.json", Bytes(40, 1));
    m_files->writePrivate(m_folder.parent_path() / "unrelated.json", Bytes(3, 1));

    EXPECT_NO_THROW(backend.deleteAll());
    EXPECT_EQ(besideFolder(), std::set<std::string> {"unrelated.json"});
    // deleteAll drops the opened state as well, so this call opens the store anew: it creates the
    // folder, writes a check without owner and asks for the key a second time.
    EXPECT_TRUE(backend.list(std::nullopt, 10, std::nullopt).empty());
    EXPECT_EQ(names(m_folder), std::set<std::string> {"store.check"});
    EXPECT_EQ(openedText(m_folder / "store.check", m_key), R"({"v":1})") << "the owner went too";
    EXPECT_EQ(m_keys->requests(), 2);
    EXPECT_FALSE(m_keys->isNew()) << "the key stays";
}

TEST_P(EncryptedFileHistoryBackendTest, WipeDiscardsTheKeySoTheNextCallMakesANewOne)
{
    auto backend = store();
    backend.write(historyEntry("e1"), std::nullopt);
    // Goes further than deleteAll: the key is discarded too, so even a copy of the old files could
    // no longer be opened with what the provider holds.
    backend.wipe();
    EXPECT_FALSE(m_files->exists(m_folder));
    EXPECT_TRUE(backend.list(std::nullopt, 10, std::nullopt).empty());
    EXPECT_TRUE(m_keys->isNew());
    const Bytes newKey = m_keys->key();
    EXPECT_NE(newKey, m_key);
    EXPECT_EQ(openedText(m_folder / "store.check", newKey), R"({"v":1})");
}

// Retention may run before any dictation was stored. With no folder there is nothing to delete, so
// it must not create one or ask the provider for a key.
TEST_P(EncryptedFileHistoryBackendTest, RetentionWithoutAFolderCreatesNothingAndAsksNoKey)
{
    auto backend = store();
    backend.deleteAudio(historyEpoch());
    backend.deleteEntries(historyEpoch());
    EXPECT_FALSE(m_files->exists(m_folder));
    EXPECT_EQ(m_keys->requests(), 0);
}

TEST_P(EncryptedFileHistoryBackendTest, DeleteEntriesRemovesStrictlyOlderEntriesWithTheirRecordings)
{
    auto backend = store();
    backend.write(historyEntryWithAudio("old", ".m4a", historyEpoch() - std::chrono::seconds(1)), bytesOf("a"));
    backend.write(historyEntryWithAudio("edge", ".pcm", historyEpoch()), bytesOf("b"));
    // The cutoff is exclusive: an entry dated exactly at it stays, and the one a second older goes
    // with its recording.
    backend.deleteEntries(historyEpoch());
    EXPECT_EQ(names(m_folder), (std::set<std::string> {"store.check", "edge.json", "edge.pcm"}));
    EXPECT_EQ(store().list(std::nullopt, 10, std::nullopt),
        std::vector<HistoryEntry> {historyEntryWithAudio("edge", ".pcm", historyEpoch())});
    EXPECT_NO_THROW(backend.deleteEntry("never-stored"));
}

TEST_P(EncryptedFileHistoryBackendTest, AKeyOfTheWrongSizeOrAFailingProviderFailsEveryCall)
{
    // The key is checked before anything is written, so after three failing calls there is still
    // no folder. Otherwise a check file could be left that no proper key opens.
    auto shortKey = store(keyOf(Bytes(16, 1), InMemoryHistoryKey::Origin::stored));
    EXPECT_THROW(shortKey.open(), HistoryCipherError);
    EXPECT_THROW(shortKey.write(historyEntry("e1"), std::nullopt), HistoryCipherError);
    EXPECT_THROW(shortKey.bind("user-1"), HistoryCipherError);
    EXPECT_FALSE(m_files->exists(m_folder));

    // Fails the first request and answers the later ones, like a keyring the user unlocks in
    // between. A failed opening must therefore not be remembered.
    class LockedKeyring final : public HistoryKeyProvider {
    public:
        Bytes key() override
        {
            if (++m_asked == 1)
                throw std::runtime_error("keyring locked");
            return m_key;
        }
        bool isNew() const override { return false; }
        void discard() override { }

    private:
        Bytes m_key = HistoryCipher::newKey();
        int m_asked {0};
    };
    auto keyring = std::make_shared<LockedKeyring>();
    auto backend = store(keyring);
    EXPECT_THROW(backend.list(std::nullopt, 10, std::nullopt), std::runtime_error);
    EXPECT_FALSE(m_files->exists(m_folder));
    EXPECT_EQ(backend.open(), HistoryOpenResult::opened) << "the next call asks again";
}

// Each TEST_P above runs once for the disk and once for the memory, so a difference between the
// two file systems shows up as one failing half.
INSTANTIATE_TEST_SUITE_P(Storage, EncryptedFileHistoryBackendTest, ::testing::Values(Storage::disk, Storage::memory),
    fixtures::StorageUnderTest::name);

// What only a disk holds where an entry file belongs: a pipe and a folder are
// no entries and stay where they are, without the open waiting on the pipe;
// an entry too long for a quick read of the folder opens all the same.
TEST(EncryptedFileHistoryBackendOnDisk, NoFilesStayInPlaceAndLongEntriesOpen)
{
    const fixtures::TempFolder temp;
    const auto files = std::make_shared<DiskFileSystem>();
    const fs::path folder = temp / "history";
    const Bytes key = HistoryCipher::newKey();
    files->createPrivateFolder(folder);
    files->writePrivate(folder / "store.check", HistoryCipher::seal(bytesOf(R"({"v":1})"), key));
    HistoryEntry longer = historyEntry("long", historyEpoch() + std::chrono::minutes(1));
    // One byte for each letter, so this field alone is three times as long as what the ring reads
    // of a file, and the entry has to be read in another way.
    longer.final = std::string(3 * FolderReadRing::fileBytes, 'w');
    for (const HistoryEntry& entry : {historyEntry("short"), longer})
        files->writePrivate(folder / (entry.id + ".json"), HistoryCipher::seal(bytesOf(entry.encode()), key));
    // A directory and a pipe with names that end like entry files: the name alone must not decide
    // what is opened.
    fs::create_directory(folder / "folder.json");
    fixtures::PlantedFifo pipe(folder / "pipe.json");

    EncryptedFileHistoryBackend backend(
        folder, std::make_shared<InMemoryHistoryKey>(key, InMemoryHistoryKey::Origin::stored), files);
    EXPECT_EQ(
        backend.list(std::nullopt, 10, std::nullopt), (std::vector<HistoryEntry> {longer, historyEntry("short")}));
    pipe.returned();
    EXPECT_FALSE(pipe.hung()) << "the open waited for a writer";
    EXPECT_TRUE(fs::is_directory(folder / "folder.json"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.json"));
    EXPECT_FALSE(fs::exists(temp / "history.damaged"));
}

// Runs `write` in a child process whose files may grow to `limit` bytes and no
// further, as on a disk that fills: writes past it fail with EFBIG.
void writeWithFileSizeLimit(rlim_t limit, const std::function<void()>& write)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit bound {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &bound);
        // A failing write is what most limits provoke. The exception must not leave the child's
        // branch, or the child would go on running the parent's tests.
        try {
            write();
        } catch (...) { }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a child that crashed from one whose write merely failed, which also exits with 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A recording rewritten (raw to compressed, or replaced under its own name)
// while the disk fills at each of the rewrite's steps: the next start finds
// the old entry with the old recording or the new entry with the new one.
TEST(EncryptedFileHistoryBackendOnDisk, ARewriteCutShortByAFullDiskLeavesAWholeEntry)
{
    HistoryEntry before = historyEntryWithAudio("e1", ".pcm");
    // An entry longer than the recording that replaces it, so the disk can fill between the two.
    before.final = std::string(4000, 'w');
    HistoryEntry compressed = before;
    compressed.audioFile = "e1.m4a";
    // Keeps the name e1.pcm with other bytes. This is the harder case: the new recording may not
    // destroy the old one before the new entry is in place.
    HistoryEntry retold = before;
    retold.final = std::string(4000, 'r');
    struct Rewrite {
        const char* name;
        HistoryEntry entry;
        Bytes audio;
    };
    for (const Rewrite& rewrite :
        {Rewrite {"to m4a", compressed, bytesOf("aac")}, Rewrite {"same name", retold, bytesOf("new pcm")}}) {
        // Exact file sizes, from the 28 bytes a seal adds: "aac" gives 31 and "new pcm" gives 35,
        // while the entry is above 4000.
        const std::size_t sealedAudio = rewrite.audio.size() + 28;
        const std::size_t sealedEntry = rewrite.entry.encode().size() + 28;
        // The limits stop the rewrite at every step: nothing fits, the recording misses by one
        // byte, the recording fits but the entry does not, the entry misses by one byte, and both
        // fit.
        for (const rlim_t limit : {rlim_t {0}, rlim_t {sealedAudio - 1}, rlim_t {sealedAudio}, rlim_t {sealedEntry - 1},
                 rlim_t {sealedEntry}}) {
            SCOPED_TRACE(std::string(rewrite.name) + ", files up to " + std::to_string(limit) + " bytes");
            const fixtures::TempFolder temp;
            const auto files = std::make_shared<DiskFileSystem>();
            const fs::path folder = temp / "history";
            const auto keys
                = std::make_shared<InMemoryHistoryKey>(HistoryCipher::newKey(), InMemoryHistoryKey::Origin::stored);
            EncryptedFileHistoryBackend(folder, keys, files).write(before, bytesOf("old pcm"));

            writeWithFileSizeLimit(
                limit, [&] { EncryptedFileHistoryBackend(folder, keys, files).write(rewrite.entry, rewrite.audio); });

            EncryptedFileHistoryBackend after(folder, keys, files);
            const std::optional<HistoryEntry> found = after.get("e1");
            ASSERT_TRUE(found.has_value()) << "the entry is gone";
            // The entry file decides. With a limit between the two sizes the new recording can be
            // written, yet the old entry and the old bytes must come back.
            const bool rewritten = limit >= sealedEntry;
            EXPECT_EQ(*found, rewritten ? rewrite.entry : before);
            EXPECT_EQ(after.audio("e1"), rewritten ? rewrite.audio : bytesOf("old pcm"));
            std::set<std::string> left;
            // Lists the real folder after the store was opened, so a temporary file or a second
            // recording left behind would show up as an extra name.
            for (const fs::directory_entry& file : fs::directory_iterator(folder))
                left.insert(file.path().filename().string());
            EXPECT_EQ(left, (std::set<std::string> {"store.check", "e1.json", *found->audioFile}))
                << "a recording no entry names stays";
        }
    }
}

// Failures the disk cannot be made to produce on demand.
class EncryptedFileHistoryBackendFaults : public ::testing::Test {
protected:
    // On the fixture's files, or on a disk standing before them.
    EncryptedFileHistoryBackend store(Bytes key, std::shared_ptr<FileSystemPort> disk = nullptr)
    {
        return EncryptedFileHistoryBackend(m_folder,
            std::make_shared<InMemoryHistoryKey>(std::move(key), InMemoryHistoryKey::Origin::stored),
            disk ? std::move(disk) : m_files, [] { return clockNow; });
    }

    // Held by its own type and not as FileSystemPort, because the tests need refuse and allow.
    std::shared_ptr<InMemoryFileSystem> m_files = std::make_shared<InMemoryFileSystem>();
    const fs::path m_folder = "/data/Zorvi/history";
    const Bytes m_key = HistoryCipher::newKey();
};

// Stands for a process killed part-way: the disk takes the first `survive`
// changes and no more, while reads still see what it holds.
class KilledAfter final : public FileSystemPort {
public:
    KilledAfter(std::shared_ptr<FileSystemPort> disk, int survive)
        : m_disk(std::move(disk))
        , m_left(survive)
    { }
    bool exists(const fs::path& path) override { return m_disk->exists(path); }
    void createPrivateFolder(const fs::path& folder) override
    {
        // A change that comes too late returns normally instead of throwing, so the backend
        // carries on without knowing, and nothing it does afterwards reaches the disk.
        if (alive())
            m_disk->createPrivateFolder(folder);
    }
    std::vector<std::string> list(const fs::path& folder) override { return m_disk->list(folder); }
    Bytes read(const fs::path& file) override { return m_disk->read(file); }
    void writePrivate(const fs::path& file, const Bytes& data) override
    {
        if (alive())
            m_disk->writePrivate(file, data);
    }
    void move(const fs::path& from, const fs::path& to) override
    {
        if (alive())
            m_disk->move(from, to);
    }
    void remove(const fs::path& path) override
    {
        if (alive())
            m_disk->remove(path);
    }

private:
    // Called once for each change, and each call uses up one. With 2 left, the first two calls
    // return true and all later ones false. Reads do not count.
    bool alive() { return m_left-- > 0; }

    std::shared_ptr<FileSystemPort> m_disk;
    int m_left;
};

TEST_F(EncryptedFileHistoryBackendFaults, ADeletionKilledAtAnyStepNeverLeavesAnEntryWithoutItsRecording)
{
    for (int survive = 0; survive <= 2; ++survive) {
        SCOPED_TRACE(survive);
        // A new file system for each round, so nothing from an earlier kill remains. It is
        // replaced before store is called, because store picks up m_files at that moment.
        m_files = std::make_shared<InMemoryFileSystem>();
        store(m_key).write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
        {
            EncryptedFileHistoryBackend killed = store(m_key, std::make_shared<KilledAfter>(m_files, survive));
            // The folder and its check exist already, so opening changes nothing and the whole
            // allowance goes to the deletion: the entry file first, then the recording.
            killed.open();
            killed.deleteEntry("e1");
        }
        auto after = store(m_key);
        // After no step the entry is still there and must be whole. After one step only the
        // recording is left over, and no entry may appear for it.
        if (after.get("e1")) {
            EXPECT_EQ(after.audio("e1"), bytesOf("pcm")) << "the entry came back without its recording";
        }
        if (survive == 2) {
            EXPECT_EQ(after.get("e1"), std::nullopt);
        }
    }
}

// Each change that adds or drops a recording, killed after each of its steps:
// the next start keeps every recording an entry names and no other.
TEST_F(EncryptedFileHistoryBackendFaults, AChangeKilledAtAnyStepLeavesNoRecordingThatNoEntryNames)
{
    // Pairs a label for the failure trace with the change to make, so that all changes run through
    // the same loop.
    struct Change {
        const char* name;
        std::function<void(EncryptedFileHistoryBackend&)> apply;
    };
    const std::vector<Change> changes {
        {"a new entry with its recording",
            [](EncryptedFileHistoryBackend& store) {
                store.write(historyEntryWithAudio("e2", ".pcm"), bytesOf("new pcm"));
            }},
        {"an entry letting its recording go",
            [](EncryptedFileHistoryBackend& store) { store.write(historyEntry("e1"), std::nullopt); }},
        {"a deletion", [](EncryptedFileHistoryBackend& store) { store.deleteEntry("e1"); }},
    };
    for (const Change& change : changes) {
        // Each change takes two steps. A new recording is written before its entry, and an old one
        // is removed after its entry stopped naming it, so a kill in between leaves at worst a
        // recording without an entry.
        for (int survive = 0; survive <= 2; ++survive) {
            SCOPED_TRACE(std::string(change.name) + ", killed after " + std::to_string(survive) + " steps");
            m_files = std::make_shared<InMemoryFileSystem>();
            store(m_key).write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
            {
                EncryptedFileHistoryBackend killed = store(m_key, std::make_shared<KilledAfter>(m_files, survive));
                killed.open();
                change.apply(killed);
            }
            auto after = store(m_key);
            std::set<std::string> named;
            // This list also opens the store, which removes recordings that no entry names. The
            // folder may therefore only be read after it.
            for (const HistoryEntry& entry : after.list(std::nullopt, 10, std::nullopt)) {
                if (entry.audioFile) {
                    named.insert(*entry.audioFile);
                    EXPECT_TRUE(after.audio(entry.id)) << entry.id << " lost its recording";
                }
            }
            std::set<std::string> recordings;
            for (const std::string& name : m_files->list(m_folder)) {
                if (name.ends_with(".pcm") || name.ends_with(".m4a"))
                    recordings.insert(name);
            }
            EXPECT_EQ(recordings, named);
        }
    }
}

// Raw to compressed, killed after each of its steps (the new recording, the
// entry, the old recording's removal): the next start finds the entry with
// the one recording it names, and no other.
TEST_F(EncryptedFileHistoryBackendFaults, AConversionKilledAtAnyStepLeavesOnlyTheRecordingTheEntryNames)
{
    // Three steps, so survive runs from 0, where nothing arrives, to 3, where the conversion is
    // complete.
    for (int survive = 0; survive <= 3; ++survive) {
        SCOPED_TRACE(survive);
        m_files = std::make_shared<InMemoryFileSystem>();
        store(m_key).write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
        {
            EncryptedFileHistoryBackend killed = store(m_key, std::make_shared<KilledAfter>(m_files, survive));
            killed.open();
            // An exception is accepted here; what counts is the state the next backend finds on
            // disk.
            try {
                killed.write(historyEntryWithAudio("e1", ".m4a"), bytesOf("aac"));
            } catch (...) { }
        }
        auto after = store(m_key);
        const std::optional<HistoryEntry> entry = after.get("e1");
        ASSERT_TRUE(entry.has_value());
        // The second step, the entry, is the turning point. After one step the new e1.m4a is the
        // surplus file, after two it is the old e1.pcm, and the next opening removes whichever the
        // entry does not name.
        const bool converted = survive >= 2;
        EXPECT_EQ(entry->audioFile, converted ? "e1.m4a" : "e1.pcm");
        EXPECT_EQ(after.audio("e1"), bytesOf(converted ? "aac" : "pcm"));
        EXPECT_EQ(m_files->exists(m_folder / "e1.pcm"), !converted);
        EXPECT_EQ(m_files->exists(m_folder / "e1.m4a"), converted);
    }
}

TEST_F(EncryptedFileHistoryBackendFaults, AnEntryFileThatCannotBeRemovedKeepsItsRecording)
{
    auto backend = store(m_key);
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
    // The entry file is removed first, and if that fails the recording must stay: the entry will
    // be loaded again at the next start and would otherwise name a missing file.
    m_files->refuse(InMemoryFileSystem::Operation::remove, m_folder / "e1.json");
    backend.deleteEntry("e1");
    EXPECT_EQ(backend.get("e1"), std::nullopt);
    EXPECT_EQ(store(m_key).audio("e1"), bytesOf("pcm")) << "what comes back at the next start is whole";
}

TEST_F(EncryptedFileHistoryBackendFaults, AnUnreadableFolderThatCannotBeMovedLeavesTheStoreClosed)
{
    // Leaves a folder whose check is sealed under another key, so the store below has to move it
    // aside before it can open.
    store(HistoryCipher::newKey()).open();
    m_files->refuse(InMemoryFileSystem::Operation::move, m_folder);
    auto backend = store(m_key);
    try {
        backend.open();
        // Reached only if open returned, which would mean the store went on over a folder it can
        // neither read nor put away.
        ADD_FAILURE() << "no error";
    } catch (const HistoryStoreError& error) {
        EXPECT_EQ(error, HistoryStoreError(HistoryStoreError::Case::unavailable));
    }
    m_files->allow(InMemoryFileSystem::Operation::move, m_folder);
    // The failure was not cached: the same backend tries the move again and now succeeds.
    EXPECT_EQ(backend.open(), HistoryOpenResult::reset);
}

TEST_F(EncryptedFileHistoryBackendFaults, DeleteAllRemovesInPlaceWhenTheFolderCannotMoveAndNeverThrows)
{
    auto backend = store(m_key);
    backend.write(historyEntry("e1"), std::nullopt);
    // This refusal is never lifted, so both calls of deleteAll below must do without renaming the
    // folder.
    m_files->refuse(InMemoryFileSystem::Operation::move, m_folder);
    EXPECT_NO_THROW(backend.deleteAll());
    EXPECT_FALSE(m_files->exists(m_folder));

    backend.write(historyEntry("e1"), std::nullopt);
    // Now neither moving nor removing works, and the search for folders kept aside fails too.
    // deleteAll still does not throw, but it forgets its index, so the next list shows what the
    // disk really holds.
    m_files->refuse(InMemoryFileSystem::Operation::remove, m_folder);
    m_files->refuse(InMemoryFileSystem::Operation::list, m_folder.parent_path());
    EXPECT_NO_THROW(backend.deleteAll());
    EXPECT_EQ(backend.list(std::nullopt, 10, std::nullopt).size(), 1u) << "the folder could not go; it reloads";
}

TEST_F(EncryptedFileHistoryBackendFaults, AnEntryFileThatCannotBeReadStaysWhereItIs)
{
    store(m_key).write(historyEntryWithAudio("e1", ".pcm"), bytesOf("pcm"));
    store(m_key).write(historyEntry("e2"), std::nullopt);
    // A read that fails says nothing about the content, which may be whole. Only a file that was
    // read and found bad is set aside.
    m_files->refuse(InMemoryFileSystem::Operation::read, m_folder / "e1.json");
    auto backend = store(m_key);
    EXPECT_EQ(backend.list(std::nullopt, 10, std::nullopt), std::vector<HistoryEntry> {historyEntry("e2")});
    EXPECT_TRUE(m_files->exists(m_folder / "e1.json"));
    EXPECT_TRUE(m_files->exists(m_folder / "e1.pcm")) << "its recording waits with it";
    EXPECT_FALSE(m_files->exists("/data/Zorvi/history.damaged"));
}

// What opening cleans up is said once a file, by name: a damaged entry set
// aside, a recording that no entry names removed, an entry file that could
// not be read kept with its recording. A clean folder says nothing.
TEST_F(EncryptedFileHistoryBackendFaults, OpeningSaysOnceForEachFileItSetsAsideRemovesOrKeeps)
{
    store(m_key).write(historyEntryWithAudio("kept", ".pcm"), bytesOf("pcm"));
    store(m_key).write(historyEntryWithAudio("whole", ".pcm"), bytesOf("pcm"));
    // Longer than the 28 bytes of a seal, so it is not its length that gives it away but that it
    // does not open with the key.
    m_files->writePrivate(m_folder / "broken.json", Bytes(40, 7));
    m_files->writePrivate(m_folder / "orphan.m4a", HistoryCipher::seal(bytesOf("aac"), m_key));
    m_files->refuse(InMemoryFileSystem::Operation::read, m_folder / "kept.json");

    // Opens the store anew each time and returns the messages of that opening alone. The log is
    // declared first so that it outlives the backend that reports to it.
    const auto opened = [&] {
        CapturedDiagnostics log;
        EncryptedFileHistoryBackend backend(
            m_folder, std::make_shared<InMemoryHistoryKey>(m_key, InMemoryHistoryKey::Origin::stored), m_files,
            [] { return clockNow; }, [] { return std::string("U1"); }, log.diagnostics());
        backend.open();
        return log.texts();
    };
    const std::vector<std::string> lines = opened();
    // Compared as a set because the order of the messages is not promised; the count after it
    // catches a message given twice, which a set would hide.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
        (std::set<std::string> {
            "history: set the damaged entry file broken.json aside, with its recordings",
            "history: removed the recording orphan.m4a, which no entry names",
            "history: kept the entry file kept.json, which could not be read, for the next start",
        }));
    EXPECT_EQ(lines.size(), 3u) << "one line each";
    // kept.json could not be read, so no loaded entry names this recording. It must still not be
    // taken for one without an entry.
    EXPECT_TRUE(m_files->exists(m_folder / "kept.pcm"));

    m_files->allow(InMemoryFileSystem::Operation::read, m_folder / "kept.json");
    // The first opening dealt with broken.json and orphan.m4a, and kept.json can be read again, so
    // this opening has nothing to report.
    EXPECT_EQ(opened(), std::vector<std::string> {}) << "nothing was left to clean up";
}

TEST_F(EncryptedFileHistoryBackendFaults, AFailedWriteThrowsAndLeavesTheIndexAsItWas)
{
    auto backend = store(m_key);
    backend.write(historyEntryWithAudio("e1", ".pcm"), bytesOf("first"));

    // The recording is the first file written, so refusing it stops the change before the entry or
    // the old recording is touched.
    m_files->refuse(InMemoryFileSystem::Operation::write, m_folder / "e1.m4a");
    EXPECT_THROW(backend.write(historyEntryWithAudio("e1", ".m4a"), bytesOf("aac")), fs::filesystem_error);
    EXPECT_EQ(backend.get("e1"), historyEntryWithAudio("e1", ".pcm"));
    EXPECT_EQ(backend.audio("e1"), bytesOf("first")) << "nothing else was written";

    // A recording written under a new name goes again when its entry cannot be written.
    m_files->refuse(InMemoryFileSystem::Operation::write, m_folder / "e2.json");
    EXPECT_THROW(backend.write(historyEntryWithAudio("e2", ".pcm"), bytesOf("second")), fs::filesystem_error);
    EXPECT_EQ(backend.get("e2"), std::nullopt);
    EXPECT_FALSE(m_files->exists(m_folder / "e2.pcm")) << "no entry names it";

    m_files->allow(InMemoryFileSystem::Operation::write, m_folder / "e1.m4a");
    // Now the recording can be written and the entry cannot. The new file has to be taken back,
    // and e1.pcm must still be there because it is only removed once the entry names another file.
    m_files->refuse(InMemoryFileSystem::Operation::write, m_folder / "e1.json");
    EXPECT_THROW(backend.write(historyEntryWithAudio("e1", ".m4a"), bytesOf("aac")), fs::filesystem_error);
    EXPECT_FALSE(m_files->exists(m_folder / "e1.m4a")) << "no entry names it";
    // Asked through a new backend, so the answer comes from the files and not from the index of
    // the one that failed.
    EXPECT_EQ(store(m_key).audio("e1"), bytesOf("first"));
}

} // namespace
} // namespace zorvi

/*
 * Takes the file-backed preferences store through its life: open, change, write, fail, retry,
 * close and reopen. Changes show in memory at once and are on disk after a flush, after the last
 * reference is dropped or after process exit, so the tests pass one of these points before they
 * look at the file. Opening loads a readable document and renames an unreadable one out of the
 * way. A fixed clock makes those new names predictable, and captured diagnostics show what the
 * store reported.
 */
#include "Support/CapturedDiagnostics.h"
#include "Support/DefaultsDocument.h"
#include "Support/JsonFileDefaults.h"
#include "TestSupport/PlantedFifo.h"
#include "TestSupport/ScopedUmask.h"
#include "TestSupport/TempFolder.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace zorvi {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, without throwing. Binary mode keeps the
// bytes as they are, which the exact comparisons rely on.
std::string readText(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Creates missing parent folders and replaces an existing file. The stream closes at the end of
// its statement, so the text is on file when this returns.
void writeText(const fs::path& file, std::string_view text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Sorted because directory iteration has no set order. Hidden names are included, so a leftover
// temporary file shows up in the exact listings.
std::vector<std::string> folderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The stamp 20240501T093000Z in the set-aside names comes from this clock. As it stands still, two
// files set aside in one test compete for the same name.
const Now fixedNow = [] { return fromUnixMilliseconds(1714555800000); }; // 2024-05-01T09:30:00Z

class JsonFileDefaultsTest : public ::testing::Test {
protected:
    // While an earlier store for the same file is still held, this returns that very store. A test
    // that means to read the file again has to drop it first.
    std::shared_ptr<JsonFileDefaults> openStandard()
    {
        return JsonFileDefaults::openStandard(folder.path(), log.diagnostics(), fixedNow);
    }
    fs::path standardFile() const { return folder / "defaults.json"; }

    ::zorvi::fixtures::TempFolder folder;
    // Shared by the stores a test opens through openStandard(), so its lines add up across
    // reopening.
    CapturedDiagnostics log;
};

TEST_F(JsonFileDefaultsTest, EveryTypeSurvivesTheFileExactly)
{
    // Several values sit where JSON blurs types or limits: 2.0 must not come back as an integer,
    // 5e-324 is the smallest positive double, one date needs nanosecond precision and another lies
    // before 1970.
    const DefaultsDictionary values {
        {"bool", true},
        {"integerMax", std::numeric_limits<std::int64_t>::max()},
        {"integerMin", std::numeric_limits<std::int64_t>::min()},
        {"double", 0.1},
        {"wholeDouble", 2.0},
        {"tiny", 5e-324},
        {"string", "مرحبا \"quoted\"\n"},
        {"emptyString", ""},
        {"data", Bytes {0x00, 0xFF, 0x10}},
        {"emptyData", Bytes {}},
        {"date", TimePoint(std::chrono::nanoseconds(1714555800123456789))},
        {"oldDate", TimePoint(std::chrono::nanoseconds(-1))},
        {"array", DefaultsArray {1, "1", true, 1.0, DefaultsArray {}}},
        {"dictionary", DefaultsDictionary {{"nested", DefaultsDictionary {{"deep", Bytes {7}}}}, {"", false}}},
        {"", "empty key"},
    };
    {
        // The scope drops the only reference, so the store is written out and the open that
        // follows has to load the file.
        auto store = openStandard();
        for (const auto& [key, value] : values)
            store->set(key, value);
        // JSON has no number for infinity or NaN, so these two depend on the document's own way of
        // writing doubles.
        store->set("infinity", -std::numeric_limits<double>::infinity());
        store->set("notANumber", std::numeric_limits<double>::quiet_NaN());
    }
    auto reopened = openStandard();
    auto stored = reopened->all();
    ASSERT_TRUE(stored.contains("notANumber"));
    EXPECT_TRUE(std::isnan(*stored.at("notANumber").as<double>()));
    EXPECT_EQ(stored.at("infinity"), -std::numeric_limits<double>::infinity());
    // NaN is unequal even to itself and would fail the map comparison, so the two special values
    // are checked one by one and taken out first.
    stored.erase("notANumber");
    stored.erase("infinity");
    EXPECT_EQ(stored, values);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JsonFileDefaultsTest, WritesAtomicallyAndPrivately)
{
    auto store = openStandard();
    for (int i = 0; i < 5; ++i)
        store->set("counter", i);
    store->remove("counter");
    store->set("theme", "dark");
    store->flush();

    // The exact listing also catches a temporary file left behind by one of the writes.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string> {"defaults.json"});
    struct stat info { };
    ASSERT_EQ(::stat(standardFile().c_str(), &info), 0);
    // The mask drops the file-type bits, leaving read and write for the owner and nothing for
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto decoded = DefaultsDocument::decode(readText(standardFile()));
    ASSERT_TRUE(decoded.values) << decoded.problem;
    EXPECT_EQ(*decoded.values, (DefaultsDictionary {{"theme", "dark"}}));
}

TEST_F(JsonFileDefaultsTest, CreatesItsFolderOnFirstWriteOnly)
{
    const fs::path nested = folder / "config" / "Zorvi";
    auto store = JsonFileDefaults::openStandard(nested, log.diagnostics(), fixedNow);
    // Reading a preference from a store without a file finds nothing and must not create the
    // folder either.
    EXPECT_FALSE(store->string("theme"));
    EXPECT_FALSE(fs::exists(nested));
    store->set("theme", "dark");
    store->flush();
    EXPECT_TRUE(fs::exists(nested / "defaults.json"));
}

TEST_F(JsonFileDefaultsTest, UnreadableDocumentIsSetAsideAndTheStoreStartsEmpty)
{
    // These are refused as whole documents: no JSON, no object at the top, a version that is zero,
    // text or absent, another format name, or values that are absent or no object. A bad value
    // inside a sound document is treated differently, as the next test shows.
    const std::string_view unreadable[] = {
        "",
        "{not json",
        R"([])",
        R"({"format":"zorvi.defaults","version":0,"values":{}})",
        R"({"format":"zorvi.defaults","version":"2","values":{}})",
        R"({"format":"zorvi.defaults","values":{}})",
        R"({"format":"something else","version":1,"values":{}})",
        R"({"format":"zorvi.defaults","version":1})",
        R"({"format":"zorvi.defaults","version":1,"values":[]})",
    };
    for (const auto contents : unreadable) {
        SCOPED_TRACE(contents);
        ::zorvi::fixtures::TempFolder own;
        // A new folder and log for each pass keep the plain stamped name free and let the test
        // expect exactly one line.
        CapturedDiagnostics captured;
        writeText(own / "defaults.json", contents);
        auto store = JsonFileDefaults::openStandard(own.path(), captured.diagnostics(), fixedNow);

        EXPECT_TRUE(store->keys().empty());
        const fs::path aside = own / "defaults.json.corrupt-20240501T093000Z";
        EXPECT_EQ(readText(aside), contents);
        // The file was renamed, not copied, so nothing stands under the original name until the
        // first write.
        EXPECT_FALSE(fs::exists(own / "defaults.json"));
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_EQ(captured.lines()[0].level, DiagnosticLevel::error);
        EXPECT_TRUE(captured.contains("defaults: unreadable preferences file")) << captured.texts()[0];

        store->set("theme", "dark");
        store->flush();
        // The new document is written beside the copy, whose text must stay as it was.
        EXPECT_EQ(readText(aside), contents);
        EXPECT_TRUE(DefaultsDocument::decode(readText(own / "defaults.json")).values.has_value());
    }
}

// One value this version cannot read takes its default alone: the file stays,
// the other preferences keep their values, and the log names the key and why.
TEST_F(JsonFileDefaultsTest, AnUnreadableValueFallsBackAloneAndIsKeptInTheFile)
{
    // Each pair holds an encoded value and the reason the log must give. 18446744073709551615 is
    // 2^64 - 1, beyond a signed 64-bit integer, and 30 February is no calendar day. In the last
    // row the reason comes from the inner bool, yet the whole array is skipped.
    const std::pair<std::string_view, std::string_view> badValues[] = {
        {R"({"integer":1.5})", "an integer is not a signed 64-bit integer"},
        {R"({"integer":18446744073709551615})", "an integer is not a signed 64-bit integer"},
        {R"({"bool":1})", "payload does not match its type \"bool\""},
        {R"({"string":5})", "payload does not match its type \"string\""},
        {R"({"date":1714555800})", "payload does not match its type \"date\""},
        {R"({"array":{}})", "payload does not match its type \"array\""},
        {R"({"dictionary":[]})", "payload does not match its type \"dictionary\""},
        {R"({"string":"x","bool":true})", "a value is not an object with one type member"},
        {R"({"mystery":1})", "unknown value type \"mystery\""},
        {R"(true)", "a value is not an object with one type member"},
        {R"({"data":"not base64!"})", "a data value is not Base64"},
        {R"({"date":"2024-02-30T00:00:00Z"})", "a date is not a UTC ISO-8601 time"},
        {R"({"double":"many"})", "a double is not a number"},
        {R"({"array":[{"bool":"no"}]})", "payload does not match its type \"bool\""},
    };
    for (const auto& [bad, reason] : badValues) {
        SCOPED_TRACE(bad);
        ::zorvi::fixtures::TempFolder own;
        CapturedDiagnostics captured;
        // The bad value stands between two good ones, so a reader that stopped at it would lose
        // the theme.
        const std::string contents = R"({"format":"zorvi.defaults","version":1,"values":{"onboarded":{"bool":true},)"
                                     R"("a":)"
            + std::string(bad) + R"(,"theme":{"string":"dark"}}})";
        writeText(own / "defaults.json", contents);
        auto store = JsonFileDefaults::openStandard(own.path(), captured.diagnostics(), fixedNow);

        EXPECT_EQ(store->keys(), (std::vector<std::string> {"onboarded", "theme"}));
        EXPECT_EQ(store->boolean("onboarded"), true);
        // Opening alone must not write. The unreadable value is still in the file and in its
        // original form.
        EXPECT_EQ(readText(own / "defaults.json"), contents) << "nothing is set aside or rewritten";
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_TRUE(captured.contains("preference \"a\"")) << captured.texts()[0];
        EXPECT_TRUE(captured.contains("(" + std::string(reason) + ")")) << captured.texts()[0];

        store->set("theme", "light");
        store->flush();
        const auto written = nlohmann::json::parse(readText(own / "defaults.json"));
        // Changing another key rewrites the document, and the raw JSON of the unread value has to
        // be carried through that write.
        EXPECT_EQ(written["values"]["a"], nlohmann::json::parse(bad)) << "kept for a version that reads it";
        EXPECT_EQ(written["values"]["theme"], (nlohmann::json {{"string", "light"}}));

        // Setting the key itself replaces the raw value that was kept, so the file then decodes
        // with nothing skipped.
        store->set("a", std::int64_t {3});
        store->flush();
        EXPECT_EQ(DefaultsDocument::decode(readText(own / "defaults.json")).skipped.size(), 0u);
    }
}

// A newer version's file is read for what this version knows and written back
// with everything it held: its version, its other members and the values of
// types this version does not know.
TEST_F(JsonFileDefaultsTest, ANewerVersionsFileIsReadAndNeverWrittenWithLess)
{
    writeText(standardFile(),
        R"({"format":"zorvi.defaults","version":3,"layout":{"columns":2},"values":{)"
        R"("onboarded":{"bool":true},"accent":{"colour":"#ff8800"},"theme":{"string":"dark"}}})");
    auto store = openStandard();
    // "accent" is missing from the keys because its type is unknown here, though it is still held
    // for the next write.
    EXPECT_EQ(store->keys(), (std::vector<std::string> {"onboarded", "theme"}));
    EXPECT_TRUE(log.contains("newer version (3)"));
    EXPECT_TRUE(log.contains("preference \"accent\""));

    store->set("theme", "light");
    store->flush();
    const auto written = nlohmann::json::parse(readText(standardFile()));
    EXPECT_EQ(written["version"], 3);
    EXPECT_EQ(written["layout"], (nlohmann::json {{"columns", 2}}));
    EXPECT_EQ(written["values"]["accent"], (nlohmann::json {{"colour", "#ff8800"}}));
    EXPECT_EQ(written["values"]["onboarded"], (nlohmann::json {{"bool", true}}));
    EXPECT_EQ(written["values"]["theme"], (nlohmann::json {{"string", "light"}}));

    // Removing every preference removes the unread ones too; the document stays the newer version's.
    store->removeAll();
    store->flush();
    const auto emptied = nlohmann::json::parse(readText(standardFile()));
    EXPECT_EQ(emptied["values"], nlohmann::json::object());
    EXPECT_EQ(emptied["version"], 3);
}

TEST_F(JsonFileDefaultsTest, APipeOrAFolderAtTheFileIsSetAsideWithoutReading)
{
    {
        // A plain open of a pipe for reading waits until something opens it for writing, so the
        // store has to recognise the kind of file without such a wait. The returned() call marks
        // that opening came back, before hung() is asked.
        fixtures::PlantedFifo pipe(standardFile());
        auto store = openStandard();
        pipe.returned();
        EXPECT_FALSE(pipe.hung()) << "opening the preferences waited for a writer";
        EXPECT_TRUE(store->keys().empty());
        EXPECT_TRUE(log.contains("not a regular file"));
        store->set("theme", "dark");
        store->flush();
    }
    // The store is gone by now and has written a file of its own. The pipe itself was renamed, so
    // the stamped name is still a pipe.
    EXPECT_TRUE(fs::is_fifo(folder / "defaults.json.corrupt-20240501T093000Z"));
    EXPECT_EQ(openStandard()->string("theme"), "dark");

    ::zorvi::fixtures::TempFolder other;
    // A folder at the file's place gets the same treatment as the pipe and is moved aside as a
    // folder.
    fs::create_directory(other / "defaults.json");
    EXPECT_TRUE(JsonFileDefaults::openStandard(other.path(), log.diagnostics(), fixedNow)->keys().empty());
    EXPECT_TRUE(fs::is_directory(other / "defaults.json.corrupt-20240501T093000Z"));
}

// A link planted at the preferences file must never lead the store to the
// link's target: the link is set aside as it stands and the target is not
// renamed, truncated or written, whatever it is.
TEST_F(JsonFileDefaultsTest, ALinkAtTheFileIsSetAsideAndItsTargetLeftAlone)
{
    enum class Target { deviceNode, fifo, foreignFile };
    for (const Target kind : {Target::deviceNode, Target::fifo, Target::foreignFile}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ::zorvi::fixtures::TempFolder own;
        ::zorvi::fixtures::TempFolder elsewhere;
        const fs::path target = elsewhere / "target";
        switch (kind) {
        case Target::deviceNode:
            // The null device's numbers, on a private node: only root may make one.
            if (::mknod(target.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) {
                // Without the right to make a device node the pass falls back to a pipe, so the
                // test still runs for ordinary users.
                ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
            }
            break;
        case Target::fifo:
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
            break;
        case Target::foreignFile:
            writeText(target, "someone else's notes");
            break;
        }
        struct stat before { };
        // lstat describes the entry itself and does not follow a link, so the two snapshots
        // compare exactly what stands at the target's path.
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        fs::create_symlink(target, own / "defaults.json");

        CapturedDiagnostics captured;
        {
            // The scope ends the store before the target is inspected, so its writes are over by
            // then.
            auto store = JsonFileDefaults::openStandard(own.path(), captured.diagnostics(), fixedNow);
            EXPECT_TRUE(store->keys().empty());
            store->set("theme", "dark");
            store->flush();
        }
        EXPECT_TRUE(captured.contains("a symbolic link")) << ::testing::PrintToString(captured.texts());

        struct stat after { };
        ASSERT_EQ(::lstat(target.c_str(), &after), 0) << "the link's target was moved";
        // The same inode number shows that the entry was not replaced by a new file under the old
        // name; mode and device number show that its kind did not change.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        if (kind == Target::foreignFile) {
            EXPECT_EQ(readText(target), "someone else's notes");
        }
        EXPECT_EQ(folderEntries(elsewhere.path()), std::vector<std::string> {"target"});

        const fs::path aside = own / "defaults.json.corrupt-20240501T093000Z";
        ASSERT_TRUE(fs::is_symlink(aside));
        // The link still points to the same place, since renaming a link moves the link and not
        // what it leads to.
        EXPECT_EQ(fs::read_symlink(aside), target);
        // symlink_status does not follow links, so this holds when a real file has taken the
        // link's place, not when a link leads to one.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(own / "defaults.json")));
        EXPECT_EQ(JsonFileDefaults::openStandard(own.path())->string("theme"), "dark");
    }
}

TEST_F(JsonFileDefaultsTest, ItsFoldersArePrivateUnderTheCommonUmask)
{
    // Under this umask ordinary creation would give folders 0755 and files 0644, so the stricter
    // modes below have to come from the store.
    const fixtures::ScopedUmask umask(022);
    const fs::path config = folder / "config";
    auto standard = JsonFileDefaults::openStandard(config / "Zorvi", log.diagnostics(), fixedNow);
    // A suite lives in a "suites" folder one level deeper, which must be private as well.
    auto suite = JsonFileDefaults::openSuite(config / "Zorvi", "zorvi.app", log.diagnostics(), fixedNow);
    standard->set("theme", "dark");
    suite->set("theme", "light");
    standard->flush();
    suite->flush();
    for (const fs::path& made : {config, config / "Zorvi", config / "Zorvi" / "suites"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;
    for (const fs::path& file : {config / "Zorvi" / "defaults.json", config / "Zorvi" / "suites" / "zorvi.app.json"})
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write)
            << file;
}

TEST_F(JsonFileDefaultsTest, OpeningRemovesTheLeftoversOfInterruptedWrites)
{
    writeText(standardFile(), DefaultsDocument::encode(DefaultsDictionary {{"theme", "dark"}}));
    writeText(folder / ".defaults.json.tmp-Xy12Z9", std::string(4096, 'h'));
    // The leftover is dated an hour back before the store opens. The test says nothing about how a
    // fresh temporary file is treated.
    fs::last_write_time(folder / ".defaults.json.tmp-Xy12Z9", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(openStandard()->string("theme"), "dark");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string> {"defaults.json"});
}

TEST_F(JsonFileDefaultsTest, SetAsideNeverReplacesAnEarlierCopy)
{
    writeText(standardFile(), "first");
    // The store is dropped at once, so the next open finds the newly written text and not a store
    // that is already loaded.
    openStandard().reset();
    writeText(standardFile(), "second");
    openStandard().reset();
    EXPECT_EQ(readText(folder / "defaults.json.corrupt-20240501T093000Z"), "first");
    // The standing clock gives both copies the same stamp, so the second gets the suffix "-2"
    // instead of overwriting the first.
    EXPECT_EQ(readText(folder / "defaults.json.corrupt-20240501T093000Z-2"), "second");
}

TEST_F(JsonFileDefaultsTest, AFileThatCannotBeSetAsideIsLeftUntouched)
{
    // A name so long that the set-aside name exceeds the file-name limit makes
    // the rename fail, whatever the user's rights.
    const fs::path file = folder / (std::string(240, 'p') + ".json");
    // The name has 245 characters, and ".corrupt-20240501T093000Z" would add 25. The resulting 270
    // exceed the usual limit of 255 bytes for one name.
    writeText(file, "precious but unreadable");
    auto store = JsonFileDefaults::open(file, log.diagnostics(), fixedNow);

    store->set("theme", "dark");
    store->flush();
    EXPECT_EQ(store->string("theme"), "dark");
    // The old content could not be moved out of the way, so a write would destroy it. The store
    // holds the new value in memory and leaves the file alone.
    EXPECT_EQ(readText(file), "precious but unreadable");
    EXPECT_TRUE(log.contains("could not be set aside"));
}

TEST_F(JsonFileDefaultsTest, AFailedWriteIsLoggedAndTheValueKeptInMemory)
{
    writeText(folder / "blocker", "a file where the folder should be");
    auto store = JsonFileDefaults::openStandard(folder / "blocker", log.diagnostics(), fixedNow);
    store->set("theme", "dark");
    store->flush();
    EXPECT_EQ(store->string("theme"), "dark");
    // Opening, setting and flushing together yield a single line, although the folder's path is a
    // plain file from the start.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, DiagnosticLevel::error);
    EXPECT_TRUE(log.contains("defaults: cannot"));
}

TEST_F(JsonFileDefaultsTest, AChangeThatCannotBeSavedIsKeptTriedAgainAndToldOnce)
{
    // A file where the folder should be fails every write, whoever runs the test.
    const fs::path blocker = folder / "blocker";
    writeText(blocker, "a file where the folder should be");
    TimePoint now = fromUnixMilliseconds(1714555800000);
    // The clock reads the local variable by reference, so the test moves time by hand. The
    // variable is declared before the store and therefore outlives it.
    auto store = JsonFileDefaults::openStandard(blocker, log.diagnostics(), [&now] { return now; });
    // Atomic, so the count holds whichever thread runs the callback.
    std::atomic<int> told {0};
    store->setOnUnsaved([&told] { ++told; });

    store->set("theme", "dark");
    store->flush();
    // A second change that also fails to reach the disk must add neither a call nor a log line.
    store->set("volume", 3);
    store->flush();
    EXPECT_TRUE(store->unsaved());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.lines().size(), 1u);

    // The disk can take the file again: the pending changes go out at the
    // next try that is due, not before.
    fs::remove(blocker);
    // After 7 seconds no new try is due; after 7 + 15 = 22 seconds one is. The test fixes the
    // waiting time no closer than that.
    now += std::chrono::seconds(7);
    store->retryIfDue();
    store->flush();
    // The folder could be made by now, so its absence shows that neither call brings the retry
    // forward.
    EXPECT_FALSE(fs::exists(blocker / "defaults.json"));
    now += std::chrono::seconds(15);
    store->retryIfDue();
    store->flush();
    EXPECT_FALSE(store->unsaved());
    // Dropping the store makes the next open read from disk, which shows that both pending changes
    // were written and not just the last.
    store.reset();
    auto reopened = JsonFileDefaults::openStandard(blocker);
    EXPECT_EQ(reopened->string("theme"), "dark");
    EXPECT_EQ(reopened->integer("volume"), 3);
    // Saving again is logged but does not call the callback a second time.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(log.contains("saved again"));
}

TEST_F(JsonFileDefaultsTest, AChangeThatFailedIsTriedOnceMoreAtQuit)
{
    const fs::path blocker = folder / "blocker";
    writeText(blocker, "a file where the folder should be");
    auto store = JsonFileDefaults::openStandard(blocker, log.diagnostics(), fixedNow);
    store->set("theme", "dark");
    store->flush();
    ASSERT_TRUE(store->unsaved());
    fs::remove(blocker);
    // The clock has not moved, so no timed retry is due. The write that now succeeds comes from
    // letting go of the store.
    store.reset();
    EXPECT_EQ(JsonFileDefaults::openStandard(blocker)->string("theme"), "dark");

    // And when the process exits without destroying the store.
    const fs::path other = folder / "other";
    writeText(other, "a file where the folder should be");
    // The block runs in a child process that shares the disk but not the memory. It exits with 0
    // only if the change was still unsaved when exit() was called, so the value the parent finds
    // must have been written during the exit itself.
    EXPECT_EXIT(
        {
            auto* leaked = new std::shared_ptr<JsonFileDefaults>(JsonFileDefaults::openStandard(other));
            (*leaked)->set("theme", "light");
            (*leaked)->flush();
            fs::remove(other);
            std::exit((*leaked)->unsaved() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(JsonFileDefaults::openStandard(other)->string("theme"), "light");
}

TEST_F(JsonFileDefaultsTest, AStoreThatMayNotReplaceItsFileTellsOnceToo)
{
    const fs::path file = folder / (std::string(240, 'p') + ".json");
    writeText(file, "precious but unreadable");
    auto store = JsonFileDefaults::open(file, log.diagnostics(), fixedNow);
    std::atomic<int> told {0};
    // Installed after the open has already failed to set the file aside; the callback must still
    // be told once changes follow.
    store->setOnUnsaved([&told] { ++told; });
    store->set("theme", "dark");
    store->set("volume", 3);
    store->flush();
    EXPECT_TRUE(store->unsaved());
    // Two changes are held back here, yet there is one notice, as with a failing disk.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(readText(file), "precious but unreadable");
}

TEST_F(JsonFileDefaultsTest, ChangesReachTheFileEvenWhenTheProcessExitsAtOnce)
{
    const fs::path folderPath = folder.path();
    // The child does not flush. The parent finds 49, the last of the 50 values set, only if
    // pending changes are written during exit.
    EXPECT_EXIT(
        {
            // Kept alive on purpose: exit() runs no destructor for it.
            auto* leaked = new std::shared_ptr<JsonFileDefaults>(JsonFileDefaults::openStandard(folderPath));
            for (int i = 0; i < 50; ++i)
                (*leaked)->set("counter", i);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(openStandard()->integer("counter"), 49);
}

TEST_F(JsonFileDefaultsTest, OneFileIsOneStoreInTheProcess)
{
    auto first = openStandard();
    // The path is spelled with an extra "." step, so stores must be matched by the file meant and
    // not by the text of the path.
    auto second = JsonFileDefaults::open(folder / "." / "defaults.json");
    EXPECT_EQ(first, second);
    first->set("a", 1);
    second->set("b", 2);
    // Both references have to go before the next open reads the file. It then holds the change
    // made through either one.
    first.reset();
    second.reset();
    EXPECT_EQ(openStandard()->keys(), (std::vector<std::string> {"a", "b"}));
}

TEST_F(JsonFileDefaultsTest, SuitesAreSeparateDomains)
{
    auto standard = openStandard();
    auto suite = JsonFileDefaults::openSuite(folder.path(), "zorvi.snapshot.system.0F1E", log.diagnostics());
    ASSERT_TRUE(suite);
    suite->set("theme", "light");
    standard->set("theme", "dark");
    EXPECT_EQ(suite->string("theme"), "light");
    EXPECT_EQ(suite->file(), folder / "suites" / "zorvi.snapshot.system.0F1E.json");

    // Names that cannot serve as one plain file name give no store: empty, starting with a dot,
    // holding a slash or holding a null character. The last needs its length of 3 spelled out,
    // since a view made from the bare literal would end at the null and see "a".
    const std::string_view unusable[] = {"", ".hidden", "a/b", "..", std::string_view("a\0b", 3)};
    for (const auto name : unusable)
        EXPECT_EQ(JsonFileDefaults::openSuite(folder.path(), name), nullptr) << name;
}

TEST(JsonFileDefaultsFolder, FollowsTheXdgConfigHome)
{
    // The first argument stands for the configured base folder and the second for the home folder.
    // An absolute base is used as it is; a null, empty or relative one falls back to ".config"
    // under home.
    EXPECT_EQ(JsonFileDefaults::defaultFolder("/cfg", "/home/u"), fs::path("/cfg/Zorvi"));
    EXPECT_EQ(JsonFileDefaults::defaultFolder(nullptr, "/home/u"), fs::path("/home/u/.config/Zorvi"));
    EXPECT_EQ(JsonFileDefaults::defaultFolder("", "/home/u"), fs::path("/home/u/.config/Zorvi"));
    EXPECT_EQ(JsonFileDefaults::defaultFolder("relative/cfg", "/home/u"), fs::path("/home/u/.config/Zorvi"));
}

TEST_F(JsonFileDefaultsTest, ConcurrentWritersLoseNothing)
{
    auto store = openStandard();
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        // The threads hold their own references to the store and use separate key prefixes, such
        // as w0.0 to w0.24 for the first. None overwrites another's key, so reading back the value
        // just set must succeed.
        writers.emplace_back([store, writer] {
            for (int i = 0; i < 25; ++i) {
                const std::string key = std::string("w").append(std::to_string(writer)) + "." + std::to_string(i);
                store->set(key, i);
                EXPECT_EQ(store->integer(key), i);
                // The result is dropped; the call makes listing run while other threads change the
                // store.
                store->keys();
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    // With the threads joined, this drops the last reference, so the count below comes from the
    // file: 4 writers times 25 keys make 100.
    store.reset();
    EXPECT_EQ(openStandard()->keys().size(), 100u);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string> {"defaults.json"});
}

} // namespace
} // namespace zorvi

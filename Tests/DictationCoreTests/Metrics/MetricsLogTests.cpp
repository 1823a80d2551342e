/*
 * Exercises the metrics log against real files in a temporary folder. A recorded metric is
 * appended as one JSON line to metrics.jsonl; once that file is above the rotation size it first
 * becomes metrics.1.jsonl, and the words of the older file it replaces are carried in
 * metrics.words, so the lifetime count draws on all three. The tests cover order, rotation,
 * damaged lines, absurd counts, file modes, pipes and links.
 */
#include "Metrics/MetricsLog.h"

#include "Ports/AppMetric.h"
#include "Support/FileContents.h"
#include "TestSupport/PlantedFifo.h"
#include "TestSupport/ScopedUmask.h"
#include "TestSupport/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zorvi {
namespace {

namespace fs = std::filesystem;

AppMetric delivered(std::int64_t words)
{
    return AppMetric {.id = std::string("D").append(std::to_string(words)), .outcome = "inserted", .words = words};
}

class MetricsLogTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& contents)
    {
        std::ofstream(folder / name, std::ios::binary) << contents;
    }
    std::string contents(const std::string& name) { return FileContents::read(folder / name).value_or("<missing>"); }
    // Grows the current file to exactly `size` bytes of whole lines of one
    // word each; gives the words added.
    std::int64_t fill(std::uintmax_t size)
    {
        const std::string line = delivered(1).jsonLine(at) + "\n";
        std::string text = FileContents::read(folder / "metrics.jsonl").value_or("");
        EXPECT_LE(text.size() + line.size(), size);
        std::int64_t added = 0;
        while (text.size() + line.size() <= size) {
            text += line;
            ++added;
        }
        // Pad the last line with spaces, which keeps it valid JSON.
        const std::size_t missing = size - text.size();
        // The newline comes off, the spaces go in and the newline is put back, so the text grows
        // by exactly the missing bytes, also when that is 0.
        text.pop_back();
        text.append(missing, ' ');
        text += '\n';
        write("metrics.jsonl", text);
        EXPECT_EQ(fs::file_size(folder / "metrics.jsonl"), size);
        return added;
    }

    // The log is declared last because its initialiser uses the folder and its clock reads the
    // fixed time. With a constant time, jsonLine(at) gives the very text the log must write.
    fixtures::TempFolder folder;
    const TimePoint at = fromUnixMilliseconds(1747215012345);
    MetricsLog log {folder.path(), [this] { return at; }};
};

TEST_F(MetricsLogTest, AppendsOneLinePerMetricCreatingTheFile)
{
    log.record(delivered(5));
    const AppMetric cancelled {.id = "X", .outcome = "cancelled"};
    log.record(cancelled);
    EXPECT_EQ(contents("metrics.jsonl"), delivered(5).jsonLine(at) + "\n" + cancelled.jsonLine(at) + "\n");
    EXPECT_EQ(log.readLines().size(), 2u);
    EXPECT_EQ(log.lifetimeWords(), 5);
}

TEST_F(MetricsLogTest, RotatesOnlyAboveFiveMebibytesBeforeTheAppend)
{
    // Exactly at the limit the file is kept, and since the size is checked before the append, this
    // record takes it above the limit without rotating.
    fill(MetricsLog::rotationSize);
    log.record(delivered(2));
    EXPECT_FALSE(fs::exists(folder / "metrics.1.jsonl"));
    EXPECT_GT(fs::file_size(folder / "metrics.jsonl"), MetricsLog::rotationSize);

    fs::remove(folder / "metrics.jsonl");
    // One byte more is enough to rotate. The full file replaces the earlier metrics.1.jsonl, and
    // the new line starts a fresh current file.
    fill(MetricsLog::rotationSize + 1);
    const std::string full = contents("metrics.jsonl");
    write("metrics.1.jsonl", "older\n");
    log.record(delivered(3));
    EXPECT_EQ(contents("metrics.1.jsonl"), full);
    EXPECT_EQ(contents("metrics.jsonl"), delivered(3).jsonLine(at) + "\n");
}

TEST_F(MetricsLogTest, ReadsTheOlderFileFirstAndSkipsEmptyLines)
{
    EXPECT_TRUE(log.readLines().empty());
    write("metrics.1.jsonl", "a\n\nb\n");
    write("metrics.jsonl", "c\n\n\nd");
    EXPECT_EQ(log.readLines(), (std::vector<std::string> {"a", "b", "c", "d"}));
}

TEST_F(MetricsLogTest, ALineThatIsNotUtf8LosesOnlyItself)
{
    // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte; FF can occur nowhere in
    // UTF-8. The neighbours of both lines must survive.
    write("metrics.1.jsonl", "a\n\xC3\x28 broken\nb\n");
    write("metrics.jsonl", "c\n\xFF\n");
    EXPECT_EQ(log.readLines(), (std::vector<std::string> {"a", "b", "c"}));
}

TEST_F(MetricsLogTest, AnAppendAfterATornLineStartsOnAFreshLine)
{
    const std::string whole = delivered(4).jsonLine(at);
    // Half a line with no newline imitates a write cut short. The log has to end it before
    // appending, or the new metric would merge with the fragment and be lost too. The fragment is
    // still listed but adds no words: 4 + 6 = 10.
    write("metrics.jsonl", whole + "\n" + whole.substr(0, whole.size() / 2));
    log.record(delivered(6));
    const auto lines = log.readLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], whole.substr(0, whole.size() / 2));
    EXPECT_EQ(lines[2], delivered(6).jsonLine(at));
    EXPECT_EQ(log.lifetimeWords(), 10);
}

TEST_F(MetricsLogTest, TheLifetimeWordCountSurvivesRotation)
{
    std::int64_t expected = fill(MetricsLog::rotationSize + 1);
    log.record(delivered(7));
    expected += 7;
    EXPECT_EQ(log.lifetimeWords(), expected);

    // Each later rotation deletes the older file's lines; their words stay.
    for (std::int64_t words : {8, 9}) {
        expected += fill(MetricsLog::rotationSize + 1);
        log.record(delivered(words));
        expected += words;
        EXPECT_EQ(log.lifetimeWords(), expected);
    }
    EXPECT_TRUE(fs::exists(folder / "metrics.1.jsonl"));
}

// Damaged or planted counts must neither overflow the sums nor count against them.
TEST_F(MetricsLogTest, WordCountsReadFromTheFilesAreHeldWithinBounds)
{
    const std::string line = delivered(3).jsonLine(at);
    auto withWords = [&line](std::string_view words) {
        std::string changed = line;
        changed.replace(changed.find("\"words\":3"), 9, "\"words\":" + std::string(words));
        return changed;
    };
    write("metrics.1.jsonl",
        withWords("9223372036854775807") + "\n" + withWords("9223372036854775807") + "\n" + withWords("-5") + "\n");
    write("metrics.jsonl",
        withWords("18446744073709551615") + "\n" + withWords(" -1e300") + "\n" + withWords("4.0") + "\n" + line + "\n");
    EXPECT_EQ(log.lifetimeWords(), 3 * 1'000'000 + 4 + 3);
    const auto lines = log.readLines();
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_NE(lines[2].find("\"words\":0"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[6], line) << "a plain line is kept as written";

    // The carried total is already the largest signed 64-bit value, so simply adding the 3,000,007
    // words of the lines would overflow; a wrapped, negative sum would fail here.
    write("metrics.words", "9223372036854775807");
    EXPECT_GT(log.lifetimeWords(), 3 * 1'000'000);
}

TEST_F(MetricsLogTest, AMetricThatCannotBeWrittenIsLostQuietly)
{
    MetricsLog nowhere(folder / "missing" / "folder", [this] { return at; });
    nowhere.record(delivered(1));
    EXPECT_TRUE(nowhere.readLines().empty());
    EXPECT_EQ(nowhere.lifetimeWords(), 0);
}

// Uses lstat so that a link reports its own mode, not its target's. A file that can't be examined
// gives 0, which never equals the expected 0600.
std::uint32_t modeOf(const fs::path& file)
{
    struct stat info { };
    return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(MetricsLogTest, ItsFilesArePrivateUnderTheCommonUmask)
{
    // With this umask an ordinary new file becomes 0644, so 0600 can come only from the log
    // itself.
    const fixtures::ScopedUmask umask(022);
    write("metrics.1.jsonl", delivered(4).jsonLine(at) + "\n");
    log.record(delivered(1));
    EXPECT_EQ(modeOf(folder / "metrics.jsonl"), 0600u);

    // A file an older version left readable by others is made private too.
    fs::permissions(folder / "metrics.jsonl",
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Rewriting an existing file keeps its mode, so the current file is still 0644 when the log
    // rotates it. The 4 words of the older file, dropped by that rotation, are what metrics.words
    // must hold.
    fill(MetricsLog::rotationSize + 1);
    log.record(delivered(2));
    for (const char* name : {"metrics.jsonl", "metrics.1.jsonl", "metrics.words"})
        EXPECT_EQ(modeOf(folder / name), 0600u) << name;
    EXPECT_EQ(contents("metrics.words"), "4");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
        << "a temporary was left behind";
}

// A pipe at any of the log's files must not stop the dictation that records
// a metric, nor the pages that count words; a link is never written through.
TEST_F(MetricsLogTest, APipeOrALinkAtItsFilesIsNeitherWaitedForNorWritten)
{
    for (const char* name : {"metrics.jsonl", "metrics.1.jsonl", "metrics.words"}) {
        SCOPED_TRACE(name);
        fixtures::TempFolder own;
        MetricsLog planted(own.path(), [this] { return at; });
        fixtures::PlantedFifo pipe(own / name);
        planted.record(delivered(3));
        // With the pipe in place of the current file the metric is lost, so 0 words; at the other
        // two names the append works and its 3 words count.
        EXPECT_EQ(planted.lifetimeWords(), std::string_view(name) == "metrics.jsonl" ? 0 : 3);
        pipe.returned();
        EXPECT_FALSE(pipe.hung());
        EXPECT_TRUE(fs::is_fifo(own / name));
    }

    write("notes.txt", "someone else's notes");
    fs::create_symlink(folder / "notes.txt", folder / "metrics.jsonl");
    // Appending through the link would alter notes.txt, so the metric is dropped and the link left
    // as it is.
    log.record(delivered(3));
    EXPECT_EQ(contents("notes.txt"), "someone else's notes");
    EXPECT_TRUE(fs::is_symlink(folder / "metrics.jsonl"));
}

} // namespace
} // namespace zorvi

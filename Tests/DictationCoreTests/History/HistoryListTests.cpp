#include "History/HistoryList.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::historyEntry;
using fixtures::historyEntryWithAudio;
using std::chrono::seconds;

using fixtures::now;
const HistoryCalendar utc {"UTC"};

ServerHistoryRow serverRow(std::string id, TimePoint createdAt, bool audio = false)
{
    ServerHistoryRow row;
    row.id = std::move(id);
    row.createdAt = createdAt;
    row.final = "from the service";
    row.hasAudio = audio;
    return row;
}

HistoryList build(const std::vector<HistoryEntry>& local, const std::vector<ServerHistoryRow>& server = {},
    std::optional<LocalStorageMode> mode = LocalStorageMode::store)
{
    return HistoryList::build(local, server, now, utc, false, mode, true);
}

std::vector<std::string> ids(const std::vector<HistoryRow>& rows)
{
    std::vector<std::string> result;
    for (const HistoryRow& row : rows)
        result.push_back(row.id);
    return result;
}

TEST(HistoryList, TheNeverModeDisablesTheList)
{
    const HistoryList list = build({historyEntry("a")}, {serverRow("s", now)}, LocalStorageMode::never);
    EXPECT_EQ(list.state, HistoryListState::disabled);
    EXPECT_TRUE(list.sections.empty());
    EXPECT_TRUE(list.all.empty());
    EXPECT_EQ(list.filtered("a"), list);
    EXPECT_EQ(build({historyEntry("a")}, {}, std::nullopt).state, HistoryListState::rows);
}

TEST(HistoryList, EachDictationAppearsOnceNewestFirst)
{
    HistoryEntry uploaded = historyEntry("local-1", now - seconds(60));
    uploaded.serverId = "S1";
    const std::vector<HistoryEntry> local {
        uploaded, historyEntry("b", now - seconds(10)), historyEntry("c", now - seconds(10))};
    const std::vector<ServerHistoryRow> server {serverRow("S1", now - seconds(60), true),
        serverRow("S1", now - seconds(60), false), serverRow("b", now - seconds(10)), serverRow("S2", now - seconds(5)),
        serverRow("S3", now - seconds(5))};
    const HistoryList list = build(local, server);
    // Equal dates go by descending id; the service's copies of local entries are dropped.
    EXPECT_EQ(ids(list.all), (std::vector<std::string> {"S3", "S2", "c", "b", "local-1"}));
    EXPECT_TRUE(list.all.back().serverAudio) << "the first service row of an id gives the audio";
    EXPECT_EQ(list.all.back().source, HistoryRowSource::local);
    EXPECT_EQ(list.all.front().source, HistoryRowSource::server);
    EXPECT_EQ(list.all.front().entry.serverId, "S3");
    EXPECT_EQ(list.all.front().text, "from the service");
}

TEST(HistoryList, TheNewestMarkSkipsUndeliveredDictations)
{
    HistoryEntry failed = historyEntry("failed", now);
    failed.status = HistoryStatus::failed;
    HistoryEntry cancelled = historyEntry("cancelled", now - seconds(1));
    cancelled.status = HistoryStatus::cancelled;
    const HistoryList list = build({failed, cancelled, historyEntry("done", now - seconds(2))});
    EXPECT_EQ(ids(list.all), (std::vector<std::string> {"failed", "cancelled", "done"}));
    EXPECT_FALSE(list.all[0].isNewest);
    EXPECT_TRUE(list.all[2].isNewest);
    EXPECT_FALSE(build({failed, cancelled}).all[0].isNewest);
}

TEST(HistoryList, TheShownTextAndTheAIEditActions)
{
    HistoryEntry rawOnly = historyEntry("raw-only");
    rawOnly.final = "";
    rawOnly.transformOutput = "";
    EXPECT_EQ(build({rawOnly}).all[0].text, "raw text");

    HistoryEntry undone = historyEntry("undone");
    undone.aiEditUndone = true;
    const HistoryRow original = build({undone}).all[0];
    EXPECT_EQ(original.text, "raw text");
    EXPECT_TRUE(original.showsOriginal);
    EXPECT_TRUE(original.actions.contains(RowAction::redoAIEdit));

    undone.raw = undone.final;
    const HistoryRow same = build({undone}).all[0];
    EXPECT_EQ(same.text, "final text");
    EXPECT_FALSE(same.showsOriginal);
    EXPECT_FALSE(same.actions.contains(RowAction::undoAIEdit));
    EXPECT_FALSE(same.actions.contains(RowAction::redoAIEdit));
}

TEST(HistoryList, ActionsFollowStatusAudioAndAge)
{
    using enum RowAction;
    const auto audioOf = [](HistoryStatus status, seconds age, std::int64_t durationMs) {
        HistoryEntry entry = historyEntryWithAudio("e", ".pcm", now - age);
        entry.status = status;
        entry.durationMs = durationMs;
        entry.raw = entry.final;
        return entry;
    };
    const seconds window(1'209'600);
    struct Case {
        const char* name;
        HistoryEntry entry;
        HistoryRowSource source;
        bool serverAudio;
        std::set<RowAction> actions;
    };
    HistoryEntry flaggable = audioOf(HistoryStatus::done, seconds(0), 1'000);
    flaggable.serverId = "S1";
    const Case cases[] = {
        {"done at the window's end", audioOf(HistoryStatus::done, window, 5'000), HistoryRowSource::local, false,
            {copy, play, extractAudio, retry, deleteEntry}},
        {"a second older", audioOf(HistoryStatus::done, window + seconds(1), 5'000), HistoryRowSource::local, false,
            {copy, deleteEntry}},
        {"too short to retry", audioOf(HistoryStatus::done, seconds(0), 4'999), HistoryRowSource::local, false,
            {copy, play, extractAudio, deleteEntry}},
        {"cancelled", audioOf(HistoryStatus::cancelled, seconds(0), 100), HistoryRowSource::local, false,
            {play, extractAudio, recover, deleteEntry}},
        {"failed", audioOf(HistoryStatus::failed, seconds(0), 5'000), HistoryRowSource::local, false,
            {play, extractAudio, retry, deleteEntry}},
        {"with a service copy", flaggable, HistoryRowSource::local, false,
            {copy, flag, play, extractAudio, deleteEntry}},
        {"a service row with audio", serverRow("S", now).entry(), HistoryRowSource::server, true,
            {copy, flag, play, extractAudio, deleteEntry}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HistoryList::actions(c.entry, c.source, c.serverAudio, now, true), c.actions);
    }
    EXPECT_FALSE(HistoryList::actions(flaggable, HistoryRowSource::local, false, now, false).contains(flag));
}

TEST(HistoryList, ServiceAudioCountsUntilItExpires)
{
    ServerHistoryRow expired = serverRow("S1", now - seconds(60), true);
    expired.audioExpiresAt = now - seconds(1);
    ServerHistoryRow kept = serverRow("S2", now - seconds(60), true);
    const HistoryList list = build({}, {expired, kept});
    for (const HistoryRow& row : list.all) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.actions.contains(RowAction::play), row.id == "S2");
        EXPECT_EQ(row.serverAudio, row.id == "S2");
    }
}

TEST(HistoryList, TimesAndDaySectionsFollowTheCalendar)
{
    const TimePoint nineOhFive = fromUnixSeconds(1'699'952'700); // 2023-11-14 09:05 UTC
    EXPECT_EQ(HistoryList::time(nineOhFive, utc), "09:05");
    EXPECT_EQ(HistoryList::time(nineOhFive + seconds(5 * 3'600 + 600), utc), "14:15");

    struct Case {
        TimePoint date;
        bool arabic;
        std::string title;
    };
    const Case cases[] = {
        {nineOhFive, false, "Today"},
        {nineOhFive, true, "اليوم"},
        {nineOhFive - seconds(86'400), false, "Yesterday"},
        {nineOhFive - seconds(86'400), true, "أمس"},
        {nineOhFive - seconds(2 * 86'400), false, "Sunday 12 Nov"},
        {nineOhFive - seconds(2 * 86'400), true, "الأحد 12 نوفمبر"},
        {nineOhFive - seconds(365 * 86'400), false, "Monday 14 Nov 2022"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryList::sectionTitle(c.date, now, utc, c.arabic), c.title);

    // 22:13 UTC is already Wednesday in Dubai: 21:00 UTC falls on "today" there, 19:00 UTC on "yesterday".
    const HistoryCalendar dubai {"Asia/Dubai"};
    EXPECT_EQ(HistoryList::sectionTitle(now - seconds(4'400), now, dubai, false), "Today");
    EXPECT_EQ(HistoryList::sectionTitle(now - seconds(11'600), now, dubai, false), "Yesterday");
    EXPECT_EQ(HistoryList::time(now, dubai), "02:13");

    const HistoryList list = build({historyEntry("a", now), historyEntry("b", now - seconds(3'600)),
        historyEntry("c", now - seconds(86'400)), historyEntry("d", now - seconds(3 * 86'400))});
    std::vector<std::string> titles;
    for (const HistorySection& section : list.sections)
        titles.push_back(section.title);
    EXPECT_EQ(titles, (std::vector<std::string> {"Today", "Yesterday", "Saturday 11 Nov"}));
    EXPECT_EQ(ids(list.rows()), (std::vector<std::string> {"a", "b", "c", "d"}));
}

TEST(HistoryList, SearchFoldsMarksHamzaAndCase)
{
    HistoryEntry arabic = historyEntry("arabic", now);
    arabic.final = "آخر الأخبار";
    HistoryEntry french = historyEntry("french", now - seconds(1));
    french.raw = "un Café crème";
    HistoryEntry marks = historyEntry("marks", now - seconds(2));
    marks.cleaned = "كِتـــاب";
    const HistoryList list = build({arabic, french, marks});

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"اخبار", {"arabic"}},
        {"CAFE", {"french"}},
        {"كتاب", {"marks"}},
        {"  \n", {"arabic", "french", "marks"}},
    };
    for (const auto& [query, expected] : cases) {
        SCOPED_TRACE(query);
        const HistoryList found = list.filtered(query);
        EXPECT_EQ(ids(found.rows()), expected);
        EXPECT_EQ(found.state, HistoryListState::rows);
        EXPECT_EQ(found.query, query);
    }
    const HistoryList none = list.filtered("zebra");
    EXPECT_EQ(none.state, HistoryListState::noMatches);
    EXPECT_EQ(none.all.size(), 3U);
    EXPECT_EQ(build({}).filtered("x").state, HistoryListState::empty);
    EXPECT_EQ(HistoryList::fold("Ça VA"), "ca va");
}

TEST(HistoryList, ParagraphsAreTheNonBlankLinesWithTheirDirection)
{
    const auto paragraphs = HistoryList::paragraphs("first line\r\n\r\n12 مرحبا بك\r\n \t ");
    const std::vector<HistoryParagraph> expected {
        {"first line", TextDirection::leftToRight}, {"12 مرحبا بك", TextDirection::rightToLeft}};
    EXPECT_EQ(paragraphs, expected);
    EXPECT_TRUE(HistoryList::paragraphs("   ").empty());
    EXPECT_EQ(HistoryList::paragraphs("hello مرحبا").front().direction, TextDirection::leftToRight);
    EXPECT_EQ(HistoryList::paragraphs("\xCC\x81مرحبا").front().direction, TextDirection::leftToRight);
}

} // namespace
} // namespace zorvi

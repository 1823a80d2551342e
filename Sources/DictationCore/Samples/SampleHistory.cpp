/*
 * Builds history entries from literals, so that the same dictations come out on every call. The
 * list goes through a compact row type and one converter, which parses the time and counts the
 * words; the single insights entry is filled in directly because it has numbers but no text.
 * Nothing sorts the list, so the written order is the order returned.
 */
#include "Samples/SampleHistory.h"

#include "Samples/SampleClock.h"
#include "Text/BidiText.h"

#include <chrono>

namespace zorvi::Samples {

namespace {

// Rows are written by position, and raw and final have the same type: swapping the two texts would
// still compile and give a wrong entry.
struct SampleDictation {
    const char* id;
    const char* createdAt;
    const char* app;
    std::string raw;
    std::string final;
    std::int64_t durationMs;
    HistoryStatus status;
    const char* audioFile;
    std::optional<std::string> serverId;
};

// One final text fills both the cleaned and the final field, and the word count is taken from it
// too, so editing a sample text keeps its count right. The raw text is not counted: "f" has raw
// words but an empty final.
HistoryEntry entryOf(const SampleDictation& sample)
{
    HistoryEntry entry;
    entry.id = sample.id;
    entry.createdAt = sampleInstant(sample.createdAt);
    entry.appName = sample.app;
    entry.raw = sample.raw;
    entry.cleaned = sample.final;
    entry.final = sample.final;
    entry.words = BidiText::wordCount(sample.final);
    entry.durationMs = sample.durationMs;
    entry.status = sample.status;
    entry.audioFile = sample.audioFile;
    entry.serverId = sample.serverId;
    return entry;
}

} // namespace

std::vector<HistoryEntry> historyEntries(bool undoC)
{
    const std::string replyA = "تمام يا أحمد، هبعت العرض النهارده بالليل ونراجعه سوا بكرة الساعة 10.";
    const std::string replyB = "Sounds good, I'll send the deck tonight and we can review it at 10.";
    const std::string planD
        = "يا منى، خطة الربع الجاي لازم تركز على العملاء اللي بيرجعوا يشتروا تاني، لأنهم بيجيبوا أكتر من نص "
          "المبيعات عندنا. إحنا محتاجين نثبت الأسعار قبل رمضان ونبلغ كل العملاء بدري عشان محدش يتفاجئ. وكمان عايزين "
          "نجرب عرض التوصيل المجاني لأي طلب فوق خمسمية جنيه ونشوف هيأثر إزاي على متوسط الطلب.";
    const std::string listE = "عايزين نعمل تلات حاجات:\n1. نكلم العميل\n2. نبعت العرض\n3. نحدد ميعاد الميتنج";
    std::vector<HistoryEntry> entries {
        entryOf({"a", "2026-10-14T07:42:00Z", "net.whatsapp.WhatsApp", replyA, replyA, 6000, HistoryStatus::done,
            "a.m4a", "srv-a"}),
        entryOf({"b", "2026-10-14T07:15:00Z", "com.slack.Slack", replyB, replyB, 6000, HistoryStatus::done, "b.m4a",
            "srv-b"}),
        entryOf({"c", "2026-10-14T06:30:00Z", "com.google.Gmail",
            "اممم الـ CPC زاد الشهر ده لـ اتنين ونص، ف… يعني محتاجين نقلل الـ budget في الـ campaign بتاعة رمضان",
            "الـ CPC زاد الشهر ده لـ 2.5، ومحتاجين نقلل الـ budget في campaign رمضان.", 6000, HistoryStatus::done,
            "c.m4a", "srv-c"}),
        entryOf({"d", "2026-10-13T15:20:00Z", "com.notion.Notion", "اممم " + planD, planD, 6000, HistoryStatus::done,
            "d.m4a", "srv-d"}),
        entryOf({"e", "2026-10-13T13:05:00Z", "org.gnome.Notes", listE, listE, 6000, HistoryStatus::done, "e.m4a",
            std::nullopt}),
        entryOf({"f", "2026-10-11T08:50:00Z", "net.whatsapp.WhatsApp", "كنت عايز أقولك إن الاجتماع بتاع بكرة", "", 3000,
            HistoryStatus::cancelled, "f.pcm", std::nullopt}),
        entryOf({"g", "2026-10-11T08:12:00Z", "com.slack.Slack", "", "", 7000, HistoryStatus::failed, "g.pcm",
            std::nullopt}),
    };
    // Index 2 is "c" by position alone; a row inserted before it would move the undone mark to
    // another entry.
    entries[2].aiEditUndone = undoC;
    return entries;
}

// At 16:00 less 600 seconds the entry falls at 15:50 UTC. The 90 words over 60,000 ms of speech
// make 90 words a minute, while the whole recording lasts 70,000 ms.
HistoryEntry insightsEntry()
{
    HistoryEntry entry;
    entry.id = "w";
    entry.createdAt = sampleNow() - std::chrono::seconds(600);
    entry.appName = "com.slack.Slack";
    entry.words = 90;
    entry.durationMs = 70000;
    entry.speechMs = 60000;
    entry.status = HistoryStatus::done;
    return entry;
}

} // namespace zorvi::Samples

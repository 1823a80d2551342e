/*
 * Builds a fixed history of seven recordings and a fixed set of home page figures, so that
 * whatever is filled from them shows the same content on each run. The entries go through one
 * helper that fills in the fields which follow from others: the audio file name from id and
 * status, the cleaned text from the final one. Dates are written as ISO text and parsed on each
 * call.
 */
#include "Snapshot/HomeSamples.h"

#include "SettingsStore/SettingsStore.h"
#include "Support/IsoDate.h"

namespace zorvi::app::HomeSamples {

namespace {

// Text that does not parse gives a default TimePoint and no error, so a mistyped date shows up as
// a wrong time in the entry.
TimePoint sampleAt(const char* iso)
{
    return IsoDate::parse(iso).value_or(TimePoint {});
}

HistoryEntry sampleEntry(std::string id, const char* createdAt, std::string app, std::string raw, std::string text,
    std::int64_t words, std::int64_t durationMs, HistoryStatus status, std::optional<std::string> serverId)
{
    HistoryEntry entry;
    // Reads id before the next line moves it away, so the two must stay in this order. The done
    // entry "a" gets "a.m4a", the cancelled "f" gets "f.pcm".
    entry.audioFile = id + (status == HistoryStatus::done ? ".m4a" : ".pcm");
    entry.id = std::move(id);
    entry.createdAt = sampleAt(createdAt);
    entry.appName = std::move(app);
    entry.raw = std::move(raw);
    // Copied here and moved only into final, so that both fields hold the same text.
    entry.cleaned = text;
    entry.final = std::move(text);
    entry.words = words;
    entry.durationMs = durationMs;
    entry.status = status;
    entry.serverId = std::move(serverId);
    return entry;
}

} // namespace

std::vector<HistoryEntry> historyEntries(bool undoC)
{
    const std::string a = "يا كريم، هبعتلك العرض النهارده بالليل ونراجعه سوا بكرة الساعة 10 إن شاء الله";
    const std::string b = "Sounds good, I'll send the deck tonight and we can review it at 10.";
    const std::string cRaw = "اممم الـ CPC زاد الشهر ده لـ اتنين ونص، ف… يعني محتاجين نقلل الـ budget في الـ campaign "
                             "بتاعة رمضان";
    const std::string c = "الـ CPC زاد الشهر ده لـ 2.5، ومحتاجين نقلل الـ budget في campaign رمضان.";
    const std::string d
        = "يا منى، خطة الربع الجاي لازم تركز على العملا اللي رجعوا يشتروا تاني، لأنهم أكتر ناس بيجيبوا مبيعات ثابتة. "
          "محتاجين نراجع الأسعار قبل رمضان بأسبوعين على الأقل عشان ما نتفاجئش بأي زيادة من الموردين. وكمان عايزين "
          "نجرب عرض التوصيل المجاني على الطلبات الكبيرة ونشوف تأثيره على متوسط قيمة الطلب.";
    const std::string e = "عايزين نعمل تلات حاجات:\n1. نكلم العميل\n2. نبعت العرض\n3. نحدد ميعاد الميتنج";
    std::vector<HistoryEntry> entries {
        sampleEntry("a", "2026-10-14T07:42:00Z", "net.whatsapp.WhatsApp", a, a, 14, 6000, HistoryStatus::done, "srv-a"),
        sampleEntry(
            "b", "2026-10-14T07:15:00Z", "com.tinyspeck.slackmacgap", b, b, 14, 6000, HistoryStatus::done, "srv-b"),
        sampleEntry("c", "2026-10-14T06:30:00Z", "com.google.Gmail", cRaw, c, 14, 6000, HistoryStatus::done, "srv-c"),
        sampleEntry(
            "d", "2026-10-13T15:20:00Z", "com.notion.Notion", "اممم " + d, d, 50, 6000, HistoryStatus::done, "srv-d"),
        sampleEntry("e", "2026-10-13T13:05:00Z", "com.apple.Notes", e, e, 14, 6000, HistoryStatus::done, std::nullopt),
        sampleEntry("f", "2026-10-11T08:50:00Z", "net.whatsapp.WhatsApp", "كنت عايز أقولك إن الاجتماع بتاع بكرة", "", 0,
            3000, HistoryStatus::cancelled, std::nullopt),
        sampleEntry("g", "2026-10-11T08:12:00Z", "com.tinyspeck.slackmacgap", "", "", 0, 7000, HistoryStatus::failed,
            std::nullopt),
    };
    // Index 2 is the entry "c"; an entry added above it would take the flag instead.
    entries[2].aiEditUndone = undoC;
    return entries;
}

HomeStats stats()
{
    // The last figure of the week is the same 2140 as wordsToday, so change the two together.
    return HomeStats {.dictationsToday = 34,
        .wordsToday = 2140,
        .minutesSavedToday = 22,
        .week = {900, 1400, 600, 1250, 700, 1800, 2140}};
}

void loadProfile(SettingsStore&, Lang, bool)
{
    // The sample profile arrives with the shared sample data.
}

} // namespace zorvi::app::HomeSamples

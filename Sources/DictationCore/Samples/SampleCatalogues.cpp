/*
 * Supplies fixed sample data: home statistics, spelling presets and the applications and websites
 * that styles apply to. Each public function builds its data on the first call and returns a
 * reference to that same static object afterwards, so callers share it and can't change it. The
 * two helpers above them only shorten the tables.
 */
#include "Samples/SampleCatalogues.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

namespace zorvi::Samples {

namespace {

using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;

Json presetList(const Pairs& pairs)
{
    // Starts as an array so that no pairs give [] rather than null. Each pair then becomes an
    // object, its first word the preferred spelling and its second the variant.
    Json list = Json::array();
    for (const auto& [preferred, variant] : pairs)
        list.push_back({{"preferred", preferred}, {"variant", variant}});
    return list;
}

StyleTarget target(
    std::string id, std::string name, std::string nameAr, std::vector<std::string> keys, std::string category)
{
    // Filled by position, and the first three are all strings: swapping the name and the Arabic
    // name would still compile.
    return StyleTarget {std::move(id), std::move(name), std::move(nameAr), std::move(keys), std::move(category)};
}

} // namespace

const HomeStats& sampleStats()
{
    // The last entry of `week` equals `wordsToday`, 2140; change both together.
    static const HomeStats stats {
        .dictationsToday = 34,
        .wordsToday = 2140,
        .minutesSavedToday = 22,
        .week = {900, 1400, 600, 1250, 700, 1800, 2140},
    };
    return stats;
}

const SpellingPresetLists& samplePresets()
{
    static const SpellingPresetLists presets = [] {
        const Json egyptian = presetList(
            {{"عايز", "عاوز"}, {"دلوقتي", "دلوقت"}, {"كده", "كدا"}, {"عشان", "علشان"}, {"النهارده", "النهاردة"}});
        const Json gulf
            = presetList({{"أبغى", "ابغى"}, {"الحين", "اللحين"}, {"إيش", "ايش"}, {"عشان", "علشان"}, {"ترى", "ترا"}});
        try {
            // The Egyptian list is used twice, as the general presets and as its own dialect, so
            // an edit to it shows in both places.
            return SpellingPresetLists::fromJson(
                {{"presets", egyptian}, {"dialects", {{"egyptian", egyptian}, {"gulf", gulf}}}});
        } catch (const std::exception& error) {
            std::fprintf(stderr, "zorvi: the sample spelling presets do not read: %s\n", error.what());
            // The table is part of the program, so failing to read it can't be mended at run time;
            // it stops here with the reason printed instead of throwing into whichever caller came
            // first.
            std::abort();
        }
    }();
    return presets;
}

const std::vector<StyleTarget>& sampleTargets()
{
    // Applications by their desktop-file ids, websites by their hosts.
    static const std::vector<StyleTarget> targets {
        target("gmail", "Gmail", "Gmail", {"site:mail.google.com"}, "email"),
        target("outlook", "Outlook", "Outlook",
            {"site:outlook.live.com", "site:outlook.office.com", "app:com.microsoft.Outlook"}, "email"),
        target("apple-mail", "Apple Mail", "البريد", {"app:org.gnome.Evolution"}, "email"),
        target("linkedin", "LinkedIn", "LinkedIn", {"site:www.linkedin.com"}, "work"),
        target("slack", "Slack", "Slack", {"app:com.slack.Slack", "site:app.slack.com"}, "work"),
        target("teams", "Microsoft Teams", "Microsoft Teams",
            {"app:com.github.IsmaelMartinez.teams_for_linux", "site:teams.microsoft.com"}, "work"),
        target("whatsapp", "WhatsApp", "واتساب", {"app:net.whatsapp.WhatsApp", "site:web.whatsapp.com"}, "personal"),
        target("telegram", "Telegram", "تيليجرام", {"app:org.telegram.desktop", "site:web.telegram.org"}, "personal"),
        target("messages", "Messages", "الرسائل", {"app:org.gnome.Chatty"}, "personal"),
        target("notion", "Notion", "Notion", {"app:notion-app", "site:www.notion.so"}, "other"),
        target("google-docs", "Google Docs", "مستندات Google", {"site:docs.google.com"}, "other"),
        target("word", "Microsoft Word", "Microsoft Word", {"app:com.microsoft.Word"}, "other"),
    };
    // Keys start with "app:" or "site:", and one target may carry several of both kinds.
    return targets;
}

} // namespace zorvi::Samples

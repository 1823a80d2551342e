/*
 * Turns one input into a run of one of three readers, chosen by the first byte modulo 3, with the
 * remaining bytes as the body. The service's answer only has to be read without crashing, the
 * cached copy must also survive being written and read again, and the dictation text is cut into
 * history entries from which a request is built and measured against its limits.
 */
#include "History/HistoryEntry.h"
#include "Service/ProfileEndpoints.h"
#include "Support/JsonRead.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"
#include "VoiceProfile/CachedVoiceProfile.h"
#include "VoiceProfile/VoiceSample.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

using namespace zorvi;

// Local dictations made from the body's lines: final text, what was said, application.
std::vector<HistoryEntry> fuzzEntries(std::string_view body)
{
    std::vector<std::string_view> lines;
    // A last line without a newline still counts, since both cuts are clamped to what is left. The
    // cap of 600 lines gives at most 200 entries.
    while (!body.empty() && lines.size() < 600) {
        const std::size_t end = std::min(body.find('\n'), body.size());
        lines.push_back(body.substr(0, end));
        body.remove_prefix(std::min(end + 1, body.size()));
    }
    std::vector<HistoryEntry> entries;
    // Three lines make one entry; one or two left over at the end are dropped.
    for (std::size_t index = 0; index + 2 < lines.size(); index += 3) {
        HistoryEntry entry;
        entry.id = "e" + std::to_string(index);
        // Steps of 3700 seconds, a little over an hour, spread the entries over different hours
        // for peakHour.
        entry.createdAt = fromUnixSeconds(1'700'000'000.0 + static_cast<double>(index % 7) * 3'700);
        entry.final = std::string(lines[index]);
        entry.raw = std::string(lines[index + 1]);
        if (!lines[index + 2].empty())
            entry.appName = std::string(lines[index + 2]);
        // Every fifth entry is cancelled, starting with index 9, as 9 % 5 is 4.
        entry.status = index % 5 == 4 ? HistoryStatus::cancelled : HistoryStatus::done;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

// The voice profile: the service's answer, the cached copy read back from the
// preferences, and the request built from local dictations, whose limits must
// hold whatever the dictations say. The first byte picks the reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        ProfileEndpoints::voiceProfile(200, body);
        break;
    case 1:
        if (const auto cached = JsonRead::document<CachedVoiceProfile>(body);
            cached && CachedVoiceProfile::fromJson(cached->toJson()) != *cached)
            __builtin_trap();
        break;
    default: {
        for (const std::string& token : VoiceSample::tokens(body)) {
            if (Unicode::scalarCount(token) < 3)
                __builtin_trap();
        }
        const auto request = VoiceSample::request(fuzzEntries(body), "Asia/Riyadh", "en");
        // No request is an accepted outcome, but one that is built must hold at least one sample.
        if (!request)
            break;
        std::int64_t words = 0;
        for (const std::string& sample : request->samples)
            words += BidiText::wordCount(sample);
        if (request->samples.empty() || request->samples.size() > VoiceSample::maxEntries
            || words > VoiceSample::maxWords || request->topWords.size() > VoiceSample::maxTopWords
            || request->topCorrected.size() > VoiceSample::maxTopWords || request->peakHour < 0
            || request->peakHour > 23 || Unicode::graphemeCount(request->topApp) > VoiceSample::maxLabel)
            __builtin_trap();
        dumpJson(request->json());
    }
    }
    return 0;
}

/*
 * Routes one fuzzed body to one group of JSON readers per run and traps when an accepted record
 * does not survive being written and read again. Records whose reader returns a value go through
 * roundTrip, those whose reader may return nothing go through optionalRoundTrip, and the remaining
 * readers are only run. The two expected exception types end a run quietly; any other escapes and
 * stops the fuzzer.
 */
#include "Insights/InsightsResponse.h"
#include "Milestones/Milestone.h"
#include "Profile/AccountInfo.h"
#include "Profile/ImportFileAnswer.h"
#include "Profile/ItemCounts.h"
#include "Profile/ProfileAPIError.h"
#include "Profile/ProfileView.h"
#include "ProfileImport/ImportCounts.h"
#include "Service/ProfileEndpoints.h"
#include "Settings/SpellingPresetLists.h"
#include "Settings/UserSettings.h"
#include "Support/JsonRead.h"
#include "VoiceProfile/VoiceProfile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

using namespace zorvi;

// What a record writes must read back to a record that writes the same.
template <typename Record> void roundTrip(const Json& value)
{
    const Record record = Record::fromJson(value);
    const auto written = dumpJson(record.toJson());
    // Compares the second writing with the first, not with the input, since reading may drop or
    // normalise members.
    if (dumpJson(JsonRead::decode(written, Record::fromJson).toJson()) != written)
        __builtin_trap();
}

template <typename Record> void optionalRoundTrip(const Json& value)
{
    const auto record = Record::fromJson(value);
    // An empty second result also differs from the held record, so it traps too.
    if (record && Record::fromJson(record->toJson()) != record)
        __builtin_trap();
}

} // namespace

// The service's answers about the account's profile, and the local profile a
// user imports from a file. The first byte picks the reader, the rest is the
// body; readers may refuse a body only with JsonDecodeError or ProfileAPIError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no reader to pick, and size - 1 would wrap around. A single
    // byte is enough and gives an empty body.
    if (size == 0)
        return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        // For example, first byte 49 gives 49 % 10 = 9, which lands in default.
        switch (data[0] % 10) {
        case 0:
            roundTrip<ProfileView>(JsonRead::parse(body));
            break;
        case 1:
            if (const auto account = AccountInfo::decode(body);
                account && AccountInfo::decode(dumpJson(account->toJson())) != account)
                __builtin_trap();
            break;
        case 2:
            roundTrip<UserSettings>(JsonRead::parse(body));
            break;
        case 3:
            roundTrip<SpellingPresetLists>(JsonRead::parse(body));
            break;
        case 4:
            JsonRead::decode(body, ImportFileAnswer::fromJson);
            // Reached only if the line above did not throw.
            optionalRoundTrip<ImportCounts>(JsonRead::parse(body));
            optionalRoundTrip<ItemCounts>(JsonRead::parse(body));
            break;
        case 5:
            roundTrip<InsightsResponse>(JsonRead::parse(body));
            break;
        case 6:
            roundTrip<VoiceProfile>(JsonRead::parse(body));
            optionalRoundTrip<Milestone>(JsonRead::parse(body));
            break;
        case 7:
            ProfileEndpoints::learnedItems(body);
            break;
        case 8:
            ProfileEndpoints::styleTargets(body);
            ProfileEndpoints::rewritten(body);
            break;
        default:
            dumpJson(ProfileEndpoints::importLocalBody(body));
            break;
        }
    } catch (const JsonDecodeError&) {
    } catch (const ProfileAPIError&) { }
    return 0;
}

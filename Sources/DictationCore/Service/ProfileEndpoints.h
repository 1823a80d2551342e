#pragma once

#include "DataExport/ExportRequestAnswer.h"
#include "DataExport/ExportStatus.h"
#include "Milestones/Milestone.h"
#include "Output/AppContext.h"
#include "Output/CorrectionPair.h"
#include "Profile/ImportKind.h"
#include "Profile/ProfileCollection.h"
#include "Profile/RecentItem.h"
#include "Settings/StyleTarget.h"
#include "Support/Json.h"
#include "Transform/RewriteOutcome.h"
#include "Transform/RewriteRequest.h"
#include "Transform/TransformOutcome.h"
#include "Transform/TransformRequest.h"
#include "VoiceProfile/VoiceProfileResult.h"

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The paths, bodies and answer readings of the service's REST endpoints
// outside the history, so that the client only moves bytes. Readers of a 200
// answer throw JsonDecodeError when the body is not the expected record.
namespace ProfileEndpoints {

// "/v1/profile/" + collection, then "/" + the id. Throws ProfileAPIError
// `validation` ("invalid") for an empty id, which would address the whole list;
// other ids are percent-encoded so that "/" or "?" stay inside the segment.
std::string collectionPath(ProfileCollection collection);
std::string itemPath(ProfileCollection collection, std::string_view id);
std::string deletePath(ProfileCollection collection, std::string_view id, std::int64_t revision);
std::string undoPath(std::string_view recentId);

// {"revision": revision, "settings": settings}
Json settingsBody(const Json::object_t& settings, std::int64_t revision);
// The fields with "revision" set to `revision`, replacing one among them.
Json itemBody(Json::object_t fields, std::int64_t revision);
Json importFileBody(ImportKind kind, const std::vector<Json>& rows, bool dryRun);
// {"profile": the object `data` holds}; throws ProfileAPIError `validation`
// ("invalid", empty message) when `data` is not a JSON object, or is over the
// local profile's size or nesting bound.
Json importLocalBody(std::string_view data);
Json correctionsBody(const std::vector<CorrectionPair>& pairs, std::string_view appId);
// {"bundleId"}, plus "windowTitle" when not empty and "site" when present.
Json contextBody(const AppContext& context);
// With an instruction (even an empty one) the body carries it and no style choice.
Json rewriteBody(const RewriteRequest& request);
// {"id", "text", "transform", "protected", "context"}
Json transformBody(const TransformRequest& request);
// A `validation` error "too_long" is `tooLong`, `updateRequired` is itself,
// every other error (of any type) is `failed`.
TransformOutcome transformOutcome(const std::exception_ptr& error);
Json claimBody(const Milestone& milestone);

std::vector<RecentItem> learnedItems(std::string_view body);
std::vector<StyleTarget> styleTargets(std::string_view body);
Rewritten rewritten(std::string_view body);
// {"text": string}
std::string transformedText(std::string_view body);
// Returns for {"deleted": <Boolean>}, whatever the Boolean; any other body
// throws JsonDecodeError.
void confirmDeleted(std::string_view body);

// Nothing outside 2xx or when the body does not decode.
std::optional<ExportStatus> exportStatus(int status, std::string_view body);
ExportRequestAnswer exportRequest(int status, std::string_view body);
VoiceProfileResult voiceProfile(int status, std::string_view body);
// The "claimed" Boolean of a 200 answer; nothing otherwise.
std::optional<bool> milestoneClaim(int status, std::string_view body);

} // namespace ProfileEndpoints

} // namespace zorvi

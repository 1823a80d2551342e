#pragma once

#include "History/HistoryApiResult.h"
#include "History/ServerHistoryPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorvi {

// The paths and answer readings of the service's history endpoints. A path is
// only composed around an id that passes `HistoryQuery.isSafeId`: an empty id
// would address the whole history and one with "/" another resource, so such
// calls are refused (`rejected`) before anything is sent.
namespace HistoryEndpoints {

// Nothing when the id is not safe.
std::optional<std::string> entryPath(std::string_view serverId);
std::optional<std::string> audioPath(std::string_view serverId);
std::optional<std::string> reportPath(std::string_view serverId);
// Nothing when the device id is not valid.
std::optional<std::string> listPath(std::string_view deviceId, std::int64_t limit);

inline constexpr std::string_view allPath = "/v1/history";

// The class of an answer, from its status and the code of its error body.
HistoryApiResult result(int status, std::string_view body);
// `ok` comes with the page; a page that does not decode makes it `failed`.
std::pair<HistoryApiResult, std::optional<ServerHistoryPage>> listAnswer(int status, std::string_view body);

} // namespace HistoryEndpoints

} // namespace zorvi

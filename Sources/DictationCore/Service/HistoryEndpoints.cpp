/*
 * Builds the request paths of the history endpoints and reads their answers. An id is checked
 * before it is joined into a path, and a failed check returns nothing, which leaves the caller no
 * path to call. An answer is classified from its status and error code first, and its body is
 * decoded as a page only when that class is `ok`.
 */
#include "Service/HistoryEndpoints.h"

#include "History/DeviceId.h"
#include "History/HistoryQuery.h"
#include "Support/JsonRead.h"
#include "Wire/ErrorBody.h"

#include <nlohmann/json.hpp>

namespace zorvi::HistoryEndpoints {

namespace {

std::optional<std::string> underEntry(std::string_view serverId, std::string_view suffix)
{
    // The id is joined in as it stands, without percent-encoding, so this check alone decides
    // which characters can reach the path.
    if (!HistoryQuery::isSafeId(serverId))
        return std::nullopt;
    return std::string(allPath) + "/" + std::string(serverId) + std::string(suffix);
}

} // namespace

std::optional<std::string> entryPath(std::string_view serverId)
{
    return underEntry(serverId, "");
}

std::optional<std::string> audioPath(std::string_view serverId)
{
    return underEntry(serverId, "/audio");
}

std::optional<std::string> reportPath(std::string_view serverId)
{
    return underEntry(serverId, "/report");
}

std::optional<std::string> listPath(std::string_view deviceId, std::int64_t limit)
{
    if (!DeviceId::isValid(deviceId))
        return std::nullopt;
    return std::string(allPath) + "?device=" + std::string(deviceId) + "&limit=" + std::to_string(limit);
}

HistoryApiResult result(int status, std::string_view body)
{
    return historyApiResult(status, ErrorBody::errorCode(body));
}

std::pair<HistoryApiResult, std::optional<ServerHistoryPage>> listAnswer(int status, std::string_view body)
{
    HistoryApiResult classified = result(status, body);
    if (classified != HistoryApiResult::ok)
        return {classified, std::nullopt};
    // The decode error ends here, so callers handle one result value and need no handler for an
    // unreadable page.
    try {
        return {HistoryApiResult::ok, JsonRead::decode(body, ServerHistoryPage::fromJson)};
    } catch (const JsonDecodeError&) {
        return {HistoryApiResult::failed, std::nullopt};
    }
}

} // namespace zorvi::HistoryEndpoints

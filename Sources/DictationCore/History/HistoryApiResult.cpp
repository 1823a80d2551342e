/*
 * Sorts an HTTP status, with its error code when the status is 409, into the outcome a caller acts
 * on.
 */
#include "History/HistoryApiResult.h"

namespace zorvi {

HistoryApiResult historyApiResult(int status, std::optional<std::string_view> code)
{
    if (status >= 200 && status <= 299)
        return HistoryApiResult::ok;
    // Tested before the switch, which would class this 409 as rejected.
    if (status == 409 && code == "cloud_storage_off")
        return HistoryApiResult::cloudStorageOff;
    switch (status) {
    case 400:
    case 404:
    case 409:
    case 413:
    case 415:
    case 422:
        return HistoryApiResult::rejected;
    default:
        return HistoryApiResult::failed;
    }
}

} // namespace zorvi

/*
 * Decodes a page of history rows from the service's JSON. `fromJson` hands "rows" to `readRows`,
 * which returns the readable rows in order and notes the others in the page's `skipped`; a fault
 * in the page itself still throws.
 */
#include "History/ServerHistoryPage.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

std::vector<ServerHistoryRow> readRows(const Json& rows, std::vector<ServerHistoryPage::SkippedRow>& skipped)
{
    if (!rows.is_array())
        throw JsonDecodeError({}, "expected an array");
    std::vector<ServerHistoryRow> read;
    read.reserve(rows.size());
    for (const Json& row : rows) {
        try {
            read.push_back(ServerHistoryRow::fromJson(row));
        } catch (const JsonDecodeError& error) {
            // A row may be a number or null, so its id is looked up only in an object.
            const Json* id = row.is_object() ? JsonRead::present(row, "id") : nullptr;
            skipped.push_back(ServerHistoryPage::SkippedRow {
                .id = id && id->is_string() ? id->get<std::string>() : std::string(),
                .problem = error.what(),
            });
        }
    }
    return read;
}

} // namespace

ServerHistoryPage ServerHistoryPage::fromJson(const Json& value)
{
    using namespace JsonRead;
    ServerHistoryPage page;
    page.rows = required(value, "rows", [&page](const Json& rows) { return readRows(rows, page.skipped); });
    page.next = optional(value, "next", asString);
    return page;
}

} // namespace zorvi

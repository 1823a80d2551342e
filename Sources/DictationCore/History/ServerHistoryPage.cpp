#include "History/ServerHistoryPage.h"

#include "Support/IsoDate.h"
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// A row whose "createdAt" is a well-formed date outside the clock's range (about 1677 to 2262).
bool createdBeyondTheClock(const Json& row)
{
    if (!row.is_object())
        return false;
    const Json* createdAt = JsonRead::present(row, "createdAt");
    if (!createdAt || !createdAt->is_string())
        return false;
    const auto& text = createdAt->get_ref<const std::string&>();
    return !IsoDate::parse(text) && IsoDate::parse(text, IsoDate::OutOfRange::clamp);
}

std::vector<ServerHistoryRow> readRows(const Json& rows, std::vector<std::string>& skipped)
{
    if (!rows.is_array())
        throw JsonDecodeError({}, "expected an array");
    std::vector<ServerHistoryRow> read;
    read.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        try {
            read.push_back(ServerHistoryRow::fromJson(rows[index]));
        } catch (const JsonDecodeError& error) {
            if (error.path() == "createdAt" && createdBeyondTheClock(rows[index])) {
                const Json* id = JsonRead::present(rows[index], "id");
                skipped.push_back(id && id->is_string() ? id->get<std::string>() : std::string());
                continue;
            }
            throw error.within("[" + std::to_string(index) + "]");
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

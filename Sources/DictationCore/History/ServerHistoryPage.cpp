#include "History/ServerHistoryPage.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

ServerHistoryPage ServerHistoryPage::fromJson(const Json& value)
{
    using namespace JsonRead;
    return ServerHistoryPage {
        required(value, "rows", arrayOf(ServerHistoryRow::fromJson)),
        optional(value, "next", asString),
    };
}

} // namespace zorvi

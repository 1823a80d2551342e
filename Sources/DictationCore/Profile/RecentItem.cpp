/*
 * Reads and writes one recent item as JSON. Both directions use the same keys, so a new field has
 * to be added to each of them.
 */
#include "Profile/RecentItem.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

RecentItem RecentItem::fromJson(const Json& value)
{
    using namespace JsonRead;
    RecentItem item;
    item.id = required(value, "id", asString);
    item.kind = required(value, "kind", asString);
    item.from = required(value, "from", asString);
    item.to = required(value, "to", asString);
    item.itemIds = required(value, "itemIds", asStrings);
    item.learnedAt = required(value, "learnedAt", asString);
    // The one field that may be absent; a missing key in the others fails the read.
    item.displaced = optional(value, "displaced", SpellingPair::fromJson);
    return item;
}

OrderedJson RecentItem::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = id;
    json["kind"] = kind;
    json["from"] = from;
    json["to"] = to;
    json["itemIds"] = itemIds;
    json["learnedAt"] = learnedAt;
    // Left out rather than written as null when there is no pair.
    if (displaced)
        json["displaced"] = displaced->toJson();
    return json;
}

} // namespace zorvi

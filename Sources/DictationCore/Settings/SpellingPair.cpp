#include "Settings/SpellingPair.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

SpellingPair SpellingPair::fromJson(const Json& value)
{
    using namespace JsonRead;
    SpellingPair pair;
    pair.from = required(value, "from", asString);
    pair.to = required(value, "to", asString);
    return pair;
}

OrderedJson SpellingPair::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["from"] = from;
    json["to"] = to;
    return json;
}

} // namespace zorvi

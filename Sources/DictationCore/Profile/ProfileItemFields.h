#pragma once

#include "Support/JsonRead.h"
#include "Support/JsonText.h"

#include <cstddef>
#include <cstdint>

namespace zorvi {

// Dictionary entries, replacements and snippets all end with the same fields:
// when they were made and changed, the star, the imported mark and the use count.
// They are read and written here, in that order, for all three.
namespace ProfileItemFields {

template <typename Item> void read(const Json& value, Item& item)
{
    using namespace JsonRead;
    item.createdAt = required(value, "createdAt", asString);
    item.updatedAt = required(value, "updatedAt", asString);
    item.starred = lenient(value, "starred", false, asBool);
    item.imported = lenient(value, "imported", false, asBool);
    item.hits = lenient(value, "hits", std::int64_t {0}, asInteger);
}

// An empty object with room for a record's own members and these: a large
// profile writes tens of thousands of records, and regrowing each costs.
inline OrderedJson object(std::size_t ownMembers)
{
    OrderedJson json = OrderedJson::object();
    json.get_ref<OrderedJson::object_t&>().reserve(ownMembers + 5);
    return json;
}

template <typename Item> void write(OrderedJson& json, const Item& item)
{
    json["createdAt"] = item.createdAt;
    json["updatedAt"] = item.updatedAt;
    json["starred"] = item.starred;
    json["imported"] = item.imported;
    json["hits"] = item.hits;
}

// The same fields as text, after the record's own members, closing the record.
template <typename Item> void appendText(std::string& out, const Item& item)
{
    JsonText::appendKey(out, "createdAt");
    JsonText::appendString(out, item.createdAt);
    JsonText::appendKey(out, "updatedAt");
    JsonText::appendString(out, item.updatedAt);
    JsonText::appendKey(out, "starred");
    JsonText::appendBool(out, item.starred);
    JsonText::appendKey(out, "imported");
    JsonText::appendBool(out, item.imported);
    JsonText::appendKey(out, "hits");
    JsonText::appendInteger(out, item.hits);
    out += '}';
}

} // namespace ProfileItemFields

} // namespace zorvi

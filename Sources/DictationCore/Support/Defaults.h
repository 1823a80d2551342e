#pragma once

#include "Support/DefaultsValue.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The preferences store: one domain of keyed values. Every value keeps the
// type it was stored with, and the typed readers answer only a value of
// exactly that type: `boolean` gives nothing for the integer 1, `integer`
// nothing for 1.5 or "1". Callers pick their own fallback with `value_or`.
//
// Implementations are safe to use from several threads at once.
class Defaults {
public:
    virtual ~Defaults() = default;

    virtual std::optional<DefaultsValue> object(std::string_view key) const = 0;
    virtual void set(std::string_view key, DefaultsValue value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Every key of the domain, sorted.
    virtual std::vector<std::string> keys() const = 0;
    // A copy of the whole domain.
    virtual DefaultsDictionary all() const = 0;
    // Empties the whole domain.
    virtual void removeAll() = 0;

    bool contains(std::string_view key) const { return object(key).has_value(); }
    // Stores the value, or removes the key when there is none.
    void setOrRemove(std::string_view key, std::optional<DefaultsValue> value);

    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> real(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<Bytes> data(std::string_view key) const;
    std::optional<TimePoint> date(std::string_view key) const;
    std::optional<DefaultsArray> array(std::string_view key) const;
    std::optional<DefaultsDictionary> dictionary(std::string_view key) const;

    // An array whose elements are all strings; nothing when any element is not.
    std::optional<std::vector<std::string>> stringArray(std::string_view key) const;
    // The string elements of an array in order, other elements dropped; empty
    // when the key is absent or holds no array.
    std::vector<std::string> stringElements(std::string_view key) const;
    // A dictionary whose values are all strings; nothing when any value is not.
    std::optional<std::map<std::string, std::string>> stringDictionary(std::string_view key) const;

    // Every key that begins with `prefix`, sorted.
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;

protected:
    Defaults() = default;
    Defaults(const Defaults&) = default;
    Defaults& operator=(const Defaults&) = default;
};

} // namespace zorvi

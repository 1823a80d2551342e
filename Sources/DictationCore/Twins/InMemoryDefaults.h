#pragma once

#include "Support/Defaults.h"

#include <mutex>

namespace zorvi {

// The preferences store kept in memory only: the twin of the file-backed
// store for tests and for code that runs without the user's preferences.
class InMemoryDefaults final : public Defaults {
public:
    InMemoryDefaults() = default;
    explicit InMemoryDefaults(DefaultsDictionary values);

    std::optional<DefaultsValue> object(std::string_view key) const override;
    void set(std::string_view key, DefaultsValue value) override;
    void remove(std::string_view key) override;
    std::vector<std::string> keys() const override;
    DefaultsDictionary all() const override;
    void removeAll() override;

private:
    mutable std::mutex m_mutex;
    DefaultsDictionary m_values;
};

} // namespace zorvi

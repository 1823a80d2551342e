#pragma once

#include "SettingsStore/MainPage.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace zorvi {

class Defaults;

// The page banners the user closed, kept across launches. It only grows.
class BannerMemory {
public:
    static constexpr std::string_view key = "banners.closed";

    // A missing value, or one that is not an array of strings, means nothing was closed.
    explicit BannerMemory(std::shared_ptr<Defaults> defaults);

    const std::set<std::string>& closed() const { return m_closed; }
    bool isClosed(MainPage page) const;
    bool isClosed(std::string_view bannerKey) const;
    void close(MainPage page);
    // Writes the sorted keys, unless the key was closed already.
    void close(std::string_view bannerKey);

    bool operator==(const BannerMemory& other) const { return m_closed == other.m_closed; }

private:
    std::shared_ptr<Defaults> m_defaults;
    std::set<std::string> m_closed;
};

} // namespace zorvi

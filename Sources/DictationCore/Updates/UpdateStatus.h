#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The software-update status: a downloaded update waits to be installed
// (`ready`, with the update's display version), or nothing waits (`upToDate`,
// the initial status).
class UpdateStatus {
public:
    UpdateStatus() = default;

    static UpdateStatus upToDate() { return {}; }
    static UpdateStatus ready(std::string version) { return UpdateStatus(std::move(version)); }

    bool isReady() const { return m_readyVersion.has_value(); }
    // The waiting update's display version; nothing when up to date.
    const std::optional<std::string>& readyVersion() const { return m_readyVersion; }
    // As the update log writes it: "ready <version>" or "up-to-date".
    std::string logText() const;

    bool operator==(const UpdateStatus&) const = default;

private:
    explicit UpdateStatus(std::string version)
        : m_readyVersion(std::move(version))
    { }

    std::optional<std::string> m_readyVersion;
};

} // namespace zorvi

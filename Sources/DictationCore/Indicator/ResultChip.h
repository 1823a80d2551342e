#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// One chip offered after a delivered result: a transform, or the text as spoken.
class ResultChip {
public:
    static ResultChip transform(std::string transformId) { return ResultChip {std::move(transformId)}; }
    static ResultChip asSpoken() { return ResultChip {}; }

    bool isAsSpoken() const { return !m_transform; }
    // The transform identifier; nothing for the as-spoken chip.
    const std::optional<std::string>& transformId() const { return m_transform; }

    bool operator==(const ResultChip&) const = default;

private:
    ResultChip() = default;
    explicit ResultChip(std::string transformId)
        : m_transform(std::move(transformId))
    { }

    std::optional<std::string> m_transform;
};

} // namespace zorvi

template <> struct std::hash<zorvi::ResultChip> {
    std::size_t operator()(const zorvi::ResultChip& chip) const noexcept
    {
        return std::hash<std::optional<std::string>> {}(chip.transformId());
    }
};

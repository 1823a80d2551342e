#pragma once

#include "Styles/StyleId.h"

#include <functional>
#include <optional>
#include <string>

namespace zorvi {

// One chip offered after a delivered result: a transform, or the text as
// spoken. A style the service applied is never offered, but it can be the
// chip in effect, so that the text as spoken stays a change.
class ResultChip {
public:
    static ResultChip transform(std::string transformId) { return ResultChip {std::move(transformId), std::nullopt}; }
    static ResultChip style(StyleId style) { return ResultChip {std::nullopt, style}; }
    static ResultChip asSpoken() { return ResultChip {}; }

    bool isAsSpoken() const { return !m_transform && !m_style; }
    // The transform identifier; nothing for the as-spoken and style chips.
    const std::optional<std::string>& transformId() const { return m_transform; }
    const std::optional<StyleId>& style() const { return m_style; }

    bool operator==(const ResultChip&) const = default;

private:
    ResultChip() = default;
    ResultChip(std::optional<std::string> transformId, std::optional<StyleId> style)
        : m_transform(std::move(transformId))
        , m_style(style)
    { }

    std::optional<std::string> m_transform;
    std::optional<StyleId> m_style;
};

} // namespace zorvi

template <> struct std::hash<zorvi::ResultChip> {
    std::size_t operator()(const zorvi::ResultChip& chip) const noexcept
    {
        return std::hash<std::optional<std::string>> {}(chip.transformId())
            ^ (std::hash<std::optional<zorvi::StyleId>> {}(chip.style()) << 1);
    }
};

#pragma once

#include "Ports/Quality.h"
#include "Support/Clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// One finished dictation as the local metrics log records it.
struct AppMetric {
    // How a dictation ended.
    struct Outcome {
        static constexpr std::string_view inserted = "inserted";
        static constexpr std::string_view copied = "copied";
        static constexpr std::string_view error = "error";
        static constexpr std::string_view history = "history";
        static constexpr std::string_view noSpeech = "no_speech";
        static constexpr std::string_view updateRequired = "update_required";
        static constexpr std::string_view cancelled = "cancelled";
    };
    // The error code of a dictation aimed at a password field.
    static constexpr std::string_view secureFieldCode = "secure_field";
    static constexpr std::string_view menuOpenCode = "menu_open";

    // The dictation's id, as sent in "start".
    std::string id {};
    // Absent when the target's application id is empty (stored as "appBundleId").
    std::optional<std::string> appId {};
    std::optional<std::int64_t> audioMs {};
    // From the release of the shortcut to the delivery; only for typed or copied text.
    std::optional<std::int64_t> totalMs {};
    std::optional<Quality> quality {};
    std::string outcome {};
    std::optional<std::string> errorCode {};
    std::optional<std::int64_t> words {};

    // One JSON object without a line feed; every key always present, in sorted order.
    std::string jsonLine(TimePoint ts) const;

    // 16 kHz mono 16-bit audio: 32 bytes a millisecond, whole milliseconds only.
    static std::int64_t audioMilliseconds(std::size_t byteCount);
    // Whole milliseconds between two instants, halves away from zero.
    static std::int64_t roundedMilliseconds(TimePoint from, TimePoint to);

    bool operator==(const AppMetric&) const = default;
};

} // namespace zorvi

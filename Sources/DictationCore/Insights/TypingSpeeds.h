#pragma once

#include "Support/Bytes.h"
#include "Support/Json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvi {

// A baseline of people's typing speeds: a normal distribution in words per minute.
struct TypingSpeeds {
    // Where the figures come from.
    std::string source {};
    double meanWpm {0};
    double sdWpm {0};

    // All three keys required; the values are taken as they are. Throws JsonDecodeError.
    static TypingSpeeds fromJson(const Json& value);
    Json toJson() const;

    // The application's own baseline: nothing unless the JSON form holds a
    // source that is not blank (spaces and tabs) and a finite, positive mean and spread.
    static std::optional<TypingSpeeds> parse(std::string_view bytes);
    // `parse` of the file; nothing when there is no file or it cannot be read.
    static std::optional<TypingSpeeds> load(const std::optional<std::filesystem::path>& location);

    // A spread that is not a finite positive number (and a mean that is not
    // finite) ranks nobody: the service may send such a baseline.
    bool isUsable() const;
    // The share of typists, in percent, faster than `wpm`: 0.1 to 99. Nothing
    // for a baseline that is not usable.
    std::optional<double> topPercent(std::int64_t wpm) const;
    // The standard normal cumulative distribution (Abramowitz and Stegun 7.1.26).
    static double normalCDF(double x);

    bool operator==(const TypingSpeeds&) const = default;
};

} // namespace zorvi

#pragma once

#include <optional>
#include <string_view>

namespace zorvi {

// The service's answer to a request for a new data export.
enum class ExportRequestAnswer {
    building,
    // An export is already being built.
    inProgress,
    // Too many exports asked for.
    limit,
    failed,
};

// `code` is the error code of the answer's error body, when it has one.
ExportRequestAnswer exportRequestAnswer(int status, std::optional<std::string_view> code);

} // namespace zorvi

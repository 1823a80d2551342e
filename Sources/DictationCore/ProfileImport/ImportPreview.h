#pragma once

#include "Profile/ImportKind.h"
#include "Support/Bytes.h"
#include "Support/Json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// What the account already holds, to tell new rows from known ones.
struct ImportCurrent {
    std::vector<std::string> words;
    // The wrong side of every correction.
    std::vector<std::string> corrections;
    std::vector<std::string> snippets;

    bool operator==(const ImportCurrent&) const = default;
};

enum class ImportFileError { tooLarge, tooManyRows, unreadable, empty };

// A file of words and corrections (one a line, "wrong,right" for a correction)
// or of snippets (a JSON array of {"cue", "text"}), read and classified before
// it is uploaded.
struct ImportPreview {
    static constexpr std::size_t maxBytes = 3 * 1024 * 1024;
    static constexpr std::size_t maxRows = 1000;

    struct Row {
        enum class Status { fresh, existing, invalid };
        // In the request format of the import: {"term"}, {"from", "to"} or {"cue", "text"}.
        Json fields;
        Status status {Status::fresh};

        bool operator==(const Row&) const = default;
    };

    ImportKind kind {ImportKind::dictionary};
    std::vector<Row> rows;
    std::int64_t newCount {0};
    std::int64_t existingCount {0};
    std::int64_t invalidCount {0};

    static std::variant<ImportPreview, ImportFileError> make(
        ImportKind kind, const Bytes& data, const ImportCurrent& current);
    // The readable rows, as the import request sends them.
    std::vector<Json> serverRows() const;

    // A file's contents, read with a hard bound: a file whose size is known to
    // be over the limit is not read at all (its contents stand in as one byte
    // too many), and no read takes more than one byte over the limit, so a
    // file that grew after its size was taken is still refused. `readAtMost`
    // answers nothing when the file cannot be read.
    static std::optional<Bytes> readBounded(
        std::optional<std::uint64_t> size, const std::function<std::optional<Bytes>(std::size_t maxBytes)>& readAtMost);

    bool operator==(const ImportPreview&) const = default;
};

} // namespace zorvi

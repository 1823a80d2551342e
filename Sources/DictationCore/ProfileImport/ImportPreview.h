#pragma once

#include "Profile/ImportKind.h"
#include "ProfileImport/ImportCurrent.h"
#include "ProfileImport/ImportFileError.h"
#include "ProfileImport/ImportLimits.h"
#include "ProfileImport/ImportRow.h"
#include "ProfileImport/ImportTarget.h"
#include "Support/Bytes.h"
#include "Support/Json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvi {

// A file of words and corrections (CSV: one word a row, or the misheard word
// and its correction) or of snippets (a JSON array of names and texts), read
// and classified against the account before anything is uploaded. Pure: the
// service decides finally what is added.
struct ImportPreview {
    // Read before the preview is made, by whoever reads the file.
    static constexpr std::size_t maxBytes = ImportLimits::maxBytes;

    // A row between reading and classifying.
    struct Parsed {
        std::string first;
        std::optional<std::string> second;
        // None when the row is invalid.
        std::optional<ImportTarget> target;
        // The normal form by which a known entry is recognised; empty when invalid.
        std::string key;

        bool operator==(const Parsed&) const = default;
    };

    ImportKind kind {ImportKind::dictionary};
    std::vector<ImportRow> rows;
    std::int64_t newCount {0};
    std::int64_t existingCount {0};
    std::int64_t wontFitCount {0};
    std::int64_t invalidCount {0};
    // The lists in which at least one row did not fit.
    std::set<ImportTarget> fullTargets;

    // The one way to make a preview: too large, then not UTF-8 (or for
    // snippets not a JSON array), then no rows, then too many rows.
    static std::variant<ImportPreview, ImportFileError> make(
        ImportKind kind, const Bytes& data, const ImportCurrent& current);
    // Every row that is not invalid, as the import request's "rows" sends it:
    // ["word"] or ["misheard", "correction"], or {"name", "text"}.
    std::vector<Json> serverRows() const;

    // The cells of each row. Only comma, double quote, CR and LF are special;
    // blank lines are skipped, a lone comma or a pair of quotes is a row.
    // Reading stops once `maxRows` rows are read.
    static std::vector<std::vector<std::string>> parseCSV(
        std::string_view text, std::size_t maxRows = std::numeric_limits<std::size_t>::max());
    static Parsed dictionaryRow(const std::vector<std::string>& cells);
    // Nothing when the text is not JSON or not an array.
    static std::optional<std::vector<Parsed>> snippetRows(std::string_view text);
    // The rows of a parsed JSON array.
    static std::vector<Parsed> snippetRows(const Json& list);
    // The trimmed text when it is not empty and at most `max` UTF-16 units long.
    static std::optional<std::string> cell(std::string_view text, std::size_t max);
    // Words and the misheard side of corrections: composed, without Arabic
    // marks or direction controls, lower case, punctuation and symbols as
    // single spaces.
    static std::string lightNormalize(std::string_view text);
    // Snippet cues: also with the Arabic letter variants and digits folded,
    // and an Arabic article written onto a Latin word set apart.
    static std::string basicNormalize(std::string_view text);
    static ImportPreview plan(ImportKind kind, const std::vector<Parsed>& parsed, const ImportCurrent& current);

    // A file's contents, read with a hard bound: a file whose size is known to
    // be over the limit is not read at all (its contents stand in as one byte
    // too many), and no read takes more than one byte over the limit, so a
    // file that grew after its size was taken is still refused. `readAtMost`
    // answers nothing when the file cannot be read.
    static std::optional<Bytes> readBounded(
        std::optional<std::uint64_t> size, const std::function<std::optional<Bytes>(std::size_t maxBytes)>& readAtMost);

    // The counts and full lists follow from the rows.
    bool operator==(const ImportPreview& other) const { return kind == other.kind && rows == other.rows; }
};

} // namespace zorvi

/*
 * Turns the bytes of an import file into a preview that gives each row a status, and the preview
 * into rows to send. make checks size, encoding and row count, parses by kind, then hands the rows
 * to plan, which compares them with what the account holds. readBounded fits in front of make: it
 * limits what is read while still letting make notice a file that is too large.
 */
#include "ProfileImport/ImportPreview.h"

#include "Text/Unicode.h"

#include <map>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

std::size_t roomOf(ImportTarget target)
{
    switch (target) {
    case ImportTarget::dictionary:
        return ImportLimits::dictionary;
    case ImportTarget::replacements:
        return ImportLimits::replacements;
    case ImportTarget::snippets:
        return ImportLimits::snippets;
    }
    // Reached only by a value outside the enum, which then has no room.
    return 0;
}

// What one of the account's lists holds: the keys it knows and the room it uses.
struct ImportList {
    std::set<std::string> keys;
    std::size_t used {0};
};

ImportList importListOf(const std::vector<std::string>& items, std::string (*normalize)(std::string_view))
{
    ImportList list;
    for (const std::string& item : items)
        list.keys.insert(normalize(item));
    // Counts items, not distinct keys: two entries that normalize alike share one key but still
    // use two places.
    list.used = items.size();
    return list;
}

} // namespace

std::variant<ImportPreview, ImportFileError> ImportPreview::make(
    ImportKind kind, const Bytes& data, const ImportCurrent& current)
{
    // Checked before the mark is stripped, so its three bytes count towards the limit.
    if (data.size() > ImportLimits::maxBytes)
        return ImportFileError::tooLarge;
    std::string_view text = textOf(data);
    if (text.starts_with(utf8Mark))
        text.remove_prefix(utf8Mark.size());
    if (!Unicode::isValidUtf8(text))
        return ImportFileError::unreadable;

    std::vector<Parsed> parsed;
    if (kind == ImportKind::snippets) {
        const auto list = parseJson(text);
        if (!list || !list->is_array())
            return ImportFileError::unreadable;
        if (list->empty())
            return ImportFileError::empty;
        if (list->size() > ImportLimits::maxRows)
            return ImportFileError::tooManyRows;
        parsed = snippetRows(*list);
    } else {
        // One row over the limit is enough to refuse the file.
        const auto rows = parseCSV(text, ImportLimits::maxRows + 1);
        if (rows.empty())
            return ImportFileError::empty;
        if (rows.size() > ImportLimits::maxRows)
            return ImportFileError::tooManyRows;
        for (const auto& cells : rows)
            parsed.push_back(dictionaryRow(cells));
    }
    return plan(kind, parsed, current);
}

// Rows are judged in file order, and each fresh one changes the lists for those after it. With 499
// words held, new rows a, b, a come out as fresh, wontFit and existing.
ImportPreview ImportPreview::plan(ImportKind kind, const std::vector<Parsed>& parsed, const ImportCurrent& current)
{
    // Row keys are looked up as they stand, so they must be normalized the same way as the list
    // they target.
    std::map<ImportTarget, ImportList> lists {
        {ImportTarget::dictionary, importListOf(current.words, &lightNormalize)},
        {ImportTarget::replacements, importListOf(current.corrections, &lightNormalize)},
        {ImportTarget::snippets, importListOf(current.snippets, &basicNormalize)},
    };
    ImportPreview preview;
    preview.kind = kind;
    std::int64_t number = 0;
    for (const Parsed& row : parsed) {
        ImportRowStatus status = ImportRowStatus::invalid;
        if (row.target) {
            ImportList& list = lists[*row.target];
            // Tested before room, so a known row counts as existing even when its list is full.
            if (list.keys.contains(row.key)) {
                status = ImportRowStatus::existing;
            } else if (list.used < roomOf(*row.target)) {
                status = ImportRowStatus::fresh;
                // Makes a later repeat in the same file existing. A row that does not fit is not
                // recorded, so its repeats are wontFit again.
                list.keys.insert(row.key);
                ++list.used;
            } else {
                status = ImportRowStatus::wontFit;
                preview.fullTargets.insert(*row.target);
            }
        }
        // Numbers start at 1 and include invalid rows, so they follow the parsed order.
        preview.rows.push_back({++number, row.first, row.second, row.target, status});
        switch (status) {
        case ImportRowStatus::fresh:
            ++preview.newCount;
            break;
        case ImportRowStatus::existing:
            ++preview.existingCount;
            break;
        case ImportRowStatus::wontFit:
            ++preview.wontFitCount;
            break;
        case ImportRowStatus::invalid:
            ++preview.invalidCount;
            break;
        }
    }
    return preview;
}

std::vector<Json> ImportPreview::serverRows() const
{
    std::vector<Json> sent;
    for (const ImportRow& row : rows) {
        // Only invalid rows are held back; existing and wontFit rows are sent as well.
        if (row.status == ImportRowStatus::invalid)
            continue;
        if (kind == ImportKind::snippets)
            sent.push_back(Json {{"name", row.first}, {"text", row.second.value_or("")}});
        else if (row.second)
            sent.push_back(Json::array({row.first, *row.second}));
        else
            sent.push_back(Json::array({row.first}));
    }
    return sent;
}

std::optional<Bytes> ImportPreview::readBounded(
    std::optional<std::uint64_t> size, const std::function<std::optional<Bytes>(std::size_t maxBytes)>& readAtMost)
{
    // A file known to be too large is not read. The buffer of 3145729 bytes stands in for it, one
    // over the limit, so that make answers tooLarge.
    if (size && *size > ImportLimits::maxBytes)
        return Bytes(ImportLimits::maxBytes + 1);
    // The extra byte exposes a file of unknown size, or one that grew after it was measured;
    // reading just the limit would pass a cut-off file as whole.
    return readAtMost(ImportLimits::maxBytes + 1);
}

} // namespace zorvi

#include "ProfileImport/ImportPreview.h"

#include "Support/JsonField.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

constexpr std::size_t maxWordLength = 50;

bool known(const std::vector<std::string>& list, const std::string& text)
{
    const std::string folded = Unicode::caseFold(text);
    return std::any_of(
        list.begin(), list.end(), [&](const std::string& item) { return Unicode::caseFold(item) == folded; });
}

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line = Unicode::trimWhitespaceAndNewlines(text.substr(start, end - start));
        if (!line.empty())
            found.push_back(std::move(line));
        start = end + 1;
    }
    return found;
}

ImportPreview::Row dictionaryRow(const std::string& line, const ImportCurrent& current)
{
    using Status = ImportPreview::Row::Status;
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) {
        const Status status = Unicode::graphemeCount(line) > maxWordLength ? Status::invalid
            : known(current.words, line)                                   ? Status::existing
                                                                           : Status::fresh;
        return {Json {{"term", line}}, status};
    }
    const std::string from = Unicode::trimWhitespace(std::string_view(line).substr(0, comma));
    const std::string to = Unicode::trimWhitespace(std::string_view(line).substr(comma + 1));
    Status status = Status::fresh;
    if (from.empty() || to.empty() || Unicode::graphemeCount(from) > maxWordLength
        || Unicode::graphemeCount(to) > maxWordLength)
        status = Status::invalid;
    else if (known(current.corrections, from))
        status = Status::existing;
    return {Json {{"from", from}, {"to", to}}, status};
}

ImportPreview::Row snippetRow(const Json& element, const ImportCurrent& current)
{
    using Status = ImportPreview::Row::Status;
    const auto cue = JsonField::string(element, "cue");
    const auto text = JsonField::string(element, "text");
    if (!cue || !text || Unicode::trimWhitespaceAndNewlines(*cue).empty() || text->empty())
        return {element.is_object() ? element : Json::object(), Status::invalid};
    const std::string trimmed = Unicode::trimWhitespaceAndNewlines(*cue);
    return {
        Json {{"cue", trimmed}, {"text", *text}}, known(current.snippets, trimmed) ? Status::existing : Status::fresh};
}

} // namespace

std::variant<ImportPreview, ImportFileError> ImportPreview::make(
    ImportKind kind, const Bytes& data, const ImportCurrent& current)
{
    if (data.size() > maxBytes)
        return ImportFileError::tooLarge;
    const std::string_view text = textOf(data);
    if (!Unicode::isValidUtf8(text))
        return ImportFileError::unreadable;

    ImportPreview preview;
    preview.kind = kind;
    if (kind == ImportKind::dictionary) {
        const std::vector<std::string> found = lines(text);
        if (found.size() > maxRows)
            return ImportFileError::tooManyRows;
        for (const std::string& line : found)
            preview.rows.push_back(dictionaryRow(line, current));
    } else {
        auto parsed = parseJson(text);
        if (!parsed && Unicode::trimWhitespaceAndNewlines(text).empty())
            return ImportFileError::empty;
        if (!parsed || !parsed->is_array())
            return ImportFileError::unreadable;
        if (parsed->size() > maxRows)
            return ImportFileError::tooManyRows;
        for (const Json& element : *parsed)
            preview.rows.push_back(snippetRow(element, current));
    }
    if (preview.rows.empty())
        return ImportFileError::empty;
    for (const Row& row : preview.rows) {
        ++(row.status == Row::Status::fresh           ? preview.newCount
                : row.status == Row::Status::existing ? preview.existingCount
                                                      : preview.invalidCount);
    }
    return preview;
}

std::vector<Json> ImportPreview::serverRows() const
{
    std::vector<Json> readable;
    for (const Row& row : rows) {
        if (row.status != Row::Status::invalid)
            readable.push_back(row.fields);
    }
    return readable;
}

std::optional<Bytes> ImportPreview::readBounded(
    std::optional<std::uint64_t> size, const std::function<std::optional<Bytes>(std::size_t maxBytes)>& readAtMost)
{
    if (size && *size > maxBytes)
        return Bytes(maxBytes + 1);
    return readAtMost(maxBytes + 1);
}

} // namespace zorvi

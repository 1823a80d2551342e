/*
 * Turns the text of an import file into parsed rows, from CSV for words and corrections and from
 * JSON for snippets. `parseCSV` splits text into cells without judging them; `dictionaryRow` and
 * `snippetRowOf` then check the values through `cell` and attach the target and the normal-form
 * key. A row that fails is kept without target and key, cleaned for display, so it can still be
 * shown and counted. Rows are not compared with each other or with the account here.
 */
#include "ProfileImport/ImportPreview.h"

#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Only spaces and tabs: with one cell and no comma or quote, a blank line.
bool isBlankCell(std::string_view cell)
{
    // An empty cell keeps this initial value and counts as blank. The walk must end at the first
    // other scalar, since each call overwrites the result.
    bool blank = true;
    Unicode::walkScalars(cell, [&](char32_t scalar, std::size_t, std::size_t) {
        blank = Unicode::isWhitespace(scalar);
        return blank;
    });
    return blank;
}

// C0 and C1 controls and DEL: no word holds one, and a NUL would cut it short wherever it goes.
bool isControl(char32_t scalar)
{
    return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F);
}

// A byte-order mark inside the text (files joined end to end leave one) is no part of it.
std::string withoutByteOrderMarks(std::string_view text)
{
    std::u32string kept = Unicode::scalars(text);
    std::erase(kept, U'\uFEFF');
    return Unicode::fromScalars(kept);
}

bool holdsControl(std::string_view text, bool linesAllowed)
{
    bool found = false;
    Unicode::walkScalars(text, [&](char32_t scalar, std::size_t, std::size_t) {
        // Tabs and line breaks are controls too. Snippet text may hold them, but a word,
        // correction or cue may not, so a quoted cell with a line break between its words makes
        // the row invalid.
        found = isControl(scalar) && !(linesAllowed && (scalar == U'\t' || scalar == U'\n' || scalar == U'\r'));
        return !found;
    });
    return found;
}

std::string trimmedCell(std::string_view text)
{
    // The marks go first, because one at the edge would shield the white space behind it from the
    // trim.
    return Unicode::trimWhitespaceAndNewlines(withoutByteOrderMarks(text));
}

// What an invalid row shows of a cell: trimmed, its line breaks and tabs as
// spaces, and without the other controls that made it invalid.
std::string shownCell(std::string_view text)
{
    std::u32string kept = Unicode::scalars(trimmedCell(text));
    // This must precede the erasing of controls, or "a", a line break and "b" would show as "ab"
    // instead of "a b".
    for (char32_t& scalar : kept) {
        if (scalar == U'\t' || Unicode::isNewline(scalar))
            scalar = U' ';
    }
    std::erase_if(kept, isControl);
    return Unicode::fromScalars(kept);
}

ImportPreview::Parsed invalidRow(const std::vector<std::string>& cells)
{
    // Target and key keep their defaults, which is what marks the row as invalid. Cells after the
    // second are not shown.
    ImportPreview::Parsed row;
    if (!cells.empty())
        row.first = shownCell(cells[0]);
    if (cells.size() > 1)
        row.second = shownCell(cells[1]);
    return row;
}

ImportPreview::Parsed snippetRowOf(const Json& element)
{
    // An element that is not an object, or a field that is missing or not a string, leaves these
    // defaults, and the row then fails the check below.
    std::string name;
    std::optional<std::string> text;
    if (element.is_object()) {
        if (const auto found = element.find("name"); found != element.end() && found->is_string())
            name = found->get<std::string>();
        if (const auto found = element.find("text"); found != element.end() && found->is_string())
            text = withoutByteOrderMarks(found->get_ref<const std::string&>());
    }
    const std::optional<std::string> cue = ImportPreview::cell(name, ImportLimits::cueLength);
    // The text must hold something besides white space, yet it is kept untrimmed, so its
    // indentation and final line breaks survive and count towards the length.
    if (cue && text && !trimmedCell(*text).empty() && Unicode::utf16Length(*text) <= ImportLimits::snippetLength
        && !holdsControl(*text, true))
        return {*cue, text, ImportTarget::snippets, ImportPreview::basicNormalize(*cue)};
    return {shownCell(name), text, std::nullopt, {}};
}

} // namespace

std::vector<std::vector<std::string>> ImportPreview::parseCSV(std::string_view text, std::size_t maxRows)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool touched = false;
    auto endRow = [&] {
        row.push_back(std::exchange(field, {}));
        // A line of spaces is dropped, but a pair of quotes sets `touched` and stays as a row with
        // one empty cell.
        if (row.size() != 1 || !isBlankCell(row.front()) || touched)
            rows.push_back(std::move(row));
        row.clear();
        touched = false;
    };
    // Every special character is ASCII, so walking bytes never cuts a character.
    for (std::size_t position = 0; position < text.size() && rows.size() < maxRows; ++position) {
        const char character = text[position];
        if (quoted) {
            if (character != '"') {
                // Inside quotes a doubled quote stands for one, so "a""b" in quotes reads as a"b;
                // a single quote ends the quoted part.
                field += character;
            } else if (position + 1 < text.size() && text[position + 1] == '"') {
                field += '"';
                ++position;
            } else {
                quoted = false;
            }
            continue;
        }
        switch (character) {
        case '"':
            // Quoting may begin in the middle of a cell: a"b,c"d reads as the one cell ab,cd.
            quoted = true;
            touched = true;
            break;
        case ',':
            row.push_back(std::exchange(field, {}));
            touched = true;
            break;
        case '\r':
            if (position + 1 < text.size() && text[position + 1] == '\n')
                ++position;
            endRow();
            break;
        case '\n':
            endRow();
            break;
        default:
            field += character;
        }
    }
    // Picks up a last row without a line break, including one whose quote was not closed. Text
    // that ends in a line break leaves nothing here.
    if (rows.size() < maxRows && (!field.empty() || !row.empty() || touched))
        endRow();
    return rows;
}

ImportPreview::Parsed ImportPreview::dictionaryRow(const std::vector<std::string>& given)
{
    // A copy, because an empty second cell may be removed. Three cells, as in "a,b,", still make
    // the row invalid.
    std::vector<std::string> cells = given;
    // "word," is a word.
    if (cells.size() == 2 && trimmedCell(cells[1]).empty())
        cells.pop_back();
    if (cells.size() == 1) {
        if (auto word = cell(cells[0], ImportLimits::termLength)) {
            std::string key = lightNormalize(*word);
            return {std::move(*word), std::nullopt, ImportTarget::dictionary, std::move(key)};
        }
    } else if (cells.size() == 2) {
        auto wrong = cell(cells[0], ImportLimits::replacementLength);
        auto right = cell(cells[1], ImportLimits::replacementLength);
        if (wrong && right) {
            // A correction must change the normal form: "e-mail" and "E mail" both give "e mail",
            // so that pair is invalid.
            std::string key = lightNormalize(*wrong);
            if (key != lightNormalize(*right))
                return {std::move(*wrong), std::move(*right), ImportTarget::replacements, std::move(key)};
        }
    }
    return invalidRow(cells);
}

std::optional<std::vector<ImportPreview::Parsed>> ImportPreview::snippetRows(std::string_view text)
{
    const auto parsed = parseJson(text);
    // An empty array passes and gives an empty list, which differs from the nothing returned for
    // unreadable text.
    if (!parsed || !parsed->is_array())
        return std::nullopt;
    return snippetRows(*parsed);
}

std::vector<ImportPreview::Parsed> ImportPreview::snippetRows(const Json& list)
{
    std::vector<Parsed> rows;
    rows.reserve(list.size());
    for (const Json& element : list)
        rows.push_back(snippetRowOf(element));
    return rows;
}

std::optional<std::string> ImportPreview::cell(std::string_view text, std::size_t max)
{
    std::string trimmed = trimmedCell(text);
    if (trimmed.empty() || Unicode::utf16Length(trimmed) > max || holdsControl(trimmed, false))
        return std::nullopt;
    return trimmed;
}

} // namespace zorvi

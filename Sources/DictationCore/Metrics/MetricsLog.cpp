#include "Metrics/MetricsLog.h"

#include "Insights/HomeStats.h"
#include "Ports/AppMetric.h"
#include "Support/AtomicFile.h"
#include "Support/FileContents.h"
#include "Support/Json.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

namespace zorvi {

namespace fs = std::filesystem;

namespace {

// Twenty minutes of the fastest speech is some 6,000 words; a line counting
// more, or fewer than none, is damage. Bounded, no sum of lines can overflow.
constexpr std::int64_t maxLineWords = 1'000'000;
// The words carried over from rotated lines: more than any lifetime holds.
constexpr std::int64_t maxCarriedWords = 1'000'000'000'000'000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether every "words" member of the line is plainly a count of at most six
// digits, so that the line needs no closer look. Without backslashes every
// quote delimits a string, so the text "words" in quotes is that string.
bool plainWordCounts(std::string_view line)
{
    if (line.find('\\') != std::string_view::npos)
        return false;
    constexpr std::string_view key = "\"words\"";
    for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at)) {
        at += key.size();
        auto skipSpace = [&line](std::size_t from) {
            while (from < line.size() && (line[from] == ' ' || line[from] == '\t' || line[from] == '\r'))
                ++from;
            return from;
        };
        std::size_t value = skipSpace(at);
        if (value >= line.size() || line[value] != ':')
            continue; // a string value, not the key
        value = skipSpace(value + 1);
        std::size_t digits = 0;
        while (value + digits < line.size() && isDigit(line[value + digits]))
            ++digits;
        const char after = value + digits < line.size() ? line[value + digits] : '\0';
        if (digits == 0 || digits > 6 || after == '.' || after == 'e' || after == 'E')
            return false;
    }
    return true;
}

// The top-level "words" held within 0 to maxLineWords when it is a whole number
// beyond them; anything else about the line stays for its readers to judge.
std::optional<std::int64_t> heldWords(const Json& words)
{
    if (words.is_number_unsigned())
        return words.get<std::uint64_t>() > static_cast<std::uint64_t>(maxLineWords) ? std::optional(maxLineWords)
                                                                                     : std::nullopt;
    if (words.is_number_integer()) {
        const auto count = words.get<std::int64_t>();
        return count < 0           ? std::optional<std::int64_t>(0)
            : count > maxLineWords ? std::optional(maxLineWords)
                                   : std::nullopt;
    }
    if (words.is_number_float()) {
        const double count = words.get<double>();
        if (!std::isfinite(count) || std::trunc(count) != count)
            return std::nullopt;
        return count < 0                                ? std::optional<std::int64_t>(0)
            : count > static_cast<double>(maxLineWords) ? std::optional(maxLineWords)
                                                        : std::nullopt;
    }
    return std::nullopt;
}

std::string withWordsHeld(std::string_view line)
{
    if (plainWordCounts(line))
        return std::string(line);
    auto parsed = parseJson(line);
    if (!parsed || !parsed->is_object())
        return std::string(line);
    const auto words = parsed->find("words");
    if (words == parsed->end())
        return std::string(line);
    const auto held = heldWords(*words);
    if (!held)
        return std::string(line);
    *words = *held;
    return dumpJson(*parsed);
}

} // namespace

MetricsLog::MetricsLog(const fs::path& logsDir, Now now)
    : m_url(logsDir / "metrics.jsonl")
    , m_older(logsDir / "metrics.1.jsonl")
    , m_carried(logsDir / "metrics.words")
    , m_now(std::move(now))
{ }

void MetricsLog::record(const AppMetric& metric)
{
    rotateIfNeeded();
    // An append cut short (a crash, a full disk) leaves a line without its
    // line feed; a fresh line keeps the loss to the torn one. Anything but a
    // regular file at the name (a pipe, a device, a link) is never written.
    FileContents::appendRegular(m_url, metric.jsonLine(m_now()) + "\n", FileContents::LineStart::fresh);
}

std::vector<std::string> MetricsLog::readLines() const
{
    std::vector<std::string> lines;
    for (const fs::path& file : {m_older, m_url}) {
        if (const auto contents = FileContents::read(file)) {
            auto decoded = decodeLines(*contents);
            lines.insert(lines.end(), std::make_move_iterator(decoded.begin()), std::make_move_iterator(decoded.end()));
        }
    }
    return lines;
}

std::int64_t MetricsLog::lifetimeWords() const
{
    return carriedWords() + HomeStats::totalWords(readLines());
}

std::vector<std::string> MetricsLog::decodeLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (!line.empty() && Unicode::isValidUtf8(line))
            lines.push_back(withWordsHeld(line));
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

void MetricsLog::rotateIfNeeded() const
{
    std::error_code error;
    const auto size = fs::file_size(m_url, error);
    if (error || size <= rotationSize)
        return;
    // The older file's lines are about to go: carry their words first, so a
    // crash in between counts them twice rather than never.
    if (const auto older = FileContents::read(m_older)) {
        const std::int64_t words = carriedWords() + HomeStats::totalWords(decodeLines(*older));
        AtomicFile::replace(m_carried, std::to_string(words));
    }
    fs::remove(m_older, error);
    fs::rename(m_url, m_older, error);
    // The lines are the user's alone, even in a file an older version made readable by others.
    fs::permissions(m_older, fs::perms::owner_read | fs::perms::owner_write,
        fs::perm_options::replace | fs::perm_options::nofollow, error);
}

std::int64_t MetricsLog::carriedWords() const
{
    const auto contents = FileContents::read(m_carried);
    std::int64_t words = 0;
    if (!contents)
        return 0;
    const auto [end, error] = std::from_chars(contents->data(), contents->data() + contents->size(), words);
    if (error != std::errc() || end != contents->data() + contents->size() || words < 0)
        return 0;
    return std::min(words, maxCarriedWords);
}

} // namespace zorvi

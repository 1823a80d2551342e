#include "Metrics/MetricsLog.h"

#include "Insights/HomeStats.h"
#include "Ports/AppMetric.h"
#include "Support/FileContents.h"
#include "Text/Unicode.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace zorvi {

namespace fs = std::filesystem;

MetricsLog::MetricsLog(const fs::path& logsDir, Now now)
    : m_url(logsDir / "metrics.jsonl")
    , m_older(logsDir / "metrics.1.jsonl")
    , m_carried(logsDir / "metrics.words")
    , m_now(std::move(now))
{ }

void MetricsLog::record(const AppMetric& metric)
{
    rotateIfNeeded();
    std::string line = metric.jsonLine(m_now()) + "\n";
    std::error_code error;
    const auto size = fs::file_size(m_url, error);
    if (!error && size > 0) {
        // An append cut short (a crash, a full disk) leaves a line without its
        // line feed; start on a fresh line so that only the torn one is lost.
        std::ifstream existing(m_url, std::ios::binary);
        char last = '\n';
        if (existing.seekg(-1, std::ios::end) && existing.get(last) && last != '\n')
            line.insert(line.begin(), '\n');
    }
    std::ofstream file(m_url, std::ios::binary | std::ios::app);
    file << line;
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
            lines.emplace_back(line);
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
        const fs::path temporary = m_carried.string() + ".tmp";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file << words;
        }
        fs::rename(temporary, m_carried, error);
    }
    fs::remove(m_older, error);
    fs::rename(m_url, m_older, error);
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
    return words;
}

} // namespace zorvi

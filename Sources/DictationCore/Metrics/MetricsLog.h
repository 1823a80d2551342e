#pragma once

#include "Ports/MetricsPort.h"
#include "Support/Clock.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The per-dictation metrics file "metrics.jsonl" in the logs folder: one JSON
// line per dictation, rotated to "metrics.1.jsonl" once it passes 5 MiB.
// File errors are ignored: a metric that cannot be written is lost.
class MetricsLog final : public MetricsPort {
public:
    // Rotated when larger than this, checked before each append.
    static constexpr std::uintmax_t rotationSize = 5'242'880;

    MetricsLog(const std::filesystem::path& logsDir, Now now);

    void record(const AppMetric& metric) override;

    // The lines of the older file, then of the current one.
    std::vector<std::string> readLines() const;
    // The words of every delivered dictation, including those of lines that
    // rotation has since deleted.
    std::int64_t lifetimeWords() const;

    // The non-empty lines of one file; a line that is not UTF-8 is dropped
    // alone, so damage to one line never costs the others. A "words" count
    // below zero or beyond any dictation's is held within bounds, so that the
    // sums of the figures cannot overflow.
    static std::vector<std::string> decodeLines(std::string_view bytes);

    const std::filesystem::path& url() const { return m_url; }

private:
    void rotateIfNeeded() const;
    std::int64_t carriedWords() const;

    const std::filesystem::path m_url;
    const std::filesystem::path m_older;
    // Words of lines deleted by rotation, kept so the lifetime count never drops.
    const std::filesystem::path m_carried;
    const Now m_now;
};

} // namespace zorvi

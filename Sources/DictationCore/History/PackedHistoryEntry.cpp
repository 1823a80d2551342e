#include "History/PackedHistoryEntry.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace zorvi::PackedHistoryEntry {

namespace {

template <typename Number> void putNumber(std::string& into, Number number)
{
    char bytes[sizeof(Number)];
    std::memcpy(bytes, &number, sizeof(Number));
    into.append(bytes, sizeof(Number));
}

// A text is its length plus one (zero for an absent text), seven bits to a
// byte, low bits first, then its bytes: most texts of an entry are short.
void putText(std::string& into, const std::optional<std::string>& text)
{
    std::size_t mark = text ? text->size() + 1 : 0;
    do {
        const auto low = static_cast<std::uint8_t>(mark & 0x7F);
        mark >>= 7;
        into.push_back(static_cast<char>(mark != 0 ? low | 0x80 : low));
    } while (mark != 0);
    if (text)
        into.append(*text);
}

void putOptionalNumber(std::string& into, const std::optional<std::int64_t>& number)
{
    putNumber(into, static_cast<std::uint8_t>(number.has_value()));
    putNumber(into, number.value_or(0));
}

class PackedReader {
public:
    explicit PackedReader(std::string_view packed)
        : m_rest(packed)
    { }

    template <typename Number> Number number()
    {
        Number number {};
        std::memcpy(&number, m_rest.data(), sizeof(Number));
        m_rest.remove_prefix(sizeof(Number));
        return number;
    }
    std::optional<std::string> optionalText()
    {
        std::size_t mark = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = number<std::uint8_t>();
            mark |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        if (mark == 0)
            return std::nullopt;
        std::string text(m_rest.substr(0, mark - 1));
        m_rest.remove_prefix(mark - 1);
        return text;
    }
    std::string text() { return *optionalText(); }
    std::optional<std::int64_t> optionalNumber()
    {
        const bool present = number<std::uint8_t>() != 0;
        const auto value = number<std::int64_t>();
        return present ? std::optional(value) : std::nullopt;
    }

private:
    std::string_view m_rest;
};

} // namespace

void append(const HistoryEntry& entry, std::string& into)
{
    putText(into, entry.id);
    putNumber(into, entry.createdAt.time_since_epoch().count());
    putText(into, entry.appName);
    putText(into, entry.appCategory);
    putText(into, entry.siteHost);
    putText(into, entry.raw);
    putText(into, entry.cleaned);
    putText(into, entry.final);
    putText(into, entry.transformOutput);
    putText(into, entry.tone);
    putText(into, entry.cleanupLevel);
    putNumber(into, entry.words);
    putNumber(into, entry.durationMs);
    putOptionalNumber(into, entry.speechMs);
    putNumber(into, static_cast<std::uint8_t>(entry.status));
    putNumber(into, static_cast<std::uint8_t>(entry.aiEditUndone));
    putText(into, entry.audioFile);
    putText(into, entry.serverId);
    putNumber(into, static_cast<std::uint8_t>(entry.needsUpload));
}

HistoryEntry unpack(std::string_view packed)
{
    PackedReader read(packed);
    // Members are read in the order they were written: one statement each.
    HistoryEntry entry;
    entry.id = read.text();
    entry.createdAt = TimePoint(TimePoint::duration(read.number<TimePoint::rep>()));
    entry.appName = read.optionalText();
    entry.appCategory = read.optionalText();
    entry.siteHost = read.optionalText();
    entry.raw = read.text();
    entry.cleaned = read.text();
    entry.final = read.text();
    entry.transformOutput = read.optionalText();
    entry.tone = read.optionalText();
    entry.cleanupLevel = read.optionalText();
    entry.words = read.number<std::int64_t>();
    entry.durationMs = read.number<std::int64_t>();
    entry.speechMs = read.optionalNumber();
    entry.status = static_cast<HistoryStatus>(read.number<std::uint8_t>());
    entry.aiEditUndone = read.number<std::uint8_t>() != 0;
    entry.audioFile = read.optionalText();
    entry.serverId = read.optionalText();
    entry.needsUpload = read.number<std::uint8_t>() != 0;
    return entry;
}

} // namespace zorvi::PackedHistoryEntry

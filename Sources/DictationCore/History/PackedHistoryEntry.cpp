/*
 * Turns a history entry into a run of bytes and back. `append` puts the members through a
 * PackedWriter in a fixed order, and `unpack` takes them from a PackedReader in the same order;
 * nothing in the bytes names a member, so both lists of statements must change together. Writer
 * and reader each remember the last present text, which is what a repeat mark refers to. Reading
 * has no way to report failure, so its input must begin with bytes that `append` wrote.
 */
#include "History/PackedHistoryEntry.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace zorvi::PackedHistoryEntry {

namespace {

// A text's mark: absent, the same as the text written before it, or its
// length plus `lengthFrom`.
constexpr std::size_t absentMark = 0;
constexpr std::size_t repeatMark = 1;
constexpr std::size_t lengthFrom = 2;

// The status and the flags share a byte.
constexpr std::uint8_t statusBits = 0x03;
constexpr std::uint8_t aiEditUndoneBit = 0x04;
constexpr std::uint8_t needsUploadBit = 0x08;
constexpr std::uint8_t speechBit = 0x10;
// A fifth status would not fit the two bits: the build stops here rather than let `append` mask it
// into another status.
static_assert(rawTable<HistoryStatus>.size() <= statusBits + 1);

// Seven bits to a byte, low bits first: most marks and counts are small.
void putVarint(std::string& into, std::uint64_t value)
{
    // The top bit says that another byte follows. 300 leaves as 0xAC (its low seven bits, 0x2C,
    // with the top bit set) and then 0x02.
    while (value >= 0x80) {
        into.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    into.push_back(static_cast<char>(value));
}

// Signed counts folded so that small negative ones stay short too.
void putCount(std::string& into, std::int64_t count)
{
    // The sign moves to the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. Working on the unsigned
    // value keeps the shift defined for every count.
    const auto bits = static_cast<std::uint64_t>(count);
    putVarint(into, (bits << 1) ^ (count < 0 ? ~std::uint64_t {0} : 0));
}

// Keeps only a view of the last text, so the entry's texts must stay in place while the writer is
// in use.
class PackedWriter {
public:
    explicit PackedWriter(std::string& into)
        : m_into(into)
    { }

    void text(std::optional<std::string_view> text)
    {
        // An absent text leaves `m_previous` alone, so a later text can still repeat the one
        // before the gap; the reader does the same.
        if (!text) {
            putVarint(m_into, absentMark);
            return;
        }
        if (m_previous && *m_previous == *text) {
            putVarint(m_into, repeatMark);
            return;
        }
        // An empty text gets mark 2 and so stays apart from an absent one; "hi" gets mark 4, then
        // its two bytes.
        putVarint(m_into, text->size() + lengthFrom);
        m_into.append(*text);
        m_previous = text;
    }
    void date(TimePoint date)
    {
        // The tick count goes in as it lies in memory, at a fixed width. `memcpy` is needed
        // because its place in the buffer may not be aligned.
        const TimePoint::rep count = date.time_since_epoch().count();
        char bytes[sizeof count];
        std::memcpy(bytes, &count, sizeof count);
        m_into.append(bytes, sizeof count);
    }
    void count(std::int64_t count) { putCount(m_into, count); }
    void byte(std::uint8_t byte) { m_into.push_back(static_cast<char>(byte)); }

private:
    std::string& m_into;
    // The last text written, for the next one to repeat.
    std::optional<std::string_view> m_previous {};
};

// Each call takes its bytes off the front, so calls must follow the order of writing. The texts it
// returns are views into the packed buffer.
class PackedReader {
public:
    explicit PackedReader(std::string_view packed)
        : m_rest(packed)
    { }

    std::optional<std::string_view> optionalText()
    {
        const std::size_t mark = varint();
        if (mark == absentMark)
            return std::nullopt;
        if (mark == repeatMark)
            return m_previous;
        const std::string_view text = m_rest.substr(0, mark - lengthFrom);
        m_rest.remove_prefix(text.size());
        m_previous = text;
        return text;
    }
    // Only for members written with a value: an absent mark would leave nothing to dereference.
    std::string_view text() { return *optionalText(); }
    TimePoint date()
    {
        TimePoint::rep count {};
        std::memcpy(&count, m_rest.data(), sizeof count);
        m_rest.remove_prefix(sizeof count);
        return TimePoint(TimePoint::duration(count));
    }
    std::int64_t count()
    {
        const std::uint64_t folded = varint();
        // The lowest bit becomes a mask of all ones or all zeros that undoes the folding: 3 gives
        // 1 with every bit flipped, which is -2.
        return static_cast<std::int64_t>((folded >> 1) ^ (~(folded & 1) + 1));
    }
    std::uint8_t byte()
    {
        const auto byte = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

private:
    std::uint64_t varint()
    {
        std::uint64_t value = 0;
        // 0xAC, 0x02 gives 44, then 2 << 7 = 256 on top: 300.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t next = byte();
            value |= static_cast<std::uint64_t>(next & 0x7F) << shift;
            if ((next & 0x80) == 0)
                return value;
        }
    }

    std::string_view m_rest;
    std::optional<std::string_view> m_previous {};
};

} // namespace

void append(const HistoryEntryView& entry, std::string& into)
{
    PackedWriter write(into);
    write.text(entry.id);
    write.date(entry.createdAt);
    write.text(entry.appName);
    write.text(entry.appCategory);
    write.text(entry.siteHost);
    // Side by side, so that an unchanged text costs one byte: "hi" three times takes 3 + 1 + 1
    // bytes.
    write.text(entry.raw);
    write.text(entry.cleaned);
    write.text(entry.final);
    write.text(entry.transformOutput);
    write.text(entry.tone);
    write.text(entry.cleanupLevel);
    write.count(entry.words);
    write.count(entry.durationMs);
    // The speech bit tells the reader whether a count follows; without it that count would be
    // taken for the mark of `audioFile`.
    write.byte(static_cast<std::uint8_t>((static_cast<std::uint8_t>(entry.status) & statusBits)
        | (entry.aiEditUndone ? aiEditUndoneBit : 0) | (entry.needsUpload ? needsUploadBit : 0)
        | (entry.speechMs ? speechBit : 0)));
    if (entry.speechMs)
        write.count(*entry.speechMs);
    write.text(entry.audioFile);
    write.text(entry.serverId);
}

void append(const HistoryEntry& entry, std::string& into)
{
    append(HistoryEntryView::of(entry), into);
}

HistoryEntry unpack(std::string_view packed)
{
    PackedReader read(packed);
    // Members are read in the order they were written: one statement each.
    HistoryEntryView entry;
    entry.id = read.text();
    entry.createdAt = read.date();
    entry.appName = read.optionalText();
    entry.appCategory = read.optionalText();
    entry.siteHost = read.optionalText();
    entry.raw = read.text();
    entry.cleaned = read.text();
    entry.final = read.text();
    entry.transformOutput = read.optionalText();
    entry.tone = read.optionalText();
    entry.cleanupLevel = read.optionalText();
    entry.words = read.count();
    entry.durationMs = read.count();
    const std::uint8_t flags = read.byte();
    entry.status = static_cast<HistoryStatus>(flags & statusBits);
    entry.aiEditUndone = (flags & aiEditUndoneBit) != 0;
    entry.needsUpload = (flags & needsUploadBit) != 0;
    if ((flags & speechBit) != 0)
        entry.speechMs = read.count();
    entry.audioFile = read.optionalText();
    entry.serverId = read.optionalText();
    return entry.entry();
}

std::string_view id(std::string_view packed)
{
    // The view points into `packed`, not into the temporary reader, so it outlives this call.
    return PackedReader(packed).text();
}

TimePoint createdAt(std::string_view packed)
{
    PackedReader read(packed);
    // The id has no fixed length, so it must be read to find where the date begins.
    read.text();
    return read.date();
}

} // namespace zorvi::PackedHistoryEntry

/*
 * Folds an entry's texts into one buffer and records where each ends, so that holds can search
 * them one slice at a time.
 */
#include "History/HistorySearchText.h"

#include "History/HistoryEntry.h"
#include "Text/Unicode.h"

namespace zorvi {

HistorySearchText::HistorySearchText(const HistoryEntry& entry)
{
    const std::string* texts[maxTexts] = {&entry.final, &entry.cleaned, &entry.raw,
        entry.transformOutput ? &*entry.transformOutput : nullptr, entry.appName ? &*entry.appName : nullptr};
    std::size_t length = 0;
    for (const std::string* text : texts)
        length += text ? text->size() : 0;
    // Only an estimate, as folding can change a text's byte length.
    m_joined.reserve(length);
    for (std::size_t index = 0; index < maxTexts; ++index) {
        const std::string* text = texts[index];
        if (!text)
            continue;
        // The final text is often the cleaned one: the same text holds the same needles.
        bool repeated = false;
        // Compares the texts before folding, so two that differ only in case are both kept.
        for (std::size_t earlier = 0; earlier < index && !repeated; ++earlier)
            repeated = texts[earlier] && *texts[earlier] == *text;
        if (repeated)
            continue;
        m_joined += Unicode::nfc(Unicode::lowercased(*text));
        // With final and cleaned "Hello" and raw "hello um", the buffer is "hellohello um" and the
        // ends are 5 and 13.
        m_ends[m_count++] = static_cast<std::uint32_t>(m_joined.size());
    }
}

bool HistorySearchText::holds(std::string_view needle) const
{
    const std::string_view joined(m_joined);
    std::uint32_t begin = 0;
    for (std::uint8_t index = 0; index < m_count; ++index) {
        const std::uint32_t end = m_ends[index];
        if (Unicode::containsComposed(joined.substr(begin, end - begin), needle))
            return true;
        begin = end;
    }
    return false;
}

} // namespace zorvi

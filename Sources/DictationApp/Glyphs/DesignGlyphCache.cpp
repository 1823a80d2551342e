#include "Glyphs/DesignGlyphCache.h"

#include "Glyphs/GlyphPainterPath.h"
#include "Glyphs/GlyphPathParser.h"

#include <utility>

namespace zorvi::app {

DesignGlyphCache::DesignGlyphCache(Diagnostics diagnostics)
    : m_diagnostics(std::move(diagnostics))
{ }

QPainterPath DesignGlyphCache::path(std::string_view pathData)
{
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_parsed.find(pathData); found != m_parsed.end())
            return found->second;
    }
    // Parsed outside the lock; two first uses at once would only parse twice.
    const auto parse = GlyphPathParser::parse(pathData);
    const QPainterPath path = GlyphPainterPath::from(parse.path);
    const std::lock_guard lock(m_mutex);
    const auto [entry, added] = m_parsed.emplace(std::string(pathData), path);
    // The glyph strings are the program's own: one that cannot be read in full is a fault.
    if (added && parse.problem)
        m_diagnostics.fault(parse.problem->describe(pathData));
    return entry->second;
}

std::size_t DesignGlyphCache::size() const
{
    const std::lock_guard lock(m_mutex);
    return m_parsed.size();
}

DesignGlyphCache& DesignGlyphCache::shared()
{
    static DesignGlyphCache cache;
    return cache;
}

} // namespace zorvi::app

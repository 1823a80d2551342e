#pragma once

#include "Support/Diagnostics.h"

#include <QPainterPath>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace zorvi::app {

// Path data read once and kept: the glyphs are a small fixed set drawn many
// times a second, so each string is parsed on its first use only, and a
// string with a problem is logged that once.
class DesignGlyphCache {
public:
    explicit DesignGlyphCache(Diagnostics diagnostics = Diagnostics::standardError());

    // The path in grid units (not scaled).
    QPainterPath path(std::string_view pathData);
    // How many distinct strings were parsed.
    std::size_t size() const;

    // The process's one cache, which the glyph views share.
    static DesignGlyphCache& shared();

private:
    Diagnostics m_diagnostics;
    mutable std::mutex m_mutex;
    std::map<std::string, QPainterPath, std::less<>> m_parsed;
};

} // namespace zorvi::app

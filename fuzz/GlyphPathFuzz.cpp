#include "Glyphs/GlyphPathParser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Path data of any bytes. The parse must end (a pass that used up no token
// would spin until libFuzzer's timeout), draw only finite points, and stay
// within what the tokens can draw: a move and at most four curves each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto tokens = GlyphPathParser::tokens(input);
    const auto parse = GlyphPathParser::parse(input);

    const auto finite = [](Point point) { return std::isfinite(point.x) && std::isfinite(point.y); };
    for (const auto& segment : parse.path.segments()) {
        bool ok = true;
        if (const auto* move = std::get_if<GlyphMove>(&segment))
            ok = finite(move->to);
        else if (const auto* line = std::get_if<GlyphLine>(&segment))
            ok = finite(line->to);
        else if (const auto* curve = std::get_if<GlyphCurve>(&segment))
            ok = finite(curve->control1) && finite(curve->control2) && finite(curve->to);
        if (!ok)
            __builtin_trap();
    }
    if (parse.path.segments().size() > 5 * tokens.size() + 1)
        __builtin_trap();
    if (parse.problem && parse.problem->token >= tokens.size())
        __builtin_trap();
    if (!(GlyphPathParser::parse(input) == parse))
        __builtin_trap();
    return 0;
}

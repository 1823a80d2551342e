#include "Glyphs/GlyphPathParser.h"

#include "Text/Unicode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <unicode/uchar.h>

namespace zorvi {

namespace {

bool glyphClusterIsLetter(std::string_view cluster)
{
    const auto scalar = static_cast<UChar32>(Unicode::firstScalar(cluster));
    return (U_GET_GC_MASK(scalar) & U_GC_L_MASK) != 0;
}

bool glyphClusterIsDigit(std::string_view cluster)
{
    const auto scalar = static_cast<UChar32>(Unicode::firstScalar(cluster));
    return u_getIntPropertyValue(scalar, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// How many numbers each command takes; nothing for a letter that is no command.
std::optional<std::size_t> glyphArgumentCount(std::string_view command)
{
    if (command == "M" || command == "L")
        return 2;
    if (command == "H" || command == "V")
        return 1;
    if (command == "C")
        return 6;
    if (command == "A")
        return 7;
    if (command == "Z")
        return 0;
    return std::nullopt;
}

// Draws one command whose numbers are all there; false when a point it reaches
// cannot be held.
bool glyphDraw(GlyphPath& path, std::string_view command, bool relative, const std::array<double, 7>& n)
{
    const Point base = relative ? path.currentPoint() : Point {};
    const auto at = [&](double x, double y) { return Point {base.x + x, base.y + y}; };
    if (command == "M")
        return path.moveTo(at(n[0], n[1]));
    if (command == "L")
        return path.lineTo(at(n[0], n[1]));
    if (command == "H")
        return path.lineTo({base.x + n[0], path.currentPoint().y});
    if (command == "V")
        return path.lineTo({path.currentPoint().x, base.y + n[0]});
    if (command == "C")
        return path.curveTo(at(n[0], n[1]), at(n[2], n[3]), at(n[4], n[5]));
    // A: the second radius and the rotation are read and left unused; the arc is circular.
    return path.arcTo(n[0], n[3] != 0, n[4] != 0, at(n[5], n[6]));
}

} // namespace

std::vector<GlyphToken> GlyphPathParser::tokens(std::string_view pathData)
{
    const auto clusters = Unicode::graphemes(pathData);
    std::vector<GlyphToken> result;
    std::size_t index = 0;
    while (index < clusters.size()) {
        const std::string_view cluster = clusters[index];
        if (glyphClusterIsLetter(cluster)) {
            result.push_back({GlyphToken::Kind::command, std::string(cluster)});
            ++index;
            continue;
        }
        if (cluster == " " || cluster == ",") {
            ++index;
            continue;
        }
        const std::size_t first = index;
        if (cluster == "-" || cluster == "+")
            ++index;
        bool sawPoint = false;
        while (index < clusters.size()) {
            if (clusters[index] == "." && !sawPoint)
                sawPoint = true;
            else if (!glyphClusterIsDigit(clusters[index]))
                break;
            ++index;
        }
        if (index == first) {
            // Neither letter, separator nor number ("#", a tab): skip it alone.
            ++index;
            continue;
        }
        // The clusters are views into the text, in order, so the number is one stretch of it.
        const char* begin = clusters[first].data();
        const char* end = clusters[index - 1].data() + clusters[index - 1].size();
        result.push_back({GlyphToken::Kind::number, std::string(begin, end)});
    }
    return result;
}

double GlyphPathParser::number(std::string_view token)
{
    // from_chars takes a leading "-" but no "+".
    if (token.starts_with('+'))
        token.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc {} || end != token.data() + token.size() || !std::isfinite(value))
        return 0;
    return value;
}

GlyphPathParse GlyphPathParser::parse(std::string_view pathData)
{
    const auto tokens = GlyphPathParser::tokens(pathData);
    GlyphPathParse result;
    const auto note = [&result](GlyphPathProblem::Kind kind, const std::string& command, std::size_t token) {
        if (!result.problem)
            result.problem = GlyphPathProblem {kind, command, token};
    };
    const auto isNumberAt
        = [&tokens](std::size_t at) { return at < tokens.size() && tokens[at].kind == GlyphToken::Kind::number; };

    std::string command = "M";
    std::size_t index = 0;
    // Every pass uses up at least one token: a command letter, or (when
    // numbers repeat the previous command) the first of those numbers.
    while (index < tokens.size()) {
        const std::size_t start = index;
        const bool named = tokens[index].kind == GlyphToken::Kind::command;
        if (named)
            command = tokens[index++].text;
        const bool relative = Unicode::lowercased(command) == command;
        const std::string name = Unicode::uppercased(command);
        const auto arguments = glyphArgumentCount(name);
        if (!arguments) {
            note(GlyphPathProblem::Kind::unknownCommand, command, start);
            while (isNumberAt(index))
                ++index;
            continue;
        }
        if (*arguments == 0) {
            // Numbers after a close would repeat it without end; they are skipped instead.
            if (!named) {
                note(GlyphPathProblem::Kind::strayNumbers, command, start);
                while (isNumberAt(index))
                    ++index;
                continue;
            }
            result.path.close();
            continue;
        }
        std::array<double, 7> numbers {};
        std::size_t count = 0;
        while (count < *arguments && isNumberAt(index))
            numbers[count++] = number(tokens[index++].text);
        if (count < *arguments) {
            note(GlyphPathProblem::Kind::missingArguments, command, start);
            continue;
        }
        if (!glyphDraw(result.path, name, relative, numbers))
            note(GlyphPathProblem::Kind::outOfRange, command, start);
        // Pairs after a move draw lines.
        // Assigned as one character: GCC 12 at -O3 warns (-Wrestrict) about assigning the literal.
        if (name == "M")
            command.assign(1, relative ? 'l' : 'L');
    }
    return result;
}

} // namespace zorvi

#include "Glyphs/GlyphPathParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace zorvi {
namespace {

// A path as short lines ("M 5 12.5", "L 9.5 17", "C 3.5 12" by its end point,
// "Z"), coordinates to three decimals, so tables of expected outlines read
// like path data.
std::vector<std::string> glyphParsedOutline(const GlyphPath& path)
{
    const auto rounded
        = [](double value) { return (std::abs(value) < 1e12 ? std::round(value * 1000) / 1000 : value) + 0.0; };
    const auto text = [&rounded](Point point) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g %g", rounded(point.x), rounded(point.y));
        return std::string(buffer);
    };
    std::vector<std::string> lines;
    for (const auto& segment : path.segments()) {
        if (const auto* move = std::get_if<GlyphMove>(&segment))
            lines.push_back("M " + text(move->to));
        else if (const auto* line = std::get_if<GlyphLine>(&segment))
            lines.push_back("L " + text(line->to));
        else if (const auto* curve = std::get_if<GlyphCurve>(&segment))
            lines.push_back("C " + text(curve->to));
        else
            lines.push_back("Z");
    }
    return lines;
}

std::vector<std::string> glyphOutlineOf(std::string_view pathData)
{
    return glyphParsedOutline(GlyphPathParser::parse(pathData).path);
}

// The point halfway along a cubic curve that starts at `from`.
Point parserCurveMiddle(Point from, const GlyphCurve& curve)
{
    return {(from.x + 3 * curve.control1.x + 3 * curve.control2.x + curve.to.x) / 8,
        (from.y + 3 * curve.control1.y + 3 * curve.control2.y + curve.to.y) / 8};
}

TEST(GlyphPathParser, SplitsPathDataIntoCommandsAndNumbers)
{
    using Kind = GlyphToken::Kind;
    const auto star = GlyphPathParser::tokens("M12 3.8l2.5 5.1 5.6.8-4 3.9.9 5.6-5-2.6-5 2.6.9-5.6-4-3.9 5.6-.8z");
    const std::vector<GlyphToken> opening {{Kind::command, "M"}, {Kind::number, "12"}, {Kind::number, "3.8"},
        {Kind::command, "l"}, {Kind::number, "2.5"}, {Kind::number, "5.1"}, {Kind::number, "5.6"}, {Kind::number, ".8"},
        {Kind::number, "-4"}, {Kind::number, "3.9"}, {Kind::number, ".9"}};
    ASSERT_GE(star.size(), opening.size());
    EXPECT_EQ(std::vector<GlyphToken>(star.begin(), star.begin() + static_cast<long>(opening.size())), opening);
    EXPECT_EQ(star.back(), (GlyphToken {Kind::command, "z"}));

    const auto texts = [](std::string_view pathData) {
        std::vector<std::string> result;
        for (const auto& token : GlyphPathParser::tokens(pathData))
            result.push_back(token.text);
        return result;
    };
    // A sign always starts a number; an exponent is a letter of its own.
    EXPECT_EQ(texts("1-2"), (std::vector<std::string> {"1", "-2"}));
    EXPECT_EQ(texts("1e5"), (std::vector<std::string> {"1", "e", "5"}));
    // Tabs, "#" and other strangers only separate.
    EXPECT_EQ(texts("M1\t2#3,4"), (std::vector<std::string> {"M", "1", "2", "3", "4"}));
    EXPECT_EQ(texts("- + -.5 +7"), (std::vector<std::string> {"-", "+", "-.5", "+7"}));
    // A letter with a combining mark is one command; digits of other scripts are numbers.
    EXPECT_EQ(texts("M\u0301 \u0663"), (std::vector<std::string> {"M\u0301", "\u0663"}));
}

TEST(GlyphPathParser, ReadsNumbersAndCountsTheUnreadableAsZero)
{
    const std::vector<std::pair<std::string, double>> cases {{"12", 12}, {"-4", -4}, {"+7", 7}, {".8", 0.8},
        {"-.5", -0.5}, {"5.", 5}, {"-", 0}, {"+", 0}, {".", 0}, {"-.", 0}, {"\u0663", 0},
        {"1" + std::string(400, '0'), 0}};
    for (const auto& [token, value] : cases)
        EXPECT_EQ(GlyphPathParser::number(token), value) << token;
}

TEST(GlyphPathParser, DrawsTheIndicatorsGlyphs)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases {
        // A relative move, then the pair after it as a relative line.
        {"m5 12.5 4.5 4.5L19 7.5", {"M 5 12.5", "L 9.5 17", "L 19 7.5"}},
        // The pair after the second move is an absolute line.
        {"M6 6l12 12M18 6 6 18", {"M 6 6", "L 18 18", "M 18 6", "L 6 18"}},
        {"M12 4 2.8 19.5h18.4zM12 10v4.2M12 17.2h.01",
            {"M 12 4", "L 2.8 19.5", "L 21.2 19.5", "Z", "M 12 10", "L 12 14.2", "M 12 17.2", "L 12.01 17.2"}},
        {"M4 20h4L19 9l-4-4L4 16zM13.5 6.5l4 4",
            {"M 4 20", "L 8 20", "L 19 9", "L 15 5", "L 4 16", "Z", "M 13.5 6.5", "L 17.5 10.5"}},
        // Two half circles, the second repeating the arc command, each as two curves.
        {"M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17zM12 7.5V12l3 2",
            {"M 12 3.5", "C 3.5 12", "C 12 20.5", "C 20.5 12", "C 12 3.5", "Z", "M 12 7.5", "L 12 12", "L 15 14"}},
        // An arc back to where it starts, or without a radius, is a straight line.
        {"M5 5A3 3 0 0 1 5 5", {"M 5 5", "L 5 5"}},
        {"M5 5A0 0 0 0 1 10 10", {"M 5 5", "L 10 10"}},
        // A radius too small for its chord grows to a half circle; a sweep runs
        // clockwise on screen, so this one passes above the chord.
        {"M0 0A1 1 0 0 1 10 0", {"M 0 0", "C 5 -5", "C 10 0"}},
        {"M0 0A1 1 0 0 0 10 0", {"M 0 0", "C 5 5", "C 10 0"}},
        // A lone "-" reads as 0; numbers before any command move, then draw lines.
        {"M- 4", {"M 0 4"}},
        {"5 5 10 10", {"M 5 5", "L 10 10"}},
        // A relative curve offsets all six coordinates from where it starts.
        {"M10 10c1 2 3 4 5 6", {"M 10 10", "C 15 16"}},
        // A line with no move starts where the pen is.
        {"L3 4", {"M 0 0", "L 3 4"}},
    };
    for (const auto& [pathData, outline] : cases) {
        const auto parse = GlyphPathParser::parse(pathData);
        EXPECT_EQ(glyphParsedOutline(parse.path), outline) << pathData;
        EXPECT_FALSE(parse.problem.has_value()) << pathData;
    }
}

TEST(GlyphPathParser, ArcsFollowTheirCircle)
{
    const auto path = GlyphPathParser::parse("M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17z").path;
    Point from {12, 3.5};
    int curves = 0;
    for (const auto& segment : path.segments()) {
        const auto* curve = std::get_if<GlyphCurve>(&segment);
        if (!curve)
            continue;
        ++curves;
        const Point middle = parserCurveMiddle(from, *curve);
        EXPECT_NEAR(std::hypot(middle.x - 12, middle.y - 12), 8.5, 0.01);
        EXPECT_NEAR(std::hypot(curve->to.x - 12, curve->to.y - 12), 8.5, 1e-9);
        from = curve->to;
    }
    EXPECT_EQ(curves, 4);
}

TEST(GlyphPathParser, SkipsAnUnknownCommandWithoutLosingTheNextOne)
{
    const auto parse = GlyphPathParser::parse("Q L5 5");
    EXPECT_EQ(glyphParsedOutline(parse.path), (std::vector<std::string> {"M 0 0", "L 5 5"}));
    EXPECT_EQ(parse.problem, (GlyphPathProblem {GlyphPathProblem::Kind::unknownCommand, "Q", 0}));
    EXPECT_EQ(parse.problem->describe("Q L5 5"),
        "glyph: unknown command \"Q\", skipped to the next command at token 0 of \"Q L5 5\"");

    // Its numbers go with it, up to the next command.
    EXPECT_EQ(glyphOutlineOf("M1 1q 2 3 4 5L6 6"), (std::vector<std::string> {"M 1 1", "L 6 6"}));
    // Only the first problem is reported.
    EXPECT_EQ(GlyphPathParser::parse("M1e5 5 Q1").problem,
        (GlyphPathProblem {GlyphPathProblem::Kind::missingArguments, "M", 0}));
}

TEST(GlyphPathParser, DropsACommandWhoseNumbersRunOut)
{
    using Kind = GlyphPathProblem::Kind;
    const std::vector<std::tuple<std::string, std::vector<std::string>, GlyphPathProblem>> cases {
        {"M1 2 L3", {"M 1 2"}, {Kind::missingArguments, "L", 3}},
        // The next command's letter is never taken for a number.
        {"M1 2 L3 M4 5 6 7", {"M 1 2", "M 4 5", "L 6 7"}, {Kind::missingArguments, "L", 3}},
        {"M0 0C1 2 3 4 5", {"M 0 0"}, {Kind::missingArguments, "C", 3}},
        {"M0 0a1 1 0 0 1 2", {"M 0 0"}, {Kind::missingArguments, "a", 3}},
        // A repeated command cut short.
        {"M0 0L1 1 2", {"M 0 0", "L 1 1"}, {Kind::missingArguments, "L", 6}},
        {"M", {}, {Kind::missingArguments, "M", 0}},
    };
    for (const auto& [pathData, outline, problem] : cases) {
        const auto parse = GlyphPathParser::parse(pathData);
        EXPECT_EQ(glyphParsedOutline(parse.path), outline) << pathData;
        EXPECT_EQ(parse.problem, problem) << pathData;
    }
}

TEST(GlyphPathParser, SkipsNumbersAfterAClose)
{
    const auto parse = GlyphPathParser::parse("M1 1L4 1Z 2 3 4L9 9");
    EXPECT_EQ(glyphParsedOutline(parse.path), (std::vector<std::string> {"M 1 1", "L 4 1", "Z", "M 1 1", "L 9 9"}));
    EXPECT_EQ(parse.problem, (GlyphPathProblem {GlyphPathProblem::Kind::strayNumbers, "Z", 7}));
    EXPECT_EQ(glyphOutlineOf("z1z1z1"), (std::vector<std::string> {}));
}

TEST(GlyphPathParser, DropsAPointTooLargeToHold)
{
    const std::string huge = "1" + std::string(308, '0');
    const auto parse = GlyphPathParser::parse("M" + huge + " 0m" + huge + " 0L1 1");
    EXPECT_EQ(glyphParsedOutline(parse.path), (std::vector<std::string> {"M 1e+308 0", "L 1 1"}));
    EXPECT_EQ(parse.problem, (GlyphPathProblem {GlyphPathProblem::Kind::outOfRange, "m", 3}));
}

// Whatever the input, the parse ends with a bounded path of finite points.
TEST(GlyphPathParser, EndsOnMalformedInput)
{
    const std::vector<std::string> inputs {"", "Z", "ZZZ 1", "Z1 2 3 4 5 6 7 8", "zzzz", "1 2 3", "-", "--", "...",
        ",,,", "m", "M1.2.3.4.5", "\xff\xfe M1 2 \xc3", "e1e1e1", "A1 1 0 0 0 1", "H", "V1 2 3",
        "M0 0A1e-300 1 0 1 1 1e-300 0", "Q", "\u0663\u0664 M \u0665", std::string(1000, 'Z') + "1"};
    for (const auto& input : inputs) {
        const auto parse = GlyphPathParser::parse(input);
        const auto tokenCount = GlyphPathParser::tokens(input).size();
        // At most four curves and a move for every token.
        EXPECT_LE(parse.path.segments().size(), 5 * tokenCount + 1) << input;
    }
}

} // namespace
} // namespace zorvi

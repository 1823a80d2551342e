#include "Insights/MetricLine.h"

#include "Support/HexDigit.h"
#include "Support/IsoDate.h"
#include "Support/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace zorvi {

namespace {

// The top-level members a metric line is read for.
enum class MetricKey { other, source, outcome, ts, words, audioMs };

MetricKey metricKey(std::string_view key)
{
    if (key == "source")
        return MetricKey::source;
    if (key == "outcome")
        return MetricKey::outcome;
    if (key == "ts")
        return MetricKey::ts;
    if (key == "words")
        return MetricKey::words;
    if (key == "audioMs")
        return MetricKey::audioMs;
    return MetricKey::other;
}

// One pass over a line that checks all of it as JSON, with the parser's own
// rules (strings of well-formed UTF-8 without control characters, escapes and
// surrogate pairs, numbers, a leading byte-order mark skipped, nesting no
// deeper than maxJsonDepth), and keeps only the wanted top-level members. The
// home page reads every line of the log when it opens: building a document
// for each would cost several times as much.
class MetricLineScanner final {
public:
    explicit MetricLineScanner(std::string_view line)
        : m_at(line.data())
        , m_end(line.data() + line.size())
    { }

    // Views into the line, or into the decoded copies below when a text has escapes.
    std::optional<std::string_view> source;
    std::optional<std::string_view> outcome;
    std::optional<std::string_view> ts;
    std::int64_t words {0};
    std::int64_t audioMs {0};

    // Whether the whole line is one JSON object.
    bool scan()
    {
        if (m_end - m_at >= 3 && std::string_view(m_at, 3) == "\xEF\xBB\xBF")
            m_at += 3;
        skipSpace();
        if (!consume('{'))
            return false;
        skipSpace();
        if (!consume('}')) {
            do {
                skipSpace();
                std::string_view key;
                if (!readText(m_decodedKey, &key))
                    return false;
                skipSpace();
                if (!consume(':'))
                    return false;
                skipSpace();
                if (!member(metricKey(key)))
                    return false;
                skipSpace();
            } while (consume(','));
            if (!consume('}'))
                return false;
        }
        skipSpace();
        // The parser takes a NUL byte for the end of its input, as after a torn
        // write that left zeros behind the line.
        return m_at == m_end || *m_at == '\0';
    }

private:
    // A member's value; a repeated key keeps its last value, as in a parsed document.
    bool member(MetricKey key)
    {
        if (key == MetricKey::other)
            return skipValue();
        const bool isText = key == MetricKey::source || key == MetricKey::outcome || key == MetricKey::ts;
        if (m_at < m_end && *m_at == '"') {
            if (!isText) {
                clear(key);
                return readString(nullptr);
            }
            std::string_view text;
            if (!readText(decodedText(key), &text))
                return false;
            textMember(key) = text;
            return true;
        }
        if (m_at < m_end && (*m_at == '-' || (*m_at >= '0' && *m_at <= '9'))) {
            std::int64_t value = 0;
            if (!readNumber(&value))
                return false;
            if (isText)
                clear(key);
            else
                numberMember(key) = value;
            return true;
        }
        // A container, a Boolean or null: a member of the wrong type.
        clear(key);
        return skipValue();
    }

    std::optional<std::string_view>& textMember(MetricKey key)
    {
        return key == MetricKey::source ? source : key == MetricKey::outcome ? outcome : ts;
    }

    std::string& decodedText(MetricKey key)
    {
        return key == MetricKey::source ? m_decodedSource : key == MetricKey::outcome ? m_decodedOutcome : m_decodedTs;
    }

    std::int64_t& numberMember(MetricKey key) { return key == MetricKey::words ? words : audioMs; }

    void clear(MetricKey key)
    {
        if (key == MetricKey::source || key == MetricKey::outcome || key == MetricKey::ts)
            textMember(key).reset();
        else
            numberMember(key) = 0;
    }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    bool consume(char expected)
    {
        if (m_at == m_end || *m_at != expected)
            return false;
        ++m_at;
        return true;
    }

    bool consumeWord(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    // Any value, containers walked without recursion.
    bool skipValue()
    {
        std::vector<char> open;
        for (;;) {
            // A value is expected here.
            if (m_at == m_end)
                return false;
            const char first = *m_at;
            bool scalar = true;
            if (first == '{' || first == '[') {
                ++m_at;
                open.push_back(first);
                if (open.size() + 1 > maxJsonDepth)
                    return false;
                skipSpace();
                if (consume(first == '{' ? '}' : ']')) {
                    open.pop_back();
                } else {
                    scalar = false;
                    if (first == '{' && !memberName())
                        return false;
                }
            } else if (first == '"') {
                if (!readString(nullptr))
                    return false;
            } else if (first == '-' || (first >= '0' && first <= '9')) {
                if (!readNumber(nullptr))
                    return false;
            } else if (!consumeWord("true") && !consumeWord("false") && !consumeWord("null")) {
                return false;
            }
            if (!scalar)
                continue;
            // After a value: the next element, or the end of one or more containers.
            for (;;) {
                if (open.empty())
                    return true;
                skipSpace();
                if (consume(',')) {
                    skipSpace();
                    if (open.back() == '{' && !memberName())
                        return false;
                    break;
                }
                if (!consume(open.back() == '{' ? '}' : ']'))
                    return false;
                open.pop_back();
            }
        }
    }

    // A key and its colon inside a skipped object, leaving the position at the value.
    bool memberName()
    {
        if (!readString(nullptr))
            return false;
        skipSpace();
        if (!consume(':'))
            return false;
        skipSpace();
        return true;
    }

    bool readHex4(char32_t* value)
    {
        if (m_end - m_at < 4)
            return false;
        char32_t result = 0;
        for (int index = 0; index < 4; ++index) {
            const int digit = hexDigitValue(m_at[index]);
            if (digit < 0)
                return false;
            result = result * 16 + static_cast<char32_t>(digit);
        }
        m_at += 4;
        *value = result;
        return true;
    }

    static void appendUtf8(std::string& out, char32_t scalar)
    {
        if (scalar < 0x80) {
            out += static_cast<char>(scalar);
        } else if (scalar < 0x800) {
            out += static_cast<char>(0xC0 | (scalar >> 6));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else if (scalar < 0x10000) {
            out += static_cast<char>(0xE0 | (scalar >> 12));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (scalar >> 18));
            out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        }
    }

    // The bytes after a lead byte that well-formed UTF-8 allows, as [low, high] of the first.
    static bool utf8Shape(unsigned char lead, int* continuation, unsigned char* low, unsigned char* high)
    {
        *low = 0x80;
        *high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            *continuation = 1;
        else if (lead == 0xE0)
            *continuation = 2, *low = 0xA0;
        else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            *continuation = 2;
        else if (lead == 0xED)
            *continuation = 2, *high = 0x9F;
        else if (lead == 0xF0)
            *continuation = 3, *low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3)
            *continuation = 3;
        else if (lead == 0xF4)
            *continuation = 3, *high = 0x8F;
        else
            return false;
        return true;
    }

    // A string at the position as a view: into the line when it has no escape
    // and no byte outside ASCII (the common case), else into `decoded`.
    bool readText(std::string& decoded, std::string_view* text)
    {
        const char* const quote = m_at;
        if (consume('"')) {
            const char* run = m_at;
            while (m_at < m_end && static_cast<unsigned char>(*m_at) >= 0x20 && static_cast<unsigned char>(*m_at) < 0x80
                && *m_at != '"' && *m_at != '\\')
                ++m_at;
            if (m_at < m_end && *m_at == '"') {
                *text = std::string_view(run, static_cast<std::size_t>(m_at - run));
                ++m_at;
                return true;
            }
        }
        m_at = quote;
        decoded.clear();
        if (!readString(&decoded))
            return false;
        *text = decoded;
        return true;
    }

    // A string at the position; its text goes to `out` when one is given.
    bool readString(std::string* out)
    {
        if (!consume('"'))
            return false;
        for (;;) {
            const char* run = m_at;
            while (m_at < m_end && static_cast<unsigned char>(*m_at) >= 0x20 && static_cast<unsigned char>(*m_at) < 0x80
                && *m_at != '"' && *m_at != '\\')
                ++m_at;
            if (out)
                out->append(run, m_at);
            if (m_at == m_end)
                return false;
            const auto byte = static_cast<unsigned char>(*m_at);
            if (byte == '"') {
                ++m_at;
                return true;
            }
            if (byte < 0x20)
                return false;
            if (byte == '\\') {
                if (!readEscape(out))
                    return false;
                continue;
            }
            int continuation = 0;
            unsigned char low = 0;
            unsigned char high = 0;
            if (!utf8Shape(byte, &continuation, &low, &high) || m_end - m_at <= continuation)
                return false;
            for (int index = 1; index <= continuation; ++index) {
                const auto next = static_cast<unsigned char>(m_at[index]);
                if (next < (index == 1 ? low : 0x80) || next > (index == 1 ? high : 0xBF))
                    return false;
            }
            if (out)
                out->append(m_at, m_at + continuation + 1);
            m_at += continuation + 1;
        }
    }

    bool readEscape(std::string* out)
    {
        ++m_at;
        if (m_at == m_end)
            return false;
        const char kind = *m_at++;
        char plain = 0;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            plain = kind;
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u': {
            char32_t scalar = 0;
            if (!readHex4(&scalar))
                return false;
            if (scalar >= 0xDC00 && scalar <= 0xDFFF)
                return false;
            if (scalar >= 0xD800 && scalar <= 0xDBFF) {
                char32_t second = 0;
                if (!consumeWord("\\u") || !readHex4(&second) || second < 0xDC00 || second > 0xDFFF)
                    return false;
                scalar = 0x10000 + ((scalar - 0xD800) << 10) + (second - 0xDC00);
            }
            if (out)
                appendUtf8(*out, scalar);
            return true;
        }
        default:
            return false;
        }
        if (out)
            *out += plain;
        return true;
    }

    // A number at the position; `value` gets what a whole-number reading of
    // it gives (0 for anything that is not a whole 64-bit integer).
    bool readNumber(std::int64_t* value)
    {
        const char* start = m_at;
        consume('-');
        if (consume('0')) {
        } else if (m_at < m_end && *m_at >= '1' && *m_at <= '9') {
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        } else {
            return false;
        }
        bool integral = true;
        if (consume('.')) {
            integral = false;
            if (!digitRun())
                return false;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            integral = false;
            ++m_at;
            if (!consume('+'))
                consume('-');
            if (!digitRun())
                return false;
        }
        const auto whole = wholeNumber(std::string_view(start, static_cast<std::size_t>(m_at - start)), integral);
        if (!whole)
            return false;
        if (value)
            *value = *whole;
        return true;
    }

    bool digitRun()
    {
        const char* start = m_at;
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at != start;
    }

    // As the parser reads it: a 64-bit integer when it fits, an unsigned one
    // above that (not whole here), else a double, which counts when it is whole
    // and inside the signed range. A number too large for a double is no JSON
    // to the parser: nothing then.
    static std::optional<std::int64_t> wholeNumber(std::string_view text, bool integral)
    {
        const char* const end = text.data() + text.size();
        if (integral) {
            std::int64_t signedValue = 0;
            if (const auto read = std::from_chars(text.data(), end, signedValue);
                read.ec == std::errc() && read.ptr == end)
                return signedValue;
            std::uint64_t unsignedValue = 0;
            if (const auto read = std::from_chars(text.data(), end, unsignedValue);
                read.ec == std::errc() && read.ptr == end)
                return 0;
        }
        double number = 0;
        const auto read = std::from_chars(text.data(), end, number);
        if (read.ec == std::errc::result_out_of_range)
            return overflows(text) ? std::nullopt : std::optional<std::int64_t>(0);
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (read.ec != std::errc() || read.ptr != end || !std::isfinite(number))
            return std::nullopt;
        if (std::trunc(number) != number || number < -limit || number >= limit)
            return 0;
        return static_cast<std::int64_t>(number);
    }

    // Whether a number out of a double's range is too large rather than too small:
    // its magnitude is at least 1.
    static bool overflows(std::string_view text)
    {
        if (!text.empty() && text.front() == '-')
            text.remove_prefix(1);
        const std::size_t exponentAt = text.find_first_of("eE");
        long long exponent = 0;
        if (exponentAt != std::string_view::npos) {
            std::string_view digits = text.substr(exponentAt + 1);
            const bool negative = !digits.empty() && digits.front() == '-';
            if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
                digits.remove_prefix(1);
            // Far beyond any double; a longer exponent only goes further the same way.
            for (const char digit : digits)
                exponent = std::min(exponent * 10 + (digit - '0'), 1'000'000'000LL);
            exponent = negative ? -exponent : exponent;
        }
        const std::string_view mantissa = text.substr(0, exponentAt);
        const std::size_t dot = mantissa.find('.');
        const std::string_view whole = mantissa.substr(0, dot);
        if (whole.find_first_not_of('0') != std::string_view::npos)
            return exponent + static_cast<long long>(whole.size() - whole.find_first_not_of('0')) > 0;
        const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
        const std::size_t firstDigit = fraction.find_first_not_of('0');
        return firstDigit != std::string_view::npos && exponent - static_cast<long long>(firstDigit) > 0;
    }

    const char* m_at;
    const char* const m_end;
    std::string m_decodedKey {};
    std::string m_decodedSource {};
    std::string m_decodedOutcome {};
    std::string m_decodedTs {};
};

} // namespace

std::optional<MetricLine> MetricLine::read(std::string_view line, Time time)
{
    MetricLineScanner scanner(line);
    if (!scanner.scan())
        return std::nullopt;
    if (scanner.source != "app" || (scanner.outcome != "inserted" && scanner.outcome != "copied"))
        return std::nullopt;
    MetricLine counted {std::nullopt, scanner.words, scanner.audioMs};
    // The writer always gives fractional seconds; a time without them is another writer's.
    if (time == Time::read && scanner.ts && scanner.ts->size() > 19 && (*scanner.ts)[19] == '.')
        counted.ts = IsoDate::parseExact(*scanner.ts, IsoDate::Zone::utcOrOffset);
    return counted;
}

} // namespace zorvi

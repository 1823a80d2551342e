#include "Insights/MetricLine.h"

#include "Support/IsoDate.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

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

// Collects the wanted members of the top-level object while the parser checks
// the whole line. As in a parsed document, a repeated key keeps its last value.
class MetricLineReader final : public nlohmann::json_sax<Json> {
public:
    std::optional<std::string> source;
    std::optional<std::string> outcome;
    std::optional<std::string> ts;
    std::int64_t words {0};
    std::int64_t audioMs {0};
    bool isObject {false};

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t value) override { return number(value); }
    bool number_unsigned(number_unsigned_t value) override
    {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar();
        return number(static_cast<std::int64_t>(value));
    }
    bool number_float(number_float_t value, const string_t&) override
    {
        // A whole number written with a fraction or exponent still counts.
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (!std::isfinite(value) || std::trunc(value) != value || value < -limit || value >= limit)
            return scalar();
        return number(static_cast<std::int64_t>(value));
    }
    bool string(string_t& value) override
    {
        if (m_depth == 1) {
            if (std::optional<std::string>* field = textField())
                *field = std::move(value);
            else
                resetMember();
        }
        return true;
    }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            isObject = true;
        else if (m_depth == 1)
            resetMember();
        ++m_depth;
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (m_depth == 1)
            resetMember();
        ++m_depth;
        return true;
    }
    bool end_array() override
    {
        --m_depth;
        return true;
    }
    bool key(string_t& value) override
    {
        if (m_depth == 1)
            m_key = metricKey(value);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::optional<std::string>* textField()
    {
        switch (m_key) {
        case MetricKey::source:
            return &source;
        case MetricKey::outcome:
            return &outcome;
        case MetricKey::ts:
            return &ts;
        default:
            return nullptr;
        }
    }
    // A member holding something other than the type it is read as.
    void resetMember()
    {
        if (std::optional<std::string>* field = textField())
            field->reset();
        else if (m_key == MetricKey::words)
            words = 0;
        else if (m_key == MetricKey::audioMs)
            audioMs = 0;
    }
    bool scalar()
    {
        if (m_depth == 1)
            resetMember();
        return true;
    }
    bool number(std::int64_t value)
    {
        if (m_depth != 1)
            return true;
        if (m_key == MetricKey::words)
            words = value;
        else if (m_key == MetricKey::audioMs)
            audioMs = value;
        else
            resetMember();
        return true;
    }

    int m_depth {0};
    MetricKey m_key {MetricKey::other};
};

} // namespace

std::optional<MetricLine> MetricLine::read(std::string_view line, Time time)
{
    MetricLineReader reader;
    if (!Json::sax_parse(line.begin(), line.end(), &reader) || !reader.isObject)
        return std::nullopt;
    if (reader.source != "app" || (reader.outcome != "inserted" && reader.outcome != "copied"))
        return std::nullopt;
    MetricLine counted {std::nullopt, reader.words, reader.audioMs};
    // The writer always gives fractional seconds; a time without them is another writer's.
    if (time == Time::read && reader.ts && reader.ts->size() > 19 && (*reader.ts)[19] == '.')
        counted.ts = IsoDate::parseExact(*reader.ts, IsoDate::Zone::utcOrOffset);
    return counted;
}

} // namespace zorvi

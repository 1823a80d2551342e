/*
 * Supplies wall-clock time, random identifiers and the host's zone name, and converts time points
 * to and from plain numbers. The conversions go through the Unix epoch: reference-date counts are
 * shifted by a fixed offset, and the checked inverse hands over to fromUnixSeconds once the range
 * is known to fit. Nothing here keeps state of its own between calls.
 */
#include "Support/Clock.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <openssl/rand.h>
#include <random>
#include <stdexcept>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace zorvi {

Now systemNow()
{
    return [] { return std::chrono::system_clock::now(); };
}

std::string makeUuid()
{
    std::array<unsigned char, 16> bytes {};
    // RAND_bytes returns 1 on success; otherwise each byte takes the low eight bits of a
    // std::random_device draw.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(device());
    }
    // Version 4 goes into the high half of byte 6, so 0xAB becomes 0x4B; the next line sets the
    // top two bits of byte 8 to 10, so 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

NewId uuidGenerator()
{
    return [] { return makeUuid(); };
}

std::int64_t unixMilliseconds(TimePoint time)
{
    // duration_cast truncates towards zero: 1.9 ms gives 1, and a time 1.9 ms before the epoch
    // gives -1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

TimePoint fromUnixMilliseconds(std::int64_t milliseconds)
{
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(milliseconds)));
}

TimePoint fromUnixSeconds(double seconds)
{
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds)));
}

double secondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration_cast<Seconds>(to - from).count();
}

namespace {

constexpr double referenceDateUnixSeconds = 978'307'200;

} // namespace

double secondsSinceReferenceDate(TimePoint time)
{
    return std::chrono::duration_cast<Seconds>(time.time_since_epoch()).count() - referenceDateUnixSeconds;
}

std::optional<TimePoint> fromSecondsSinceReferenceDate(double seconds)
{
    // NaN compares false with both bounds below, so without this test it would reach the integer
    // conversion, which is undefined for it.
    if (std::isnan(seconds))
        return std::nullopt;
    const double unixSeconds = seconds + referenceDateUnixSeconds;
    const double earliest = std::chrono::duration_cast<Seconds>(TimePoint::min().time_since_epoch()).count();
    const double latest = std::chrono::duration_cast<Seconds>(TimePoint::max().time_since_epoch()).count();
    // The bounds round outwards as doubles, so compare before converting.
    if (unixSeconds <= earliest)
        return TimePoint::min();
    if (unixSeconds >= latest)
        return TimePoint::max();
    return fromUnixSeconds(unixSeconds);
}

std::string currentTimeZoneId()
{
    // Detects the host zone each time (TZ, then /etc/localtime) instead of ICU's cached default.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone)
        return "UTC";
    icu::UnicodeString id;
    zone->getID(id);
    std::string result;
    id.toUTF8String(result);
    // ICU names a zone it cannot identify Etc/Unknown.
    if (result.empty() || result == "Etc/Unknown")
        return "UTC";
    return result;
}

} // namespace zorvi

#include "Support/IsoDate.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Dates arrive in the service's JSON and in the preferences file. A read date
// must lie inside the clock's range and read back from its written form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto refused = IsoDate::parse(text);
    const auto clamped = IsoDate::parse(text, IsoDate::OutOfRange::clamp);
    if (refused && refused != clamped)
        __builtin_trap();
    if (clamped) {
        if (*clamped < IsoDate::earliest() || *clamped >= IsoDate::latest() + std::chrono::seconds {1})
            __builtin_trap();
        if (IsoDate::parse(IsoDate::string(*clamped)) != clamped)
            __builtin_trap();
    }
    if (const auto exact = IsoDate::parseExact(text, IsoDate::Zone::utcOnly)) {
        const auto written = IsoDate::string(*exact, IsoDate::Fraction::nanoseconds);
        if (IsoDate::parseExact(written, IsoDate::Zone::utcOnly) != exact)
            __builtin_trap();
    }
    return 0;
}

/*
 * Reads the same bytes as a history page and as an export status, and traps on a date outside the
 * clock's range or a page that doesn't match its result.
 */
#include "Service/HistoryEndpoints.h"
#include "Service/ProfileEndpoints.h"
#include "Support/IsoDate.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace {

// Dates read from the service must be dates the clock holds.
bool inRange(zorvi::TimePoint date)
{
    // The end is exclusive and a second past latest(), so latest() plus 0.9 s passes and latest()
    // plus 1 s fails.
    return date >= zorvi::IsoDate::earliest() && date < zorvi::IsoDate::latest() + std::chrono::seconds {1};
}

} // namespace

// The service's history pages and the data export's status.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto [result, page] = HistoryEndpoints::listAnswer(200, body);
    // A page comes with ok and with no other result.
    if (page.has_value() != (result == HistoryApiResult::ok))
        __builtin_trap();
    if (page) {
        for (const auto& row : page->rows) {
            if (!inRange(row.createdAt) || (row.audioExpiresAt && !inRange(*row.audioExpiresAt)))
                __builtin_trap();
        }
    }
    HistoryEndpoints::result(404, body);
    if (const auto status = ProfileEndpoints::exportStatus(200, body)) {
        if (const auto* ready = std::get_if<ExportReady>(&*status); ready && !inRange(ready->expiresAt))
            __builtin_trap();
    }
    return 0;
}

#include "Service/HistoryEndpoints.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The service's history answers (status classes, error bodies, pages of rows)
// arrive from the network: reading them must never throw, and a page comes
// only with a successful answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (int status : {200, 409, 500}) {
        const auto [result, page] = zorvi::HistoryEndpoints::listAnswer(status, body);
        if (page && result != zorvi::HistoryApiResult::ok)
            __builtin_trap();
        static_cast<void>(zorvi::HistoryEndpoints::result(status, body));
    }
    return 0;
}

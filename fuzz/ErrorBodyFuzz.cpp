/*
 * Puts one body through the separate readers of error answers and traps where two of them disagree
 * on the code.
 */
#include "Profile/ProfileAPIError.h"
#include "Wire/ErrorBody.h"
#include "Wire/ServerRefusal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Error answers of the service, as REST bodies and as refused socket upgrades.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto decoded = ErrorBody::decode(body);
    const auto code = ErrorBody::errorCode(body);
    // Checked one way only: a body that doesn't decode may still give a code or none.
    if (decoded && code != decoded->code)
        __builtin_trap();
    ServerRefusal::isUpdateRequired(426, body);
    for (const int status : {401, 404, 409, 410, 422, 426, 500})
        ProfileAPIError::from(status, body).what();
    return 0;
}

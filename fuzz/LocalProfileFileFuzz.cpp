#include "ProfileImport/LocalProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

// The local profile file may have been written by any program of the user:
// decoding must never crash, and what it accepts must be written out (as the
// import request does) and read back as a profile again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto profile = zorvi::LocalProfileFile::decode(bytes);
    if (!profile)
        return 0;
    const std::string written = zorvi::dumpJson(*profile);
    if (written.size() <= zorvi::LocalProfileFile::maxBytes && !zorvi::LocalProfileFile::decode(written))
        __builtin_trap();
    return 0;
}

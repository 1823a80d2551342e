#include "Audio/SilencedOutput.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The record of silenced outputs is read back from the preferences file, which
// anything may have written; whatever decodes must encode again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto outputs = zorvi::SilencedOutput::decodeList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (outputs)
        zorvi::SilencedOutput::encodeList(*outputs);
    return 0;
}

#include "IndicatorPlacement/IndicatorPosition.h"

#include <cstddef>
#include <cstdint>

// The stored position comes from the preferences file, which anyone can edit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zorvi::IndicatorPosition position = zorvi::IndicatorPosition::decode(zorvi::Bytes(data, data + size));
    position.encoded();
    return 0;
}

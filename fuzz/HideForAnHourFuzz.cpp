#include "Indicator/HideForAnHour.h"

#include <cstddef>
#include <cstdint>

// The hide-for-an-hour value comes from the preferences file; its date may be
// any number, far outside the clock's range included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto hide = zorvi::HideForAnHour::decode(zorvi::Bytes(data, data + size));
    if (hide) {
        hide->isHidden(zorvi::TimePoint {});
        hide->encoded();
    }
    return 0;
}

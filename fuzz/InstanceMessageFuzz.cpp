/*
 * Hands the same bytes to both InstanceMessage readers and drops their results, so only a crash or
 * an escaping exception fails the run.
 */
#include "Launch/InstanceMessage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static_cast<void>(zorvi::InstanceMessage::decode(input));
    // The sender reads the running instance's answer line.
    static_cast<void>(zorvi::InstanceMessage::readAnswer(input));
    return 0;
}

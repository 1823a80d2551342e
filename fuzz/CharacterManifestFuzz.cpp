#include "Character/CharacterManifest.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The character's manifest is read from a resource file: any bytes must decode
// or be refused, and a decoded manifest must yield its geometry without fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto manifest = zorvi::CharacterManifest::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (manifest)
        manifest->overflow({60, 35});
    return 0;
}

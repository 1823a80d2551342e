// What sway's command socket answers: a reply's header, and the tree whose
// focused window the reply names.
#include "Platform/Wayland/SwayIpc.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto header = zorvi::SwayIpc::header(bytes))
        zorvi::SwayIpc::focusedWindow(bytes.substr(zorvi::SwayIpc::headerSize, header->length));
    zorvi::SwayIpc::focusedWindow(bytes);
    return 0;
}

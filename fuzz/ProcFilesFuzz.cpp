#include "Platform/System/ProcFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Text of /proc files, which other processes shape (their command lines, the
// sockets they open). The first two bytes pick the port looked for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi::app;
    if (size < 2)
        return 0;
    const int port = data[0] << 8 | data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    for (const auto inode : ProcFiles::listeningInodes(text, port)) {
        if (inode == 0)
            __builtin_trap();
    }
    ProcFiles::socketInode(text);
    if (ProcFiles::commandLine(text).find('\0') != std::string::npos)
        __builtin_trap();
    // A start time is digits only: it goes into the relaunch script's arguments.
    if (const auto started = ProcFiles::startTime(text);
        started && (started->empty() || started->find_first_not_of("0123456789") != std::string::npos))
        __builtin_trap();
    ProcFiles::cpuTicks(text);
    return 0;
}

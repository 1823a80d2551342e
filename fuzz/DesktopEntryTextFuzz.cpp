/*
 * Passes the same arbitrary bytes to four readers of desktop entry text and discards their
 * results.
 */
#include "Output/DesktopEntryText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view has no terminating NUL, so a reader must stop at its length.
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    static_cast<void>(zorvi::DesktopEntryText::startupClass(contents));
    static_cast<void>(zorvi::DesktopEntryText::hidden(contents));
    static_cast<void>(zorvi::DesktopEntryText::value(contents, "Exec"));
    static_cast<void>(zorvi::DesktopEntryText::listsApplication(contents));
    return 0;
}

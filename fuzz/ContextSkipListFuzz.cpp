/*
 * Parses arbitrary bytes as a skip list and, if that gives a list, looks up one fixed application.
 */
#include "Output/ContextSkipList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto list = zorvi::ContextSkipList::parse(std::string_view(reinterpret_cast<const char*>(data), size)))
        list->contains("org.gnome.Terminal");
    return 0;
}

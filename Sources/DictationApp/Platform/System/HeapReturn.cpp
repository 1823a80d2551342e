#include "Platform/System/HeapReturn.h"

#include <malloc.h>

namespace zorvi::app::HeapReturn {

namespace {

// The library's own starting value for both bounds.
constexpr int largeBlock = 128 * 1024;

} // namespace

void handBackLargeBlocks()
{
    // Setting a bound keeps the library from moving either of them. Under the
    // sanitizers' allocator this does nothing, and nothing needs it to.
    mallopt(M_MMAP_THRESHOLD, largeBlock);
    mallopt(M_TRIM_THRESHOLD, largeBlock);
}

} // namespace zorvi::app::HeapReturn

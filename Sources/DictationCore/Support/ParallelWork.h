#pragma once

#include <cstddef>
#include <functional>

namespace zorvi::ParallelWork {

// Runs `work(begin, end)` over the indexes below `count`, in chunks of at most
// `chunk`, on as many threads as the processor has (up to eight, the calling
// thread among them), and returns when every chunk is done. Work too small
// for two chunks, or a processor of one core, runs on the calling thread
// alone, still chunk by chunk. The first exception a chunk
// throws is thrown here once every thread has stopped; chunks not yet started
// then do not run.
void forChunks(std::size_t count, std::size_t chunk, const std::function<void(std::size_t, std::size_t)>& work);

} // namespace zorvi::ParallelWork

/*
 * Splits a range of indexes into chunks that threads claim from a shared counter, so a thread
 * whose chunks are quick takes more of them. The calling thread runs the same loop as its helpers
 * and joins them before it looks at the stored exception.
 */
#include "Support/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zorvi::ParallelWork {

namespace {

constexpr std::size_t mostThreads = 8;

} // namespace

void forChunks(std::size_t count, std::size_t chunk, const std::function<void(std::size_t, std::size_t)>& work)
{
    chunk = std::max<std::size_t>(chunk, 1);
    // Rounds up: 10 indexes in chunks of 4 make 3 chunks, the last holding indexes 8 and 9. A
    // count of 0 makes none, and `work` is not called.
    const std::size_t chunks = (count + chunk - 1) / chunk;
    const std::size_t threads
        = std::min({chunks, mostThreads, std::max<std::size_t>(std::thread::hardware_concurrency(), 1)});
    if (threads <= 1) {
        // Chunk by chunk all the same: a chunk's work may hold as much as the
        // chunk does until it ends.
        for (std::size_t begin = 0; begin < count; begin += chunk)
            work(begin, std::min(count, begin + chunk));
        return;
    }

    std::atomic<std::size_t> next {0};
    std::atomic<bool> failed {false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto drain = [&] {
        for (std::size_t index = next++; index < chunks && !failed; index = next++) {
            try {
                work(index * chunk, std::min(count, (index + 1) * chunk));
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    try {
        // Starts at 1 because the calling thread is one of `threads`.
        for (std::size_t index = 1; index < threads; ++index)
            helpers.emplace_back(drain);
    } catch (const std::system_error&) {
        // Fewer threads than asked for still finish the work.
    }
    drain();
    // Destroying a jthread joins it, so after this no other thread touches `failure` and it can be
    // read without the lock.
    helpers.clear();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace zorvi::ParallelWork

#pragma once

#include "Platform/System/HeapReturn.h"

#include <benchmark/benchmark.h>

namespace zorvi::bench {

// The C library's settings the application starts with (`ProcessEntry`), for
// every benchmark that runs the application's code: under the library's own
// settings large blocks stay with the process, and its figures are not the application's.
inline void startAsTheApplication()
{
    app::HeapReturn::handBackLargeBlocks();
}

// Runs the registered benchmarks; the process is already set up as the application's.
inline int runRegistered(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the registered benchmarks as the application runs.
inline int run(int argc, char** argv)
{
    startAsTheApplication();
    return runRegistered(argc, argv);
}

// The same with a Qt application object of type `App` alive on the main
// thread, for benchmarks that need its event loop.
template <typename App> int runWithQt(int argc, char** argv)
{
    startAsTheApplication();
    App app(argc, argv);
    return runRegistered(argc, argv);
}

} // namespace zorvi::bench

#pragma once

#include <benchmark/benchmark.h>

namespace zorvi::bench {

// Runs the registered benchmarks with a Qt application object of type `App`
// alive on the main thread, for benchmarks that need its event loop.
template <typename App> int runWithQt(int argc, char** argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zorvi::bench

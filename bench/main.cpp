#include "QtBenchmarkMain.h"
#include <QCoreApplication>

// The socket benchmarks need a Qt event loop on the main thread.
int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QCoreApplication>(argc, argv);
}

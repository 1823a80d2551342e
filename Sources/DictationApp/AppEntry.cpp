// The entry of the application library, which the `zorvi` executable loads
// from beside itself by the name AppLibrary::entryName.
#include "Platform/System/AppLibrary.h"
#include "Shell/ProcessEntry.h"

extern "C" __attribute__((visibility("default"))) int zorvi_run_application(int argc, char** argv)
{
    return zorvi::app::ProcessEntry::run(argc, argv);
}

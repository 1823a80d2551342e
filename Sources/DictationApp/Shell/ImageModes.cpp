#include "Shell/ImageModes.h"

#include <cstdio>

namespace zorvi::app::ImageModes {

// Until the renderer is part of the build, the mode says so and fails rather
// than ending as if the images had been written.
int run(const CommandLine::Snapshot& snapshot)
{
    std::fprintf(stderr, "zorvi: --snapshot %s: the snapshot renderer is not part of this build\n",
        snapshot.folder.c_str());
    return 2;
}

int run(const CommandLine::MakeIcon& makeIcon)
{
    std::fprintf(stderr, "zorvi: --make-icon %s: the icon writer is not part of this build\n", makeIcon.path.c_str());
    return 2;
}

} // namespace zorvi::app::ImageModes

#pragma once

#include <memory>

namespace zorvi {

class LinkOpenerPort;
class SaveFilePort;
class ShareImagePort;

// What the share sheet's buttons reach. A missing one makes its buttons
// fail quietly: no picture, no file, no browser.
struct ShareEffects {
    std::shared_ptr<ShareImagePort> images;
    std::shared_ptr<SaveFilePort> files;
    std::shared_ptr<LinkOpenerPort> links;
};

} // namespace zorvi

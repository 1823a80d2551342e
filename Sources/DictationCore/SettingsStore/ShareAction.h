#pragma once

namespace zorvi {

// The buttons of the share sheet.
enum class ShareAction {
    copyImage,
    savePng,
    shareToX,
    shareToLinkedIn,
};

} // namespace zorvi

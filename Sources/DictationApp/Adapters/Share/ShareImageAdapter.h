#pragma once

#include "SettingsStore/ShareImagePort.h"

namespace zorvi::app {

// The share sheet's pictures drawn by `ShareImage`, copied to this desktop's clipboard.
class ShareImageAdapter final : public ShareImagePort {
public:
    std::optional<Bytes> png(const ShareCard& card, Lang lang, bool dark) override;
    bool copy(const ShareCard& card, Lang lang, bool dark) override;
};

} // namespace zorvi::app

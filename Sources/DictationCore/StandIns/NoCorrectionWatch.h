#pragma once

#include "Ports/CorrectionWatchPort.h"

namespace zorvi {

// Watches nothing. The default wherever none is given.
class NoCorrectionWatch final : public CorrectionWatchPort {
public:
    void watch(const std::string&, const AppContext&) override { }
    void stopWatching() override { }
};

} // namespace zorvi

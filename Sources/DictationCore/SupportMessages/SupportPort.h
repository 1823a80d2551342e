#pragma once

#include "SupportMessages/SupportAnswer.h"
#include "SupportMessages/SupportMessage.h"

#include <functional>

namespace zorvi {

// The service's support inbox. The completion runs once, on the main thread.
class SupportPort {
public:
    virtual ~SupportPort() = default;

    virtual void send(const SupportMessage& message, std::function<void(SupportAnswer)> completion) = 0;
};

} // namespace zorvi

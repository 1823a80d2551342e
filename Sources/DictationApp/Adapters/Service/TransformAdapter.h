#pragma once

#include "Transform/TransformPort.h"

#include <memory>

namespace zorvi::app {

class ProfileClient;

// Built-in and custom transforms through the service. The completion runs
// exactly once, on the main thread; there is no deadline beyond the request's
// own time-out, so a caller that needs a shorter one keeps its own timer.
class TransformAdapter final : public TransformPort {
public:
    explicit TransformAdapter(std::shared_ptr<ProfileClient> client);

    void transform(const TransformRequest& request, std::function<void(TransformOutcome)> completion) override;

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app

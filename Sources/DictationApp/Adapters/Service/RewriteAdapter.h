#pragma once

#include "Support/Clock.h"
#include "Transform/RewritePort.h"

#include <functional>
#include <memory>

namespace zorvi::app {

class ProfileClient;

struct RewriteAdapterOptions {
    // How long a rewrite may take before it counts as failed.
    Seconds deadline {20};
    // Runs `work` after `delay` on the main thread; by default a single-shot timer.
    std::function<void(Seconds delay, std::function<void()> work)> after;
};

// Command mode's rewrites through the service. The completion runs exactly
// once, on the main thread: with the answer, or with `failed` at the deadline,
// when the request still in flight is abandoned.
class RewriteAdapter final : public RewritePort {
public:
    explicit RewriteAdapter(std::shared_ptr<ProfileClient> client, RewriteAdapterOptions options = {});

    void rewrite(const RewriteRequest& request, std::function<void(RewriteOutcome)> completion) override;

private:
    std::shared_ptr<ProfileClient> m_client;
    RewriteAdapterOptions m_options;
};

} // namespace zorvi::app

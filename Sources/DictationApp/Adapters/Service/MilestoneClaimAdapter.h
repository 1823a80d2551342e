#pragma once

#include "Milestones/Milestone.h"

#include <functional>
#include <memory>
#include <optional>

namespace zorvi::app {

class ProfileClient;

// Claims a reached milestone with the service.
class MilestoneClaimAdapter final {
public:
    explicit MilestoneClaimAdapter(std::shared_ptr<ProfileClient> client);

    // The completion runs once, on the main thread, with the service's
    // "claimed", or nothing when there was no readable answer.
    void claim(const Milestone& milestone, std::function<void(std::optional<bool>)> completion);

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app

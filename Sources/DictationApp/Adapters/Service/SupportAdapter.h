#pragma once

#include "SupportMessages/SupportPort.h"

#include <memory>

namespace zorvi::app {

class ProfileClient;

// Support messages through the service; the completion runs once, on the main thread.
class SupportAdapter final : public SupportPort {
public:
    explicit SupportAdapter(std::shared_ptr<ProfileClient> client);

    void send(const SupportMessage& message, std::function<void(SupportAnswer)> completion) override;

private:
    std::shared_ptr<ProfileClient> m_client;
};

} // namespace zorvi::app

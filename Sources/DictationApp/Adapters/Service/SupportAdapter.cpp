/*
 * Starts the client's support request and passes the resulting task to `completeOnMain`, together
 * with the client and the caller's completion.
 */
#include "Adapters/Service/SupportAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"

namespace zorvi::app {

SupportAdapter::SupportAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void SupportAdapter::send(const SupportMessage& message, std::function<void(SupportAnswer)> completion)
{
    completeOnMain(m_client, m_client->sendSupport(message), std::move(completion));
}

} // namespace zorvi::app

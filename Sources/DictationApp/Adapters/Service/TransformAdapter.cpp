/*
 * Turns the client's transform call, which yields text or throws, into one outcome value.
 * `outcomeOf` awaits the call and maps an exception to an outcome, and `completeOnMain` receives
 * that task with the caller's completion.
 */
#include "Adapters/Service/TransformAdapter.h"

#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"
#include "Service/ProfileEndpoints.h"

namespace zorvi::app {

namespace {

// Takes its parameters by value, so the suspended coroutine holds its own copies.
QCoro::Task<TransformOutcome> outcomeOf(std::shared_ptr<ProfileClient> client, TransformRequest request)
{
    std::exception_ptr error;
    try {
        // Awaited on its own line: an await inside a braced initialiser miscompiles with GCC 12.
        std::string text = co_await client->transform(std::move(request));
        co_return Transformed {std::move(text)};
    } catch (...) {
        error = std::current_exception();
    }
    co_return ProfileEndpoints::transformOutcome(error);
}

} // namespace

TransformAdapter::TransformAdapter(std::shared_ptr<ProfileClient> client)
    : m_client(std::move(client))
{ }

void TransformAdapter::transform(const TransformRequest& request, std::function<void(TransformOutcome)> completion)
{
    completeOnMain(m_client, outcomeOf(m_client, request), std::move(completion));
}

} // namespace zorvi::app

#include "Adapters/Service/RewriteAdapter.h"

#include "Profile/ProfileAPIError.h"
#include "Adapters/Service/CompleteOnMain.h"
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/RequestCancel.h"

#include <QTimer>

namespace zorvi::app {

namespace {

// Whichever of the answer and the deadline comes first takes the completion;
// the other finds it gone. Touched only on the main thread.
class Once {
public:
    explicit Once(std::function<void(RewriteOutcome)> completion)
        : m_completion(std::move(completion))
    { }

    // True when this call ran the completion.
    bool call(RewriteOutcome outcome)
    {
        if (!m_completion)
            return false;
        auto completion = std::move(m_completion);
        m_completion = nullptr;
        completion(std::move(outcome));
        return true;
    }

private:
    std::function<void(RewriteOutcome)> m_completion;
};

QCoro::Task<> run(std::shared_ptr<ProfileClient> client, RewriteRequest request, std::shared_ptr<Once> once,
    std::shared_ptr<RequestCancel> cancel)
{
    RewriteOutcome outcome = RewriteFailed {};
    try {
        outcome = co_await client->rewrite(std::move(request), std::move(cancel));
    } catch (const ProfileAPIError& error) {
        if (error.as<ProfileAPIError::UpdateRequired>())
            outcome = RewriteUpdateRequired {};
    } catch (...) {
        // Decoding errors and everything else end as `failed`.
    }
    completeOnMain(
        std::function<void(RewriteOutcome)>([once](RewriteOutcome result) { once->call(std::move(result)); }),
        std::move(outcome));
}

} // namespace

RewriteAdapter::RewriteAdapter(std::shared_ptr<ProfileClient> client, RewriteAdapterOptions options)
    : m_client(std::move(client))
    , m_options(std::move(options))
{
    if (!m_options.after) {
        m_options.after = [](Seconds delay, std::function<void()> work) {
            QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(delay),
                QCoreApplication::instance(), std::move(work));
        };
    }
}

void RewriteAdapter::rewrite(const RewriteRequest& request, std::function<void(RewriteOutcome)> completion)
{
    auto once = std::make_shared<Once>(std::move(completion));
    auto cancel = std::make_shared<RequestCancel>();
    run(m_client, request, once, cancel);
    // GCC 12 at -O3 takes the moved outcome's text for read while it holds no text.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    m_options.after(m_options.deadline, [once, cancel] {
        if (once->call(RewriteFailed {}))
            cancel->cancel();
    });
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

} // namespace zorvi::app

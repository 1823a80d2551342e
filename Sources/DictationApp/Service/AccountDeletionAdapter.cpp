/*
 * Supplies the Qt side of an account deletion: the request through the client, and a one-second
 * timer as the pause when the caller gives none. AccountDeletion::run drives both and reports the
 * outcome.
 */
#include "Service/AccountDeletionAdapter.h"

#include "Service/CompleteOnMain.h"
#include "Service/ProfileClient.h"

#include <QTimer>

namespace zorvi::app {

void AccountDeletionAdapter::run(std::shared_ptr<ProfileClient> client,
    std::function<void(AccountDeletion::Outcome)> done, AccountDeletion::BeforeRetry pause)
{
    if (!pause) {
        pause = [](std::function<void()> resume) {
            // Tied to the application object, so the retry does not fire once that is gone.
            QTimer::singleShot(std::chrono::seconds(1), QCoreApplication::instance(), std::move(resume));
        };
    }
    AccountDeletion::run(
        [client](std::function<void(std::exception_ptr)> answer) {
            // Any epoch: the deletion is this application's own request.
            answerOrFailure(client, client->deleteAccount(std::nullopt), std::move(answer));
        },
        std::move(pause), std::move(done));
}

} // namespace zorvi::app

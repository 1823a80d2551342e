#pragma once

#include "Profile/AccountDeletion.h"

#include <functional>
#include <memory>

namespace zorvi::app {

class ProfileClient;

// Deletes the signed-in account through the service: the deletion request,
// and after a could-not-close answer one more after a pause of one second.
// `done` runs once, on the main thread. The caller holds the sign-out gate
// around it.
namespace AccountDeletionAdapter {

void run(std::shared_ptr<ProfileClient> client, std::function<void(AccountDeletion::Outcome)> done,
    AccountDeletion::BeforeRetry pause = {});

} // namespace AccountDeletionAdapter

} // namespace zorvi::app

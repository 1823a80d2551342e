#pragma once

namespace zorvi {

// How sending a support message ended.
enum class SupportAnswer {
    sent,
    rateLimited,
    signedOut,
    invalid,
    failed,
};

// The answer for the status of the service's reply.
SupportAnswer supportAnswer(int status);

} // namespace zorvi

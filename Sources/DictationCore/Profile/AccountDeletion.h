#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// Deletes the account on the service, retrying exactly once when the service
// answers that it could not close the account.
namespace AccountDeletion {

// The error code of the one answer that is retried (with status 502).
inline constexpr std::string_view closeFailedCode = "account_delete_failed";

// The account was not deleted. `closeFailed`: at least one attempt got the
// could-not-close answer; `serverMessage`: that answer's text, when not empty.
struct Failed {
    bool closeFailed {false};
    std::optional<std::string> serverMessage {};
    bool operator==(const Failed&) const = default;
};

struct Deleted {
    bool operator==(const Deleted&) const = default;
};

using Outcome = std::variant<Failed, Deleted>;

// One deletion request: calls its completion with nothing on success or with
// what it threw.
using Attempt = std::function<void(std::function<void(std::exception_ptr)> done)>;
// Awaited once before the retry (the caller passes a short pause).
using BeforeRetry = std::function<void(std::function<void()> done)>;

// Never fails: every error of an attempt ends in an outcome.
void run(Attempt attempt, BeforeRetry beforeRetry, std::function<void(Outcome)> done);

} // namespace AccountDeletion

} // namespace zorvi

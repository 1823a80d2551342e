#pragma once

#include "Profile/ProfileAPIError.h"
#include "Profile/ProfileView.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace zorvi {

// Runs a profile write and, when the service answers that the client's revision
// is stale, runs it once more against the service's revision. A second conflict,
// and every other failure, is passed on unchanged.
namespace ProfileRetry {

// The revision to run again with: that of the profile in a conflict, none for any other failure.
std::optional<std::int64_t> retryRevision(const std::exception_ptr& failure);

// `write(revision)` returns the service's profile or throws.
template <typename Write> ProfileView perform(std::int64_t revision, Write&& write)
{
    std::optional<std::int64_t> again;
    try {
        return write(revision);
    } catch (...) {
        again = retryRevision(std::current_exception());
        if (!again)
            throw;
    }
    return write(*again);
}

// The same for a write that answers through a completion: `write(revision, done)`
// calls `done` once with the service's profile or the failure.
using Outcome = std::variant<ProfileView, std::exception_ptr>;
using Done = std::function<void(Outcome)>;

template <typename Write> void performAsync(std::int64_t revision, Write write, Done done)
{
    auto retry = [write, done](Outcome first) mutable {
        if (const auto* failure = std::get_if<std::exception_ptr>(&first)) {
            if (auto again = retryRevision(*failure)) {
                write(*again, std::move(done));
                return;
            }
        }
        done(std::move(first));
    };
    write(revision, Done(std::move(retry)));
}

} // namespace ProfileRetry

} // namespace zorvi

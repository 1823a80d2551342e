/*
 * Keeps one mutex-guarded record for the whole process: the bus names that left a call unanswered,
 * and the one last found in front. A look at the applications writes both and asks `noted` which
 * ones to skip.
 */
#include "Platform/Accessibility/SilentApplications.h"

#include <mutex>
#include <set>

namespace zorvi::SilentApplications {

namespace {

struct Noted {
    std::mutex lock;
    std::set<std::string> names;
    std::optional<std::string> inFront;
};

Noted& kept()
{
    // Never destroyed: a search thread may still look while the process ends.
    static auto& silent = *new Noted();
    return silent;
}

} // namespace

void forget()
{
    Noted& silent = kept();
    const std::lock_guard guard(silent.lock);
    silent.names.clear();
    silent.inFront.reset();
}

void note(const std::string& busName)
{
    Noted& silent = kept();
    const std::lock_guard guard(silent.lock);
    silent.names.insert(busName);
}

void foundInFront(std::optional<std::string> busName)
{
    Noted& silent = kept();
    const std::lock_guard guard(silent.lock);
    silent.inFront = std::move(busName);
}

bool noted(const std::string& busName)
{
    Noted& silent = kept();
    const std::lock_guard guard(silent.lock);
    // The front application's name stays in the set, so its exemption ends once another name is
    // stored. An empty `inFront` differs from every name, so then membership alone decides.
    return silent.names.count(busName) > 0 && silent.inFront != busName;
}

} // namespace zorvi::SilentApplications

/*
 * Checks which step follows a REST answer, given its status and whether the request was already
 * retried. Only 401 depends on the retry flag, so a request is repeated with a renewed token at
 * most once.
 */
#include "Service/RestAuthPolicy.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(RestAuthPolicy, StepsForTheSignInStatusesAndDoneForTheRest)
{
    using Step = RestAuthPolicy::Step;
    struct Case {
        int status;
        bool retried;
        Step step;
    };
    const Case cases[] = {
        {503, false, Step::fail},
        {503, true, Step::fail},
        {410, false, Step::signOut},
        {410, true, Step::signOut},
        {401, false, Step::retryWithRenewedToken},
        {401, true, Step::fail},
        {200, false, Step::done},
        {0, false, Step::done},
        {403, false, Step::done},
        {426, true, Step::done},
        {500, false, Step::done},
        {502, true, Step::done},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestAuthPolicy::after(c.status, c.retried), c.step) << c.status << " retried " << c.retried;
}

} // namespace
} // namespace zorvi

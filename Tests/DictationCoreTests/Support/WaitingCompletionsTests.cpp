#include "Support/WaitingCompletions.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(WaitingCompletions, ACompletionMayMakeTheNextRequest)
{
    WaitingCompletions<int> waiting;
    std::vector<std::string> answered;
    // Each answer asks again, as a retry does, while the list is being changed.
    std::function<void(std::string)> ask = [&](std::string id) {
        waiting.add(id, [&, id](int outcome) {
            answered.push_back(id + "=" + std::to_string(outcome));
            if (id.size() < 3)
                ask(id + "+");
        });
    };
    ask("a");
    ask("b");

    EXPECT_TRUE(waiting.complete("b", 1));
    EXPECT_EQ(waiting.size(), 2U);
    EXPECT_TRUE(waiting.completeOldest(2));
    EXPECT_TRUE(waiting.complete("a+", 3));
    EXPECT_FALSE(waiting.complete("a+", 4));
    EXPECT_EQ(answered, (std::vector<std::string> {"b=1", "a=2", "a+=3"}));
    EXPECT_EQ(waiting.size(), 2U); // "b+" and "a++"
}

} // namespace
} // namespace zorvi

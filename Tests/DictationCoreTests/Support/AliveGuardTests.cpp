/*
 * Wraps a callback so that it can outlive its guard: calls made after the guard's destruction do
 * nothing. The callback and token are declared outside the inner scope so both can be tried
 * afterwards.
 */
#include "Support/AliveGuard.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zorvi {
namespace {

TEST(AliveGuard, CallbacksRunOnlyWhileTheGuardLives)
{
    std::string heard;
    std::function<void(std::string)> callback;
    std::optional<AliveGuard::Token> token;
    {
        AliveGuard guard;
        callback = guard.weakly([&heard](const std::string& text) { heard += text; });
        token = guard.token();
        callback("before ");
        EXPECT_TRUE(token->alive());
    }
    callback("after");
    EXPECT_EQ(heard, "before ");
    EXPECT_FALSE(token->alive());
}

} // namespace
} // namespace zorvi

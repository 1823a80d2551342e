/*
 * Answers token asks and renewals in tests: both are counted, then go through respond, which calls
 * the body at once or, while `deferred`, queues it for answerPending. The test scripts the answers
 * through the public fields and reads the counts and deletions back.
 */
#pragma once

#include "Auth/AccessTokenSource.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvi::test {

// A token source that answers from a script: `token` for every ask,
// `renewals` in order for every renewal (nothing once they run out). With
// `deferred`, asks wait until `answerPending`.
class FakeTokens final : public AccessTokenSource {
public:
    explicit FakeTokens(std::optional<std::string> current = std::string("token-1"))
        : token(std::move(current))
    { }

    void withAccessToken(TokenBody body) override
    {
        ++asks;
        respond(std::move(body), token);
    }

    void handleUnauthorized(TokenBody body) override
    {
        ++renewalCount;
        std::optional<std::string> renewed;
        if (!renewals.empty()) {
            // An empty optional queued here answers like a queue run out. `token` stays as it was,
            // so later asks still get the old one.
            renewed = renewals.front();
            renewals.pop_front();
        }
        respond(std::move(body), renewed);
    }

    bool isSignedOut() const override { return signedOut; }
    int sessionEpoch() const override { return epoch; }

    void accountDeleted(bool confirmed, int atEpoch) override
    {
        deletions.emplace_back(confirmed, atEpoch);
        if (onAccountDeleted)
            onAccountDeleted();
    }

    void answerPending()
    {
        // Taken out first: a body that asks again while `deferred` joins the emptied queue, not
        // the one being walked, and waits for the next call.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& [body, value] : pending)
            body(value);
    }

    std::optional<std::string> token;
    std::deque<std::optional<std::string>> renewals;
    bool signedOut {false};
    int epoch {1};
    bool deferred {false};
    int asks {0};
    int renewalCount {0};
    std::vector<std::pair<bool, int>> deletions;
    std::function<void()> onAccountDeleted;

private:
    void respond(TokenBody body, std::optional<std::string> value)
    {
        // The value is fixed at the ask; changing `token` later does not alter it.
        if (deferred)
            m_pending.emplace_back(std::move(body), std::move(value));
        else
            body(std::move(value));
    }

    std::vector<std::pair<TokenBody, std::optional<std::string>>> m_pending;
};

} // namespace zorvi::test

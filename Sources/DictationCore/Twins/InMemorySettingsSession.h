#pragma once

#include "Profile/AccountInfo.h"
#include "Profile/SettingsSessionPort.h"

#include <vector>

namespace zorvi {

// A settings session without a settings store: a number the owner bumps to
// stand for a sign-in change, and the accounts handed to it, in order.
class InMemorySettingsSession final : public SettingsSessionPort {
public:
    int session() const override { return m_session; }
    void noteAccount(const AccountInfo& account) override { m_accounts.push_back(account); }

    void bump() { ++m_session; }
    const std::vector<AccountInfo>& accounts() const { return m_accounts; }

private:
    int m_session {0};
    std::vector<AccountInfo> m_accounts {};
};

} // namespace zorvi

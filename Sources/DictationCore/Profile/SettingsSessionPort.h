#pragma once

namespace zorvi {

struct AccountInfo;

// What the settings store offers to account work that runs beside it: the
// session number it bumps at every sign-in and sign-out, so that late results
// of an earlier session are dropped, and a place to hand a fetched account.
class SettingsSessionPort {
public:
    virtual ~SettingsSessionPort() = default;

    virtual int session() const = 0;
    virtual void noteAccount(const AccountInfo& account) = 0;
};

} // namespace zorvi

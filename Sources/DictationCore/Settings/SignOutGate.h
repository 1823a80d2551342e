#pragma once

#include "Support/AliveGuard.h"

#include <functional>
#include <optional>

namespace zorvi {

// Decides what an account-deleted report leads to: ignore it (it belongs to
// an older sign-in), keep it while this application deletes the account
// itself, finish the deletion on the service once, or sign out at once.
// One instance, shared by the application, the settings store and the token
// source; main thread only.
class SignOutGate {
public:
    using Action = std::function<void()>;
    using CurrentEpoch = std::function<int()>;
    // Asks the service to finish deleting the account of an epoch; the
    // completion gets true when that succeeded.
    using FinishDeletion = std::function<void(int epoch, std::function<void(bool)> completion)>;

    SignOutGate(Action signOut, CurrentEpoch currentEpoch, FinishDeletion finishDeletion, Action afterDeleted);
    SignOutGate(const SignOutGate&) = delete;
    SignOutGate& operator=(const SignOutGate&) = delete;

    void accountDeleted(bool confirmed, std::optional<int> epoch);
    void hold();
    // Releases the hold and answers whether a report arrived meanwhile.
    bool end();

    bool isHolding() const { return m_isHolding; }
    bool heldSignOut() const { return m_heldSignOut; }

private:
    Action m_signOut;
    CurrentEpoch m_currentEpoch;
    FinishDeletion m_finishDeletion;
    Action m_afterDeleted;
    bool m_finishing {false};
    bool m_isHolding {false};
    bool m_heldSignOut {false};
    // The finisher's completion holds the gate weakly: an answer after the
    // gate is gone does nothing.
    AliveGuard m_alive {};
};

} // namespace zorvi

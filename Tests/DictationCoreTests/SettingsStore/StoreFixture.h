/*
 * Gives store tests a settings store whose service answers, preferences, time and timers are all
 * under the test's control. The store's profile changes are written down as revision numbers, so a
 * test can compare what was installed and in which order.
 */
#pragma once

#include "SettingsStore/FakeProfileService.h"
#include "SettingsStore/SettingsStore.h"
#include "TestSupport/ManualTimers.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi::test {

// A store over the fake service, in-memory preferences and a clock the test moves.
class StoreFixture : public testing::Test {
protected:
    // Runs before any member is destroyed, so the service lets go of its open calls while the
    // store still exists.
    ~StoreFixture() override { service->dropOpenCalls(); }

    std::unique_ptr<SettingsStore> makeStore()
    {
        auto made = std::make_unique<SettingsStore>(SettingsStore::Collaborators {
            service,
            defaults,
            [this] { return clock; },
            [this] { return "toast-" + std::to_string(++ids); },
            timers.after(),
        });
        // Captures the raw pointer because `made` is moved out on return; the store itself stays
        // at the same address.
        made->onChange = [this, store = made.get()](StoreChange change) {
            if (change == StoreChange::profile)
                installed.push_back(store->profile() ? store->profile()->revision : -1);
        };
        return made;
    }

    // Signed in with revision `revision` installed.
    void loadProfile(std::int64_t revision)
    {
        store->load();
        service->answer(profileAt(revision));
        // Forgets the setup's own installation, so a test sees only later ones.
        installed.clear();
    }

    std::string toastText() const { return store->toast() ? store->toast()->text : ""; }

    std::shared_ptr<FakeProfileService> service {std::make_shared<FakeProfileService>()};
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    // Read through a callback on each use, so assigning it takes effect at once. It is separate
    // from `timers`: moving one does not move the other.
    TimePoint clock {std::chrono::seconds(1'700'000'000)};
    int ids {0};
    ManualTimers timers;
    // The revision of every installed profile, -1 for none.
    std::vector<std::int64_t> installed;
    // Must stay last: makeStore() uses the members above, and the store is then destroyed before
    // them.
    std::unique_ptr<SettingsStore> store {makeStore()};
};

} // namespace zorvi::test

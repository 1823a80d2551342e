#pragma once

#include "Kit/KitTestSupport.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "SettingsStore/FakeProfileService.h"
#include "TestSupport/ManualTimers.h"
#include "Twins/InMemoryDefaults.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvi::test {

// A settings store object over the fake service, in-memory preferences, a
// fixed clock and timers the test runs.
class WindowsFixture : public testing::Test {
protected:
    // A call left waiting holds its completion, which holds the service.
    ~WindowsFixture() override { service->dropOpenCalls(); }

    std::unique_ptr<app::SettingsStoreObject> makeStore(Lang lang = Lang::en)
    {
        defaults->set(CachedSettings::uiLanguageKey, std::string(lang == Lang::ar ? "ar" : "en"));
        return std::make_unique<app::SettingsStoreObject>(SettingsStore::Collaborators {
            service,
            defaults,
            [this] { return clock; },
            [this] { return "id-" + std::to_string(++ids); },
            timers.after(),
        });
    }

    SettingsStore& core() { return object->store(); }

    // Loads a profile so that writes go out at once.
    void loadProfile()
    {
        core().load();
        service->answer(profileAt(5));
    }

    std::shared_ptr<FakeProfileService> service {std::make_shared<FakeProfileService>()};
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    TimePoint clock {std::chrono::seconds(1'700'000'000)};
    int ids {0};
    ManualTimers timers;
    std::unique_ptr<app::SettingsStoreObject> object {makeStore()};
};

inline QString qs(std::string_view text)
{
    return app::qtText(text);
}

} // namespace zorvi::test

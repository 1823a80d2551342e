#pragma once

#include "Audio/MicDevice.h"
#include "Audio/MicSettings.h"
#include "Ports/MicrophoneManagerPort.h"
#include "Support/Clock.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

class MicAskedPort;
class MicSettingsPort;
class NoticePort;
struct MicEvent;

// A device identifier chosen under an earlier storage scheme, and how to remove
// it once it has been taken over.
struct LegacyMicChoice {
    std::function<std::optional<std::string>()> chosenId {[] { return std::nullopt; }};
    std::function<void()> clear {[] {}};
};

// The user's answer to the offer of a newly connected microphone.
enum class SwitchAnswer { switchTo, stay };

// Chooses the microphone a dictation records from, keeps the user's microphone
// preferences, follows devices that come and go, and offers to switch to a
// newly connected microphone once it has stayed for a few seconds. Main thread only.
class MicrophoneManager final : public MicrophoneManagerPort {
public:
    // How long a device must stay connected, or stay gone, before the manager reacts.
    static constexpr Seconds reconnectWindow {4};
    // At most this many offered device identifiers are remembered.
    static constexpr std::size_t askedLimit {200};

    using DeviceList = std::function<std::vector<MicDevice>()>;

    using LegacyChoice = LegacyMicChoice;

    // Without `notices` no switch is offered. Without `now` every delayed
    // reaction happens at once; with it, `tick()` runs those that are due.
    MicrophoneManager(std::shared_ptr<MicSettingsPort> store, DeviceList devices, std::shared_ptr<NoticePort> notices,
        std::shared_ptr<MicAskedPort> asked, Now now, LegacyChoice legacy = {});

    std::vector<MicDevice> devices() const { return m_list(); }
    // The device a dictation would use now.
    std::optional<MicDevice> pick() const;

    MicStart startChoice() override;
    void setOnInUseDisconnected(std::function<void()> action) override { m_onInUseDisconnected = std::move(action); }

    // None returns to auto-detect.
    void choose(const std::optional<std::string>& name);
    void prefer(const std::string& name);
    void forget(const std::string& name);
    void reorder(const std::vector<std::string>& names);

    // After every change of the system's device list.
    void devicesChanged();
    void handle(const MicEvent& event);
    void answerSwitch(const std::string& name, SwitchAnswer answer);
    // The application's periodic tick: runs the delayed reactions that are due.
    void tick();
    bool awaitsTick() const { return !m_pending.empty(); }

    const MicSettings& settings() const { return m_settings; }
    const std::optional<MicDevice>& inUse() const { return m_inUse; }

private:
    enum class Reaction { offer, withdraw };
    struct Pending {
        std::string name;
        int number;
        TimePoint due;
        Reaction reaction;
    };

    void save();
    void resolveLegacy(const std::vector<MicDevice>& devices);
    int takeNumber(const std::string& name);
    void schedule(const std::string& name, int number, Reaction reaction);
    void react(const std::string& name, Reaction reaction);
    void offerSwitch(const std::string& name);
    void withdrawIfGone(const std::string& name);
    void inUseLeft();

    std::shared_ptr<MicSettingsPort> m_store;
    DeviceList m_list;
    std::shared_ptr<NoticePort> m_notices;
    std::shared_ptr<MicAskedPort> m_askedStore;
    Now m_now;
    LegacyChoice m_legacy;
    std::vector<MicDevice> m_known {};
    MicSettings m_settings {};
    std::optional<MicDevice> m_inUse {};
    std::function<void()> m_onInUseDisconnected {};
    std::set<std::string> m_prompted {};
    std::vector<std::string> m_asked {};
    std::map<std::string, int> m_changes {};
    int m_changeCount {0};
    std::vector<Pending> m_pending {};
};

} // namespace zorvi

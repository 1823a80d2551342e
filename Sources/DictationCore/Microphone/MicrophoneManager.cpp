/*
 * Decides which microphone a dictation uses and offers a switch when a new one is connected. The
 * choice comes from the saved ranking and an optional chosen name, applied to a fresh device list
 * each time. devicesChanged() compares that list with the last known one and schedules a reaction
 * for each event; tick() carries it out after a waiting time, unless the same name has changed
 * again. Offers made are remembered by device identifier, so that a device is not offered at every
 * reconnection.
 */
#include "Microphone/MicrophoneManager.h"

#include "Microphone/MicAskedPort.h"
#include "Microphone/MicEvent.h"
#include "Microphone/MicSettingsPort.h"
#include "Notices/NoticePort.h"

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

// The result points into the given vector, so the caller must keep that vector alive while using
// it.
const MicDevice* firstNamed(const std::vector<MicDevice>& devices, const std::string& name)
{
    const auto found
        = std::find_if(devices.begin(), devices.end(), [&](const MicDevice& device) { return device.name == name; });
    return found == devices.end() ? nullptr : &*found;
}

} // namespace

MicrophoneManager::MicrophoneManager(std::shared_ptr<MicSettingsPort> store, DeviceList devices,
    std::shared_ptr<NoticePort> notices, std::shared_ptr<MicAskedPort> asked, Now now, LegacyChoice legacy)
    : m_store(std::move(store))
    , m_list(std::move(devices))
    , m_notices(std::move(notices))
    , m_askedStore(std::move(asked))
    , m_now(std::move(now))
    , m_legacy(std::move(legacy))
{
    m_asked = m_askedStore->load();
    // Devices present at construction are the baseline of the first comparison, so they do not
    // count as newly connected.
    m_known = m_list();
    if (auto stored = m_store->load()) {
        m_settings = std::move(*stored);
    } else {
        m_settings = MicSettings::initial(m_known);
        save();
    }
    resolveLegacy(m_known);
}

std::optional<MicDevice> MicrophoneManager::pick() const
{
    return m_settings.ranking.pick(m_list(), m_settings.chosenName);
}

MicStart MicrophoneManager::startChoice()
{
    const std::vector<MicDevice> devices = m_list();
    m_inUse = m_settings.ranking.pick(devices, m_settings.chosenName);
    if (m_inUse) {
        // With "A" chosen but absent, the ranking may pick "B", and the caller learns that the
        // choice was not met.
        const bool chosenMissing = m_settings.chosenName && *m_settings.chosenName != m_inUse->name;
        return MicStart {MicStart::Open {*m_inUse, chosenMissing}};
    }
    // A physical device that is listed but unusable selects the closed-lid notice instead of the
    // one for no microphone.
    const bool lidClosed = std::any_of(
        devices.begin(), devices.end(), [](const MicDevice& device) { return device.unusable && !device.isVirtual(); });
    return MicStart {MicStart::None {lidClosed ? NoticeKind::micLidClosed : NoticeKind::noMicrophone}};
}

void MicrophoneManager::choose(const std::optional<std::string>& name)
{
    m_settings.chosenName = name;
    if (name)
        m_settings.ranking.moveToTop(*name);
    save();
    // An explicit choice settles all open offers. The set is emptied before the first withdrawal,
    // and the loop walks its own copy.
    for (const std::string& prompted : std::exchange(m_prompted, {})) {
        if (m_notices)
            m_notices->withdraw(Notice::switchMicrophone(prompted));
    }
}

void MicrophoneManager::prefer(const std::string& name)
{
    m_settings.ranking.moveToTop(name);
    // Without an explicit choice only the ranking changes, and the automatic pick stays in effect.
    if (m_settings.chosenName)
        m_settings.chosenName = name;
    save();
}

void MicrophoneManager::forget(const std::string& name)
{
    m_settings.ranking.forget(name);
    if (m_settings.chosenName == name)
        m_settings.chosenName.reset();
    save();
}

void MicrophoneManager::reorder(const std::vector<std::string>& names)
{
    m_settings.ranking.order = MicRanking::cleaned(names);
    save();
}

void MicrophoneManager::devicesChanged()
{
    std::vector<MicDevice> devices = m_list();
    const std::vector<MicEvent> events = MicEvent::diff(m_known, devices);
    // Updated before the events are handled, so a nested call would not report the same changes
    // again.
    m_known = devices;
    resolveLegacy(devices);
    for (const MicEvent& event : events)
        handle(event);
    // Events go by name, so this catches the device in use leaving while another of the same name
    // remains. If an event already reported the loss, m_inUse is empty and the callback does not
    // run twice.
    if (m_inUse && std::none_of(devices.begin(), devices.end(), [&](const MicDevice& device) {
            return device.id == m_inUse->id;
        }))
        inUseLeft();
}

void MicrophoneManager::handle(const MicEvent& event)
{
    if (event.kind == MicEvent::Kind::connected) {
        schedule(event.name, takeNumber(event.name), Reaction::offer);
        return;
    }
    // Taking a number cancels a pending offer even when no withdrawal is scheduled. Connecting as
    // 1, leaving as 2 and returning as 3 within the window leaves only number 3 valid.
    const int number = takeNumber(event.name);
    if (m_prompted.contains(event.name))
        schedule(event.name, number, Reaction::withdraw);
    if (m_inUse && m_inUse->name == event.name)
        inUseLeft();
}

void MicrophoneManager::answerSwitch(const std::string& name, SwitchAnswer answer)
{
    m_prompted.erase(name);
    // The device may have left while the offer was open; then the answer changes nothing.
    if (answer == SwitchAnswer::switchTo && firstNamed(m_list(), name))
        prefer(name);
}

void MicrophoneManager::tick()
{
    if (!m_now)
        return;
    const TimePoint now = m_now();
    // Due entries are moved out first, so reactions run when m_pending is no longer being edited.
    std::vector<Pending> due;
    std::erase_if(m_pending, [&](const Pending& pending) {
        if (pending.due > now)
            return false;
        due.push_back(pending);
        return true;
    });
    for (const Pending& pending : due) {
        if (m_changes[pending.name] == pending.number)
            react(pending.name, pending.reaction);
    }
}

void MicrophoneManager::save()
{
    m_store->save(m_settings);
}

// Carries over a choice stored by identifier, which needs the device present to learn its name;
// until then it is tried again at each device change. A virtual device becomes the chosen name if
// there is none, while a physical one goes to the top of the ranking unless already listed.
void MicrophoneManager::resolveLegacy(const std::vector<MicDevice>& devices)
{
    const std::optional<std::string> id = m_legacy.chosenId();
    if (!id)
        return;
    const auto device
        = std::find_if(devices.begin(), devices.end(), [&](const MicDevice& device) { return device.id == *id; });
    if (device == devices.end())
        return;
    std::vector<std::string>& order = m_settings.ranking.order;
    if (device->isVirtual()) {
        if (!m_settings.chosenName)
            m_settings.chosenName = device->name;
    } else if (std::find(order.begin(), order.end(), device->name) == order.end()) {
        order.insert(order.begin(), device->name);
    }
    // Saved before the old choice is cleared, so an interruption between the two loses nothing.
    save();
    m_legacy.clear();
}

int MicrophoneManager::takeNumber(const std::string& name)
{
    m_changes[name] = ++m_changeCount;
    return m_changeCount;
}

void MicrophoneManager::schedule(const std::string& name, int number, Reaction reaction)
{
    // Without a clock nothing could become due, so the reaction happens at once.
    if (!m_now) {
        react(name, reaction);
        return;
    }
    m_pending.push_back(
        Pending {name, number, m_now() + std::chrono::duration_cast<TimePoint::duration>(reconnectWindow), reaction});
}

void MicrophoneManager::react(const std::string& name, Reaction reaction)
{
    if (reaction == Reaction::offer)
        offerSwitch(name);
    else
        withdrawIfGone(name);
}

void MicrophoneManager::offerSwitch(const std::string& name)
{
    // Looked up afresh, since the device may have changed during the wait.
    const std::vector<MicDevice> devices = m_list();
    const MicDevice* device = firstNamed(devices, name);
    if (!device || device->isVirtual() || device->unusable)
        return;
    if (std::find(m_asked.begin(), m_asked.end(), device->id) != m_asked.end())
        return;
    if (!m_settings.ranking.order.empty() && m_settings.ranking.order.front() == name)
        return;
    const std::optional<MicDevice> current = m_settings.ranking.pick(devices, m_settings.chosenName);
    if (current && current->name == name)
        return;
    // An offer that was not accepted for display is not recorded, so a later connection can try
    // again.
    if (!m_notices || !m_notices->offer(Notice::switchMicrophone(name), NoticePolicy::always))
        return;
    m_prompted.insert(name);
    m_asked.push_back(device->id);
    // Drops the oldest identifiers beyond the limit; those devices may be offered again.
    if (m_asked.size() > askedLimit)
        m_asked.erase(m_asked.begin(), m_asked.end() - static_cast<std::ptrdiff_t>(askedLimit));
    m_askedStore->save(m_asked);
}

void MicrophoneManager::withdrawIfGone(const std::string& name)
{
    if (firstNamed(m_list(), name))
        return;
    // A name already answered is no longer in the set, so its notice is not withdrawn.
    if (m_prompted.erase(name) > 0 && m_notices)
        m_notices->withdraw(Notice::switchMicrophone(name));
}

void MicrophoneManager::inUseLeft()
{
    // Cleared before the callback, which may call startChoice() and set a new device.
    m_inUse.reset();
    if (m_onInUseDisconnected)
        m_onInUseDisconnected();
}

} // namespace zorvi

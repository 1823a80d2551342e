#pragma once

#include "Probes/FieldProbePort.h"
#include "Support/AliveGuard.h"
#include "Support/Diagnostics.h"
#include "Support/Required.h"
#include "Support/TimerLimits.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {

class LearningAvailability;
class Notice;
class SwitchAvailability;

// The general panel's two checks, run in the application the user works in:
// can learning from corrections read its field, and can text put there be
// replaced in place later or only copied. Each check announces itself, waits
// for the user to go back to that application, probes its focused field,
// records the answer for the panel's lists and tells the user. Main thread only.
class AvailabilityProbes final {
public:
    // Pasted first, then replaced by the second.
    static constexpr auto checkText = "dictation-check";
    static constexpr auto okText = "dictation-ok";
    // Time for the user to bring the other application to the front.
    static constexpr Seconds settleDelay {3.0};
    static constexpr Seconds secondLearningProbe {0.5};
    static constexpr Seconds pasteSettle {0.6};
    static constexpr Seconds backspaceSettle {0.3};

    struct Collaborators {
        Required<std::shared_ptr<FieldProbePort>> field;
        Required<std::function<void(const Notice&)>> showNotice;
        Required<After> after;
        LearningAvailability& learning;
        SwitchAvailability& switching;
        // This application's own id; empty when it cannot be read.
        std::string ownAppId {};
        Diagnostics diagnostics {};
    };

    explicit AvailabilityProbes(Collaborators collaborators);

    // A probe's application is another one than this: known, and not ours.
    static bool isOtherApp(const std::string& appId, const std::string& ownAppId);

    void checkLearning();
    void checkSwitching();
    bool switchCheckRunning() const { return m_switchCheckRunning; }

private:
    void probeLearning();
    void finishLearningCheck(const ProbedApp& result);
    void probeSwitching();
    void continueSwitchCheck(const std::string& key, const std::string& name);
    void lookAgainAfterPaste(const std::string& key, const std::string& name, const ProbeTarget& old);
    void finishSwitchCheck(const std::string& key, const std::string& name, bool inPlace,
        const std::optional<ProbeTarget>& target, bool leftover);
    void decide(const std::string& name, bool inPlace, bool gone, bool leftover);
    // Every ending of the switching check passes here.
    void endSwitchCheck(const Notice& notice);
    void later(Seconds delay, std::function<void()> work);

    FieldProbePort& field() const { return *m_ports.field.get(); }

    Collaborators m_ports;
    bool m_switchCheckRunning {false};
    AliveGuard m_alive {};
};

} // namespace zorvi

#pragma once

#include "Output/AppContext.h"
#include "Ports/RetryTarget.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class HistoryPort;
class IndicatorPort;
class NoticePort;

// How the user cancelled: Escape always gets an answer.
enum class CancelledBy { escape, otherMeans };
// A quiet cancel shows nothing: something else answers the user.
enum class CancelReply { shown, quiet };

// Keeps the audio of a cancelled dictation in the history so that the user can
// bring it back, and tells the user so.
class CancelRecovery {
public:
    static constexpr Seconds minSavedDuration {0.5};

    CancelRecovery(std::shared_ptr<HistoryPort> history, std::shared_ptr<NoticePort> notices,
        std::shared_ptr<IndicatorPort> indicator, std::function<bool()> localStorageNever);

    // At least half a second, and storage is not "never".
    static bool keeps(double duration, bool localStorageNever);

    // Keeps the recording when the rule allows and answers the cancel: unless
    // quiet, a cancel by Escape always gets a visible answer, any other cancel
    // only when something was kept.
    void userCancelled(const std::vector<Bytes>& recording, double duration, CancelledBy by, const AppContext& context,
        const std::optional<std::string>& retryOf, CancelReply reply);
    // The same rule and save, silently; answers whether the recording was kept.
    bool keep(const std::vector<Bytes>& recording, double duration, const AppContext& context,
        const std::optional<std::string>& retryOf);
    // A cancel whose reply is held for undo.
    void answerCancelled();

    // The recording kept at the last cancel, ready to be sent again.
    std::optional<RetryTarget> undoTarget() const;
    const std::optional<std::string>& lastKept() const { return m_lastKept; }
    void forget() { m_lastKept.reset(); }
    std::optional<std::string> latestText() const;

private:
    void offerRecovery();

    std::shared_ptr<HistoryPort> m_history;
    std::shared_ptr<NoticePort> m_notices;
    std::shared_ptr<IndicatorPort> m_indicator;
    std::function<bool()> m_localStorageNever;
    std::optional<std::string> m_lastKept;
};

} // namespace zorvi

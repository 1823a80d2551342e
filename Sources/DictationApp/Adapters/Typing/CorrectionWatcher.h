#pragma once

#include "Adapters/Typing/LookQueue.h"
#include "Output/CorrectionPair.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Ports/CorrectionWatchPort.h"
#include "Support/Diagnostics.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

class LearningAvailability;

// After a dictation has been typed, reads the field once a second while the
// user stays in it and the text is still there; when that window ends, the
// words the user changed become correction pairs. The field is the one the
// text was typed into, as the inserter found it: the watch asks that element
// whether it still has the focus and for its text, and never searches a
// window's tree for the focus, which on a long page keeps the program busy
// for a good part of each second. Main thread only; the looks at the field
// run on a queue of their own, so that a field in a large page or a busy
// application never holds up a key press meanwhile.
class CorrectionWatcher final : public QObject, public CorrectionWatchPort {
    Q_OBJECT
public:
    using OnPairs = std::function<void(const std::vector<CorrectionPair>&, const std::string& appId)>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    // The field the last insertion typed into, when it found one.
    using TypedInto = std::function<std::optional<AccessibleElement>()>;

    static constexpr std::chrono::milliseconds beginDelay {800};
    static constexpr std::chrono::milliseconds tickInterval {1000};
    static constexpr std::chrono::seconds longest {60};

    CorrectionWatcher(LearningAvailability& availability, std::function<bool()> isEnabled,
        Diagnostics diagnostics = Diagnostics::standardError(), QObject* parent = nullptr);

    void watch(const std::string& inserted, const AppContext& context) override;
    void stopWatching() override;

    void setOnPairs(OnPairs onPairs) { m_onPairs = std::move(onPairs); }
    // Without it nothing is watched.
    void setTypedInto(TypedInto typedInto) { m_typedInto = std::move(typedInto); }
    // For tests: the clock of the 60 s limit.
    void setNow(Now now) { m_now = std::move(now); }
    bool isOpen() const { return m_element.has_value(); }
    // The field's text as the window last read it (at its start or a tick).
    const std::optional<std::string>& lastRead() const { return m_latest; }

private:
    // What a look at the watched field found.
    struct FieldLook {
        // Whether it still has the focus; none when it did not say.
        std::optional<bool> focused {};
        bool secure {false};
        std::optional<std::string> value {};
        // The window in front meanwhile (`FrontmostApp::Application::windowId`).
        std::string window {};
    };
    // Whether the watched field still has the focus, and its text.
    static FieldLook lookAt(const AccessibleElement& field);

    void begin(const std::string& inserted, const AppContext& context, const AccessibleElement& field,
        std::int64_t generation);
    void open(const std::string& inserted, const AppContext& context, const std::string& appName,
        const AccessibleElement& field, FieldLook look);
    void tick();
    void ticked(FieldLook look);
    void finish();

    LearningAvailability& m_availability;
    std::function<bool()> m_isEnabled;
    Diagnostics m_diagnostics;
    OnPairs m_onPairs {};
    TypedInto m_typedInto {};
    Now m_now {[] { return std::chrono::steady_clock::now(); }};
    std::int64_t m_generation {0};
    std::optional<AccessibleElement> m_element {};
    std::string m_inserted {};
    std::optional<std::string> m_latest {};
    std::string m_appId {};
    // The window in front as the watch began: the user left it when another is.
    std::string m_window {};
    std::chrono::steady_clock::time_point m_startedAt {};
    // A look of a tick is under way: ticks meanwhile are skipped.
    bool m_looking {false};
    QTimer m_timer {};
    // Last: gone first, while the answers it hands over still find this object.
    LookQueue m_looks {"com.zorvi.correction"};
};

} // namespace zorvi

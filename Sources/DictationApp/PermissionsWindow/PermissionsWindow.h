#pragma once

#include "Interface/Lang.h"
#include "Onboarding/PermissionSetup.h"
#include "Platform/Session/Appearance.h"
#include "ShortcutDisplay/TalkKey.h"
#include "Shortcuts/ShortcutSet.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zorvi::app {

class PermissionsRefresh;
class SetupView;
class Themed;

// The window that lists the three grants (`SetupView`): made on the first
// `show`, 560 × 520, centred once, only hidden when closed. While it is on
// screen its rows read the desktop again every second; the first tick after
// it went away stops the timer. Main thread only.
class PermissionsWindow final : public QObject {
    Q_OBJECT

public:
    struct Operations {
        // The rows as the desktop answers now.
        std::function<std::vector<PermissionRow>()> rows {[] { return std::vector<PermissionRow> {}; }};
        // The user asked for a grant; the next look shows what came of it.
        std::function<void(Permission)> request {[](Permission) {}};
        // What the user holds to talk, which the hint names, and where the key is heard.
        std::function<TalkKey()> talkKey {[] { return TalkKey::of(ShortcutSet::defaults(), std::nullopt); }};
        std::function<KeySource()> keys {[] { return KeySource::display; }};
    };

    static constexpr std::chrono::milliseconds refreshInterval {1000};

    explicit PermissionsWindow(QObject* parent = nullptr);
    ~PermissionsWindow() override;

    Operations operations;

    // Makes the window on first use, gives it a new view in the language
    // (with the current shortcut), restarts the refresh and brings it forward.
    void show(Lang lang);
    void setAppearance(Appearance appearance);

    bool isVisible() const;
    QWidget* window() const;
    SetupView* view() const { return m_view; }
    PermissionsRefresh& refresh() const { return *m_refresh; }
    bool refreshing() const { return m_timer.isActive(); }

private:
    void tick();

    std::unique_ptr<PermissionsRefresh> m_refresh;
    std::unique_ptr<Themed> m_window;
    SetupView* m_view {nullptr};
    Appearance m_appearance {Appearance::light};
    QTimer m_timer;
};

} // namespace zorvi::app

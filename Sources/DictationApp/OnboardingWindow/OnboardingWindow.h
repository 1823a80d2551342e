#pragma once

#include "Interface/Lang.h"
#include "Onboarding/PermissionSetup.h"
#include "Platform/Session/Appearance.h"
#include "Shortcuts/ShortcutSet.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace zorvi::app {

class OnboardingModel;
class OnboardingView;
class PermissionsRefresh;
class Themed;

// The onboarding wizard's window, 560 × 520: made on the first `show`, only
// hidden when closed, over one `OnboardingModel`. It tells the model's
// presence whether it is on screen and focused, and while it is on screen
// on the permissions step its rows read the desktop again every second.
// Main thread only.
class OnboardingWindow final : public QObject {
    Q_OBJECT

public:
    struct Operations {
        // The permission rows as the desktop answers now.
        std::function<std::vector<PermissionRow>()> rows {[] { return std::vector<PermissionRow> {}; }};
        // Where the talk key is heard, which the permissions step's hint and
        // its continue button follow.
        std::function<KeySource()> keys {[] { return KeySource::display; }};
        // The user asked for a grant; the next look shows what came of it.
        std::function<void(Permission)> request {[](Permission) {}};
        std::function<void()> onClosed {[] {}};
    };

    static constexpr std::chrono::milliseconds refreshInterval {1000};

    explicit OnboardingWindow(OnboardingModel& model, QObject* parent = nullptr);
    ~OnboardingWindow() override;

    Operations operations;

    // Makes the window on first use (centred once), gives it a new view in
    // the store's language, restarts the refresh and brings it forward.
    void show();
    void setAppearance(Appearance appearance);
    void close();

    bool isVisible() const;
    QWidget* window() const;
    OnboardingView* view() const { return m_view; }
    PermissionsRefresh& refresh() const { return *m_refresh; }
    bool refreshing() const { return m_timer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void closed();

    OnboardingModel& m_model;
    std::unique_ptr<PermissionsRefresh> m_refresh;
    std::unique_ptr<Themed> m_window;
    OnboardingView* m_view {nullptr};
    Appearance m_appearance {Appearance::light};
    QTimer m_timer;
};

} // namespace zorvi::app

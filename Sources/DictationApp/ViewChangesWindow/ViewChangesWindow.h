#pragma once

#include "Interface/Lang.h"
#include "Platform/Session/Appearance.h"
#include "ViewChanges/ViewChangesAction.h"
#include "ViewChanges/ViewChangesPort.h"
#include "ViewChangesWindow/DesktopFocus.h"
#include "ViewChangesWindow/FocusTarget.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace zorvi::app {

class Themed;
class ViewChangesModel;
class ViewChangesPanel;

// The View Changes window: shows what the engine asks through the port,
// hands the user's choices to its owner, and gives the keyboard focus back
// to the window the user came from before an accept or undo changes the
// text there. Created once; lives as long as the process.
class ViewChangesWindow final : public QObject, public ViewChangesPort {
    Q_OBJECT

public:
    // Accept and undo reach the owner this long after the focus went back.
    static constexpr std::chrono::milliseconds actDelay {150};
    // How long the focus is watched once handed back, at most.
    static constexpr std::chrono::milliseconds focusCheckInterval {10};
    static constexpr int focusChecks = 25;

    explicit ViewChangesWindow(DesktopFocus desktop = DesktopFocus::x11(), QObject* parent = nullptr);
    ~ViewChangesWindow() override;

    // Applied on the main thread after the caller's current work, in order.
    void show(const ViewChangesState& state) override;
    void setLang(Lang lang);
    void setAppearance(Appearance appearance);

    std::function<void(const ViewChangesAction&)> onAction {};
    std::function<void()> onConfigure {};
    // The settings window's frame while it should be kept clear.
    std::function<std::optional<QRect>()> settingsFrame {[] { return std::optional<QRect>(); }};

    ViewChangesModel& model() { return *m_model; }
    ViewChangesPanel& panel() { return *m_panel; }
    const std::optional<FocusTarget>& previousApp() const { return m_previousApp; }

    // The size asked for on a screen whose usable width is `visibleWidth`.
    static QSize requestedSize(int visibleWidth);

private:
    void present(const ViewChangesState& state);
    void comeForward();
    void place();
    bool handleKey(const QKeyEvent& event);
    void act(const ViewChangesAction& action);
    // Gives the focus back to the previous window, then runs `then`.
    void handBack(std::function<void()> then);
    void settleFocus(int attempt, FocusTarget target, int checks, std::function<void()> then);
    bool isOwn(const FocusTarget& target) const;

    DesktopFocus m_desktop;
    std::unique_ptr<ViewChangesPanel> m_panel;
    Themed* m_root {nullptr};
    ViewChangesModel* m_model {nullptr};
    std::optional<FocusTarget> m_previousApp {};
    // A newer hand-back ends the checks of an older one.
    int m_handBacks {0};
};

} // namespace zorvi::app

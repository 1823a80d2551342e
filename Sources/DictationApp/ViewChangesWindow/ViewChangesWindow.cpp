#include "ViewChangesWindow/ViewChangesWindow.h"

#include "Interface/L10n.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"
#include "ViewChanges/ViewChangesPlacement.h"
#include "ViewChangesWindow/ViewChangesKeys.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/ViewChangesPanel.h"
#include "ViewChangesWindow/ViewChangesView.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

namespace zorvi::app {

namespace {

// The placement rules think in frames whose y grows upwards; Qt's grows
// downwards. Mirroring about the screen's middle maps the screen onto itself.
struct UpwardFrames {
    int mirror;

    Rect up(const QRect& frame) const
    {
        return {static_cast<double>(frame.x()), static_cast<double>(mirror - frame.y() - frame.height()),
            static_cast<double>(frame.width()), static_cast<double>(frame.height())};
    }
    QRect down(const Rect& frame) const
    {
        const int height = static_cast<int>(std::lround(frame.height));
        return {static_cast<int>(std::lround(frame.x)), mirror - static_cast<int>(std::lround(frame.y)) - height,
            static_cast<int>(std::lround(frame.width)), height};
    }
};

} // namespace

ViewChangesWindow::ViewChangesWindow(DesktopFocus desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(std::move(desktop))
    , m_panel(std::make_unique<ViewChangesPanel>())
    , m_model(new ViewChangesModel(this))
{
    const QSize size = requestedSize(ViewChanges::size.width + 32);
    m_panel->setFixedSize(size);
    m_root = new Themed(ThemeContext {}, m_panel.get());
    m_root->setGeometry(QRect(QPoint(0, 0), size));
    m_root->setContent(new ViewChangesView(*m_model));

    // The model and the panel are this object's own: their callbacks die with it.
    m_panel->onKey = [this](const QKeyEvent& event) { return handleKey(event); };
    m_panel->onClose = [this] { m_model->act({ViewChangesAction::Close {}}); };
    m_panel->onActivated = [this] {
        if (m_desktop.keepAbove)
            m_desktop.keepAbove(*m_panel, true);
    };
    m_model->onAction = [this](const ViewChangesAction& action) { act(action); };
    // Configure leaves the window: the owner hears a close first, past the state filter.
    m_model->onConfigure = [this] {
        if (onAction)
            onAction({ViewChangesAction::Close {}});
        if (onConfigure)
            onConfigure();
    };
    connect(m_model, &ViewChangesModel::changed, this, [this] {
        m_root->setLang(m_model->lang());
        m_panel->setWindowTitle(localText(K::vcTitle, m_model->lang()));
        m_root->setGeometry(QRect(QPoint(0, 0), m_panel->size()));
    });
    // Behind the windows of the application the user switched to; above again once clicked.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_panel->isVisible() && m_desktop.keepAbove)
            m_desktop.keepAbove(*m_panel, false);
    });
}

ViewChangesWindow::~ViewChangesWindow() = default;

QSize ViewChangesWindow::requestedSize(int visibleWidth)
{
    return {std::min(visibleWidth - 32, static_cast<int>(ViewChanges::size.width)),
        static_cast<int>(ViewChanges::size.height)};
}

void ViewChangesWindow::show(const ViewChangesState& state)
{
    QMetaObject::invokeMethod(
        this, [this, state] { present(state); }, Qt::QueuedConnection);
}

void ViewChangesWindow::setLang(Lang lang)
{
    QMetaObject::invokeMethod(
        this, [this, lang] { m_model->setLang(lang); }, Qt::QueuedConnection);
}

void ViewChangesWindow::setAppearance(Appearance appearance)
{
    m_root->setAppearance(appearance);
}

bool ViewChangesWindow::handleKey(const QKeyEvent& event)
{
    const ViewChangesKeys::Decision decision = ViewChangesKeys::decide(event, m_model->state());
    if (decision.action)
        m_model->act(*decision.action);
    return decision.consumed;
}

void ViewChangesWindow::act(const ViewChangesAction& action)
{
    const bool changesText = std::holds_alternative<ViewChangesAction::Accept>(action.value)
        || std::holds_alternative<ViewChangesAction::Undo>(action.value);
    if (!changesText) {
        if (onAction)
            onAction(action);
        return;
    }
    // The text changes in the other window: it must have the focus first.
    if (!m_panel->isVisible())
        return;
    m_panel->hide();
    handBack([this, action] {
        QTimer::singleShot(actDelay, this, [this, action] {
            // A window manager may still move the focus on after it settled
            // (openbox gives it to the window active before ours): the text
            // must not change elsewhere, so the focus is settled again first.
            const auto perform = [this, action] {
                if (onAction)
                    onAction(action);
            };
            if (m_previousApp && m_desktop.requestActive && m_desktop.exists && m_desktop.exists(*m_previousApp))
                settleFocus(m_handBacks, *m_previousApp, 0, perform);
            else
                perform();
        });
    });
}

void ViewChangesWindow::handBack(std::function<void()> then)
{
    const int attempt = ++m_handBacks;
    if (!m_previousApp || !m_desktop.exists || !m_desktop.exists(*m_previousApp)) {
        if (then)
            then();
        return;
    }
    const FocusTarget target = *m_previousApp;
    if (!m_desktop.requestActive || !m_desktop.requestActive(target)) {
        if (m_desktop.focusDirectly)
            m_desktop.focusDirectly(target);
        if (then)
            then();
        return;
    }
    settleFocus(attempt, target, 0, std::move(then));
}

// A window manager hands the focus on by itself when our window goes, and may
// do so after it granted our request: the request is made again until the
// window the user came from is active, for a short while.
void ViewChangesWindow::settleFocus(int attempt, FocusTarget target, int checks, std::function<void()> then)
{
    if (attempt != m_handBacks)
        return;
    const std::optional<FocusTarget> active = m_desktop.active ? m_desktop.active() : std::nullopt;
    const bool settled = active && active->windowId == target.windowId;
    if (settled || checks >= focusChecks) {
        if (then)
            then();
        return;
    }
    const bool handedElsewhere
        = active && active->windowId != static_cast<std::uint64_t>(m_panel->internalWinId()) && !isOwn(*active);
    if (handedElsewhere && m_desktop.requestActive)
        m_desktop.requestActive(target);
    QTimer::singleShot(focusCheckInterval, this, [this, attempt, target, checks, then = std::move(then)]() mutable {
        settleFocus(attempt, target, checks + 1, std::move(then));
    });
}

bool ViewChangesWindow::isOwn(const FocusTarget& target) const
{
    if (target.pid == getpid())
        return true;
    // A window without a process id of ours may still be one of ours.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
        return window->internalWinId() != 0 && static_cast<std::uint64_t>(window->internalWinId()) == target.windowId;
    });
}

void ViewChangesWindow::present(const ViewChangesState& state)
{
    if (std::holds_alternative<ViewChangesState::Hidden>(state.value)) {
        const bool wasVisible = m_panel->isVisible();
        const bool active = m_desktop.applicationActive && m_desktop.applicationActive();
        m_model->setState(state);
        m_panel->hide();
        if (wasVisible && active)
            handBack({});
        m_previousApp.reset();
        return;
    }
    bool askedAgain = false;
    if (const auto* ready = std::get_if<ViewChangesState::Ready>(&state.value)) {
        // A verdict belongs to one result.
        const ViewChanges* shown = m_model->result();
        askedAgain = shown != nullptr && *shown == ready->changes;
        if (!askedAgain)
            m_model->setFeedback(std::nullopt);
    }
    m_model->setState(state);
    if (!m_panel->isVisible()) {
        comeForward();
        return;
    }
    // The result shown asked for again from another application, where the
    // panel sits behind its windows: it comes up. A new state never moves it.
    if (askedAgain && !(m_desktop.applicationActive && m_desktop.applicationActive()))
        comeForward();
}

void ViewChangesWindow::comeForward()
{
    if (m_desktop.active) {
        const std::optional<FocusTarget> active = m_desktop.active();
        if (active && !isOwn(*active))
            m_previousApp = active;
    }
    if (!m_panel->isVisible())
        place();
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_panel->setFocus(Qt::ActiveWindowFocusReason);
    if (m_desktop.takeFocus)
        m_desktop.takeFocus(*m_panel);
    if (m_desktop.keepAbove)
        m_desktop.keepAbove(*m_panel, true);
}

void ViewChangesWindow::place()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect visible = screen->availableGeometry();
    const UpwardFrames frames {2 * visible.y() + visible.height()};
    const QSize size = requestedSize(visible.width());

    std::vector<Rect> settings;
    const std::optional<QRect> settingsWindow = settingsFrame ? settingsFrame() : std::nullopt;
    if (settingsWindow)
        settings.push_back(frames.up(*settingsWindow));
    std::vector<Rect> main;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == m_panel.get() || !window->isVisible() || window->windowType() != Qt::Window
            || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        const QRect frame = window->frameGeometry();
        if (settingsWindow && frame == *settingsWindow)
            continue;
        main.push_back(frames.up(frame));
    }
    const QRect frame = frames.down(
        ViewChangesPlacement::frame(Size {static_cast<double>(size.width()), static_cast<double>(size.height())},
            frames.up(visible), settings, main));
    m_model->setWidth(frame.width());
    m_panel->setFixedSize(frame.size());
    m_panel->move(frame.topLeft());
    m_root->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

} // namespace zorvi::app

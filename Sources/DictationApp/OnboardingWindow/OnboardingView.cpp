/*
 * Chooses which of four screens fills the onboarding window and swaps them as the model changes.
 * wantedScreen() derives the screen from the model's sub-panel and step, follow() compares it with
 * the one shown, and build() makes the replacement. Buttons and links on the screens tell the
 * model what was asked, and the swap comes back through its changed() signal. One screen exists at
 * a time apart from the old one awaiting deletion, so nothing held in a screen's widgets survives
 * a swap.
 */
#include "OnboardingWindow/OnboardingView.h"

#include "Kit/Controls/ScrollBarStyle.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Models/MicrophonePanelModel.h"
#include "Models/OnboardingModel.h"
#include "Models/PermissionsRefresh.h"
#include "Models/ShortcutsPanelModel.h"
#include "Onboarding/OnboardingFlow.h"
#include "OnboardingWindow/OnboardingStepView.h"
#include "PermissionsWindow/SetupView.h"
#include "QtSupport/LocalText.h"
#include "SettingsPanels/Microphone/MicrophonePanel.h"
#include "SettingsPanels/Shortcuts/ShortcutsPanel.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// Behind a sub-panel: the sidebar's colour, to every edge of the scrolled area.
class SubpanelBackdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // The painter is a temporary that ends with this statement, before the paint event
        // returns.
        QPainter(this).fillRect(rect(), ThemeContext::of(this).palette().sidebar);
    }
};

} // namespace

OnboardingView::OnboardingView(OnboardingModel& model, PermissionsRefresh* refresh,
    std::function<std::vector<PermissionRow>()> rows, std::function<KeySource()> keys, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_refresh(refresh)
    , m_rows(std::move(rows))
    , m_keys(std::move(keys))
{
    setFixedSize(windowSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The first screen is built before the connection to changed(), so follow() can count on a
    // current widget to replace.
    m_screen = wantedScreen();
    m_current = build(m_screen);
    layout->addWidget(m_current);
    connect(&m_model, &OnboardingModel::changed, this, &OnboardingView::follow);
}

OnboardingStepView* OnboardingView::stepView() const
{
    // Null while another kind of screen is shown, so callers have to check; setupView() behaves
    // the same.
    return qobject_cast<OnboardingStepView*>(m_current);
}

SetupView* OnboardingView::setupView() const
{
    return qobject_cast<SetupView*>(m_current);
}

OnboardingView::Screen OnboardingView::wantedScreen() const
{
    switch (m_model.subpanel()) {
    case OnboardingSubpanel::microphone:
        return Screen::microphonePanel;
    case OnboardingSubpanel::shortcuts:
        return Screen::shortcutsPanel;
    case OnboardingSubpanel::none:
        break;
    }
    return m_model.step() == OnboardingStep::permissions ? Screen::permissions : Screen::stepFrame;
}

void OnboardingView::follow()
{
    const Screen wanted = wantedScreen();
    // Moving between two steps that both use the step frame ends here: OnboardingStepView listens
    // to the same signal and redraws itself. Rebuilding in this case would do that work twice and
    // lose the focus it restores.
    if (wanted == m_screen)
        return;
    m_screen = wanted;
    QWidget* old = m_current;
    m_current = build(wanted);
    // Cleared before the old screen is hidden, or Qt would hand the focus on to another widget by
    // itself.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && old->isAncestorOf(focused))
        focused->clearFocus();
    // The layout hands back the old screen's item, which is ours to delete.
    delete layout()->replaceWidget(old, m_current);
    // The old screen goes once the click that changed the model is over.
    old->hide();
    old->deleteLater();
    m_current->show();
    // The background colour depends on m_screen, so the view itself needs repainting as well as
    // its new child.
    update();
}

QWidget* OnboardingView::build(Screen screen)
{
    const Lang lang = m_model.lang();
    switch (screen) {
    case Screen::microphonePanel:
        return subpanel(new MicrophonePanel(m_model.microphonePanel(),
            PanelHeader::Link {localText(K::obMicTitle, lang), [this] { m_model.closeSubpanel(); }}));
    case Screen::shortcutsPanel:
        return subpanel(new ShortcutsPanel(m_model.shortcutsPanel(),
            PanelHeader::Link {localText(K::obKeysTitle, lang), [this] { m_model.closeSubpanel(); }}));
    case Screen::permissions: {
        // The rows go in as a function that can be asked again, but the key source is read once,
        // when the screen is built. The constructor's default for m_keys is an empty function, and
        // calling one throws, hence the check and the fallback to display.
        auto* setup = new SetupView(m_refresh, lang,
            {.rows = m_rows,
                .talkKey = m_model.talk(),
                .keys = m_keys ? m_keys() : KeySource::display,
                .doneTitle = K::obContinue},
            this);
        connect(setup, &SetupView::requested, this, &OnboardingView::requested);
        connect(setup, &SetupView::doneClicked, this, [this] { m_model.next(); });
        return setup;
    }
    case Screen::stepFrame:
        break;
    }
    return new OnboardingStepView(m_model, this);
}

QWidget* OnboardingView::subpanel(QWidget* panel)
{
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBarStyle::apply(*scroll);
    // Leaves the viewport unpainted, so the colours come from the backdrop and from this view's
    // own paintEvent().
    scroll->viewport()->setAutoFillBackground(false);
    // Needs no parent here: setWidget() below hands it to the scroll area, which then deletes it,
    // and the layout does the same for the panel.
    auto* content = new SubpanelBackdrop;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 40, 28, 16);
    column->setSpacing(0);
    column->addWidget(panel);
    // Takes up the spare height, so a panel shorter than the window stays at the top.
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

void OnboardingView::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    // Sub-panels get the sidebar's colour here too, matching the backdrop inside the scroll area;
    // the other two screens get the window's colour.
    const bool panel = m_screen == Screen::microphonePanel || m_screen == Screen::shortcutsPanel;
    painter.fillRect(rect(), panel ? palette.sidebar : palette.window);
}

} // namespace zorvi::app

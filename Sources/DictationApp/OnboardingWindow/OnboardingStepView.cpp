/*
 * Draws one wizard step from the model and replaces the whole drawing whenever the model reports a
 * change. build() makes a complete frame, from the dashes at the top to the footer at the bottom,
 * and rebuild() swaps it into the column and carries the keyboard focus over. Clicks and Return
 * just call the model; the new look follows when it emits changed(). The title, subtitle, content
 * and button pointers belong to the latest frame, so a pointer kept across a change may dangle.
 */
#include "OnboardingWindow/OnboardingStepView.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/UndimmedPlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Status/ProgressDashes.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Models/OnboardingModel.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/PracticeDemo.h"
#include "OnboardingWindow/Steps/DataStep.h"
#include "OnboardingWindow/Steps/IconStep.h"
#include "OnboardingWindow/Steps/KeysStep.h"
#include "OnboardingWindow/Steps/MicrophoneStep.h"
#include "OnboardingWindow/Steps/PracticeStep.h"
#include "OnboardingWindow/Steps/StepText.h"
#include "QtSupport/LocalText.h"
#include "QtSupport/WindowKeyObserver.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

const TextFace buttonFace = TextFace::fixed(13, 14, FontWeight::semibold);

QWidget* primaryLabel(const QString& text)
{
    auto* box = new RoundedBox(ColourRole::of(&Palette::accent), 8);
    box->setFixedHeight(34);
    auto* row = new QHBoxLayout(box);
    box->setPadding({.leading = 18, .top = 0, .trailing = 18, .bottom = 0});
    row->addWidget(new TextLabel(text, buttonFace, ColourRole::always(Qt::white), box), 0, Qt::AlignVCenter);
    return box;
}

} // namespace

OnboardingStepView::OnboardingStepView(OnboardingModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_column(new QVBoxLayout(this))
{
    setFixedSize(560, 520);
    // Lets the view itself hold the focus, which rebuild() relies on when it calls setFocus() and
    // keyPressEvent() when it waits for Return.
    setFocusPolicy(Qt::StrongFocus);
    m_column->setContentsMargins(0, 0, 0, 0);
    // The guarded pointer turns null when the model is destroyed, so a focus change after that
    // does nothing.
    const QPointer<OnboardingModel> guarded(&model);
    // The live check follows the window's focus; the model opens it only where it belongs.
    m_windowKey = new WindowKeyObserver(this, [guarded](bool key) {
        if (guarded)
            guarded->setMicVisible(key);
    });
    connect(&model, &OnboardingModel::changed, this, &OnboardingStepView::rebuild);
    // The first frame is placed directly, because rebuild() expects an old frame to replace.
    m_frame = build();
    m_column->addWidget(m_frame);
}

void OnboardingStepView::rebuild()
{
    QWidget* old = m_frame;
    // Asked before anything is replaced: the focus counts as ours when it is on the view itself or
    // on a widget inside the old frame.
    const bool hadFocus = QApplication::focusWidget() != nullptr
        && (QApplication::focusWidget() == this || old->isAncestorOf(QApplication::focusWidget()));
    // Qt passes the focus on to another widget when the focused one is hidden, so it is cleared
    // before the old frame goes.
    if (hadFocus && QApplication::focusWidget() != this)
        QApplication::focusWidget()->clearFocus();
    // From here the accessors answer for the new frame; the old one is reachable through the local
    // pointer alone.
    m_frame = build();
    // The layout hands back the old frame's item, which is ours to delete.
    delete m_column->replaceWidget(old, m_frame);
    // Deleted later: the rebuild may run inside one of the old frame's clicks.
    old->hide();
    old->deleteLater();
    m_frame->show();
    // The widget that had the focus leaves with the old frame, so the view takes it over and
    // Return keeps working across steps.
    if (hadFocus)
        setFocus();
}

QWidget* OnboardingStepView::build()
{
    const Lang lang = m_model.lang();
    auto* frame = new QWidget(this);
    auto* stack = new QVBoxLayout(frame);
    stack->setContentsMargins(32, 44, 32, 22);
    stack->setSpacing(14);
    stack->addWidget(dashRow());

    const OnboardingModel::StepTexts texts = OnboardingModel::texts(m_model.step());
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 4, 0, 0);
    titles->setSpacing(6);
    m_title = new TextLabel(localText(texts.title, lang), TextFace::fixed(22, 24, FontWeight::semibold),
        ColourRole::of(&Palette::text), frame);
    m_title->setWrap(TextBlock::Wrap::words);
    // Screen readers name the step by its title.
    m_title->setAccessibleName(m_title->text());
    titles->addWidget(m_title);
    // Cleared first, so a step without a subtitle does not leave the pointer on the previous
    // frame's label.
    m_subtitle = nullptr;
    if (texts.subtitle) {
        m_subtitle = new TextLabel(localText(*texts.subtitle, lang),
            StepText::spaced(14.5, 15.5, FontWeight::regular, 3), ColourRole::of(&Palette::textSecondary), frame);
        m_subtitle->setWrap(TextBlock::Wrap::words);
        titles->addWidget(m_subtitle);
    }
    stack->addLayout(titles);
    m_content = stepContent();
    // The content is made with the view as its parent and moves into the frame here, so it is
    // destroyed together with that frame.
    m_content->setParent(frame);
    stack->addWidget(m_content);
    stack->addStretch(1);
    QWidget* bottom = footer();
    bottom->setParent(frame);
    stack->addWidget(bottom);
    return frame;
}

QWidget* OnboardingStepView::dashRow()
{
    const OnboardingDashes dashes = m_model.flow().dashes();
    m_dashes.clear();
    // With a count of 5 and 2 filled, the list reads true, true, false, false, false; dashes()
    // returns it, and the drawing below uses the same two numbers.
    for (int index = 0; index < dashes.count; ++index)
        m_dashes.append(index < dashes.filled);
    return new ProgressDashes(dashes.filled, dashes.count, 4);
}

QWidget* OnboardingStepView::stepContent()
{
    // Five steps have content of their own and the rest share IconStep. The permissions step
    // normally gets a SetupView from OnboardingView, but a change to it also reaches the step view
    // being replaced, so this switch must still answer for it. With no default label, a compiler
    // that checks switches can point out a new step that is not handled.
    switch (m_model.step()) {
    case OnboardingStep::micTest:
        return new MicrophoneStep(m_model, this);
    case OnboardingStep::keys:
        return new KeysStep(m_model, this);
    case OnboardingStep::practicePersonal:
        return new PracticeStep(m_model, PracticeDemo::personal, this);
    case OnboardingStep::practiceEmail:
        return new PracticeStep(m_model, PracticeDemo::email, this);
    case OnboardingStep::data:
        return new DataStep(m_model, this);
    case OnboardingStep::welcome:
    case OnboardingStep::signIn:
    case OnboardingStep::permissions:
    case OnboardingStep::meetIcon:
    case OnboardingStep::done:
        break;
    }
    return new IconStep(m_model, this);
}

PlainButton* OnboardingStepView::secondaryLabel(const QString& text, int height)
{
    auto* button = new PlainButton(text);
    // The corner radius follows the height: the footer's 34 gives 8, and anything above 36 gives
    // 10.
    button->setFill(ColourRole::of(&Palette::secondaryFill), height > 36 ? 10 : 8);
    button->setOutline(ColourRole::of(&Palette::control));
    button->setFixedHeight(height);
    button->row()->setContentsMargins(16, 0, 16, 0);
    button->add(new TextLabel(text, buttonFace, ColourRole::of(&Palette::text), button));
    return button;
}

QWidget* OnboardingStepView::footer()
{
    const Lang lang = m_model.lang();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    // Null while the step has no way back, which is how backButton() reports that the button is
    // absent; m_skip below works the same way.
    m_back = nullptr;
    if (m_model.flow().canGoBack()) {
        PlainButton* back = secondaryLabel(localText(K::obBack, lang), 34);
        back->setParent(row);
        connect(back, &QAbstractButton::clicked, this, [this] { m_model.back(); });
        line->addWidget(back);
        m_back = back;
    }
    // The stretch is added whether or not Back is there, so Skip and Continue stay at the trailing
    // edge.
    line->addStretch(1);

    m_skip = nullptr;
    if (m_model.skipShown()) {
        auto* skip = new PlainButton(localText(K::obSkip, lang), row);
        skip->setFixedHeight(34);
        skip->row()->setContentsMargins(12, 0, 12, 0);
        skip->add(new TextLabel(localText(K::obSkip, lang), buttonFace, ColourRole::of(&Palette::accentInk), skip));
        connect(skip, &QAbstractButton::clicked, this, [this] { m_model.skip(); });
        line->addWidget(skip);
        m_skip = skip;
    }

    m_continue = new UndimmedPlainButton(primaryLabel(localText(K::obContinue, lang)), row);
    m_continue->setAccessibleName(localText(K::obContinue, lang));
    m_continue->setFixedHeight(34);
    // Read once per frame. It stays current because each changed() builds a new footer, so a model
    // change that affects Continue has to emit that signal.
    const bool enabled = m_model.continueEnabled();
    m_continue->setEnabled(enabled);
    // The dimming is applied to the whole button here, and the value is kept so that
    // continueOpacity() reports what was drawn.
    m_continueOpacity = enabled ? 1.0 : 0.4;
    WidgetOpacity::set(*m_continue, m_continueOpacity);
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_model.next(); });
    line->addWidget(m_continue);
    return row;
}

void OnboardingStepView::keyPressEvent(QKeyEvent* event)
{
    // Return is Continue's, and nothing else's here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Return obeys the same condition as a click, so the keyboard cannot pass a step whose
        // Continue is disabled.
        if (m_continue != nullptr && m_continue->isEnabled())
            m_model.next();
        // Accepted even when Continue is disabled; otherwise the key would travel on to the parent
        // widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorvi::app

/*
 * Builds the content of the sign-in window, one screen at a time, from the step in the model. A
 * change of the model or of the appearance throws the screen away and builds a new one, so no
 * control is updated in place. Clicks and keys leave as events through `eventSent`; the view does
 * not change the step itself, but waits for the model to do so. The pointers to controls are null
 * when the current screen lacks them, and the key handling relies on that.
 */
#include "SignInWindow/WelcomeView.h"

#include "Kit/Controls/PlainButton.h"
#include "Kit/Controls/PointerLink.h"
#include "Kit/Drawing/AppIconView.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Status/RingSpinner.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Themed.h"
#include "Models/WelcomeModel.h"
#include "QtSupport/LocalText.h"
#include "SignInWindow/ProviderMark.h"
#include "SignInWindow/SignInButtonLook.h"
#include "SignInWindow/TermsLine.h"
#include "Text/BidiText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// A face whose lines lie `spacing` further apart than the font's own.
TextFace spacedFace(double english, double arabic, FontWeight weight, double englishSpacing, double arabicSpacing)
{
    // The third value is the distance between lines, a quarter more than the size plus the extra:
    // size 14 with 4.9 gives 17.5 + 4.9 = 22.4.
    return {TextSpec {english, weight, 1.25 * english + englishSpacing},
        TextSpec {arabic, weight, 1.25 * arabic + arabicSpacing}};
}

TextLabel* centredText(const QString& text, TextFace face, ColourRole colour, QWidget* parent)
{
    auto* label = new TextLabel(text, face, colour, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWrap(TextBlock::Wrap::words);
    return label;
}

// A column that takes all the free room and keeps its items in its middle.
QVBoxLayout* centredColumn(QVBoxLayout* parent, int spacing)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    // Only the stretch above the items: the caller adds the one below after its last item, or they
    // would sink to the bottom.
    column->addStretch(1);
    parent->addLayout(column, 1);
    return column;
}

QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

WelcomeView::WelcomeView(WelcomeModel* model, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_lang(lang)
{
    setFixedSize(windowSize);
    // Needed for `keyPressEvent`: a plain widget takes no keyboard focus.
    setFocusPolicy(Qt::StrongFocus);
    auto* frame = new QVBoxLayout(this);
    // The 44 at each side is counted again in the width of the privacy line, so the two must
    // change together.
    frame->setContentsMargins(44, 52, 44, 24);
    frame->setSpacing(0);
    connect(model, &WelcomeModel::changed, this, &WelcomeView::rebuild);
    rebuild();
}

// Looks only in the current screen, so the spinners of an old one still waiting for deletion are
// left out.
QList<RingSpinner*> WelcomeView::spinners() const
{
    return m_screen ? m_screen->findChildren<RingSpinner*>() : QList<RingSpinner*>();
}

void WelcomeView::send(WelcomeEvent event)
{
    Q_EMIT eventSent(event);
}

void WelcomeView::rebuild()
{
    // Without a model there is no step to show, and the present screen stays.
    if (!m_model)
        return;
    // Everything that points into the old screen is cleared first. Each builder sets only its own
    // controls, so a pointer left here would outlive its widget and make a key act for a screen
    // that is gone.
    m_methods.clear();
    m_retry = m_reopen = m_cancel = m_continue = nullptr;
    m_message = nullptr;
    m_terms = nullptr;
    m_privacy = nullptr;
    m_offline = nullptr;
    if (m_screen) {
        // Taken out of the layout at once, so the old screen takes no room beside the new one
        // until it is deleted.
        layout()->removeWidget(m_screen);
        // Deleted later: the rebuild may run inside one of the old screen's clicks.
        m_screen->hide();
        m_screen->deleteLater();
    }
    const WelcomeStep& step = m_model->step();
    if (const auto* signedIn = std::get_if<WelcomeStep::SignedIn>(&step.value))
        m_screen = signedInScreen(signedIn->email);
    else if (step.is<WelcomeStep::Waiting>())
        m_screen = waitingScreen();
    else
        m_screen = welcomeScreen();
    layout()->addWidget(m_screen);
    m_screen->show();
    // The keys of the screen (Escape, Return) reach the view.
    setFocus();
}

// Stacks header, offline notice, method buttons, terms and privacy line from top to bottom. The
// stretch above the privacy line takes the spare height and keeps that line at the bottom.
QWidget* WelcomeView::welcomeScreen()
{
    auto* screen = new QWidget(this);
    auto* stack = new QVBoxLayout(screen);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The header.
    stack->addWidget(
        new AppIconView(64, Shadow {QColor(199, 62, 29, static_cast<int>(0.25 * 255)), 4, QPointF(0, 3)}, screen), 0,
        Qt::AlignHCenter);
    stack->addSpacing(14);
    stack->addWidget(centredText(localText(K::welcomeTitle, m_lang), TextFace::fixed(24, 25, FontWeight::semibold),
        ColourRole::of(&Palette::text), screen));
    stack->addSpacing(6);
    stack->addWidget(centredText(localText(K::welcomeTagline, m_lang), TextFace::fixed(15, 16.5, FontWeight::semibold),
        ColourRole::of(&Palette::accentInk), screen));
    stack->addSpacing(m_lang == Lang::ar ? 13 : 12);
    auto* line = centredText(localText(K::welcomeLine, m_lang), spacedFace(14, 15, FontWeight::regular, 4.9, 5.25),
        ColourRole::of(&Palette::textSecondary), screen);
    // Narrower than the 432 pixels between the margins, so the line wraps earlier than the other
    // texts.
    line->setFixedWidth(360);
    stack->addWidget(line, 0, Qt::AlignHCenter);

    const auto* offlineStep = std::get_if<WelcomeStep::Offline>(&m_model->step().value);
    if (offlineStep) {
        stack->addSpacing(m_lang == Lang::ar ? 10 : 14);
        m_offline = offline(offlineStep->checking);
        // The notice is made as a child of the view; under the screen it is hidden and deleted
        // together with it.
        m_offline->setParent(screen);
        stack->addWidget(m_offline);
    }

    // With the notice above them the buttons move closer, which wins back part of the height it
    // takes.
    stack->addSpacing(offlineStep ? 14 : 28);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    // The model decides which methods are offered and in what order.
    for (const SignInMethod method : m_model->methods()) {
        PlainButton* button = methodButton(method);
        button->setParent(screen);
        buttons->addWidget(button);
        m_methods.append(button);
    }
    stack->addLayout(buttons);

    stack->addSpacing(14);
    m_terms = new TermsLine(m_lang, screen);
    // Passed on as a signal: opening the address is left to the owner of the view.
    connect(m_terms, &TermsLine::linkActivated, this, &WelcomeView::linkActivated);
    stack->addWidget(m_terms);
    // Apart from the privacy line below also when the offline notice leaves no room to stretch.
    stack->addSpacing(m_lang == Lang::ar ? 10 : 8);
    stack->addStretch(1);

    // The privacy line: the lock on the first line of the text.
    auto* privacy = new QHBoxLayout;
    privacy->setSpacing(8);
    privacy->addStretch(1);
    auto* lock = new SymbolView("lock", 12, ColourRole::of(&Palette::textMuted), screen);
    auto* lockBox = new QVBoxLayout;
    // The top margin lowers the lock to the middle of the first line of text, which sits deeper in
    // Arabic.
    lockBox->setContentsMargins(0, m_lang == Lang::ar ? 6 : 3, 0, 0);
    lockBox->addWidget(lock);
    // Holds the lock at the top when the text beside it wraps to several lines.
    lockBox->addStretch(1);
    privacy->addLayout(lockBox);
    const QString privacyLine = localText(K::welcomePrivacy, m_lang);
    const TextFace privacyFace = TextFace::fixed(12.5, 14, FontWeight::regular);
    auto* privacyText = centredText(privacyLine, privacyFace, ColourRole::of(&Palette::textMuted), screen);
    // As wide as the line needs, up to the room beside the lock: the lock stays beside the text.
    const double natural = TextBlock(privacyLine, privacyFace.font(m_lang), {}).naturalSize().width();
    // At most 520 - 88 - 20 = 412 pixels, the 20 being kept for the lock and the gap. A natural
    // width of 300.2 gives 301 + 1 = 302; the extra pixel keeps rounding from wrapping the last
    // word.
    privacyText->setFixedWidth(std::min(static_cast<int>(std::ceil(natural)) + 1, windowSize.width() - 2 * 44 - 20));
    privacy->addWidget(privacyText);
    m_privacy = privacyText;
    privacy->addStretch(1);
    stack->addLayout(privacy);
    return screen;
}

// Makes one method's button for the present step and appearance. Both are read once, here, so a
// change of either needs a new button, which `rebuild` provides.
PlainButton* WelcomeView::methodButton(SignInMethod method)
{
    const ThemeContext context = ThemeContext::of(this);
    const SignInButtonLook look = SignInButtonLook::of(method, context.isDark());
    const QString title = localText(look.title, m_lang);
    const auto* loading = std::get_if<WelcomeStep::Loading>(&m_model->step().value);
    // True for the one method whose check is running, not for the others.
    const bool spinning = loading && loading->method == method;

    auto* button = new PlainButton(title, this);
    button->setFill(look.bg, 10);
    // A look without a border gets a transparent outline.
    button->setOutline(look.border.value_or(ColourRole::always(Qt::transparent)));
    button->setFixedHeight(44);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->row()->setSpacing(10);
    button->row()->addStretch(1);
    // The provider's mark takes a plain colour, not a role, so it is resolved against the present
    // palette.
    const QColor foreground = look.fg.resolve(context.palette());
    if (spinning) {
        // The spinner replaces the mark in the same place, so the title hardly moves when a check
        // starts.
        button->add(new RingSpinner({.size = 16, .line = 2, .track = look.spinTrack, .arc = look.spinArc},
            m_model->animate(), systemNow(), button));
    } else if (method == SignInMethod::email) {
        button->add(new SymbolView("envelope", 13, ColourRole::of(&Palette::textSecondary), button));
    } else {
        button->add(new ProviderMark(method, foreground, button));
    }
    button->add(new TextLabel(title, look.font(), look.fg, button));
    // Together with the stretch before the mark, this centres mark and title as one group.
    button->row()->addStretch(1);
    // While a method's check runs no button takes clicks; the others fade.
    button->setEnabled(!loading);
    // The spinning button is disabled as well but keeps full opacity: with one of three methods
    // loading, it stays at 1.0 and the other two drop to 0.4.
    button->setOpacity(loading && !spinning ? 0.4 : 1.0);
    connect(button, &QAbstractButton::clicked, this, [this, method] { send({WelcomeEvent::Choose {method}}); });
    return button;
}

// Builds the notice with its retry button and sets `m_retry`. The caller places it in the screen.
QWidget* WelcomeView::offline(bool checking)
{
    auto* notice = new RoundedBox(ColourRole::of(&Palette::warningSoft), 10, this);
    notice->setPadding({.leading = 12, .top = 6, .trailing = 6, .bottom = 6});
    auto* row = new QHBoxLayout(notice);
    row->setSpacing(10);
    row->addWidget(new SymbolView("exclamationmark.triangle", 13, ColourRole::of(&Palette::warningInk), notice), 0,
        Qt::AlignVCenter);
    auto* text = new TextLabel(localText(K::cantConnect, m_lang), spacedFace(12.5, 14, FontWeight::regular, 2, 2),
        ColourRole::of(&Palette::warningInk), notice);
    text->setWrap(TextBlock::Wrap::words);
    // The text takes the width left by the symbol and the button, and wraps inside it.
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(text, 1, Qt::AlignVCenter);

    const bool dark = ThemeContext::of(this).isDark();
    m_retry = new PlainButton(localText(K::retry, m_lang), notice);
    m_retry->setFill(ColourRole::of(&Palette::surface), 7);
    // This outline is a fixed colour chosen for the appearance, one more reason why a change of
    // appearance rebuilds the screen.
    m_retry->setOutline(ColourRole::always(dark ? QColor(90, 68, 34) : QColor(235, 211, 166)));
    m_retry->row()->setContentsMargins(11, 0, 11, 0);
    m_retry->add(new TextLabel(localText(K::retry, m_lang), TextFace::fixed(12.5, 14, FontWeight::semibold),
        ColourRole::of(&Palette::text), m_retry));
    m_retry->setFixedHeight(28);
    m_retry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A retried check is running: the button waits for its answer.
    m_retry->setEnabled(!checking);
    m_retry->setOpacity(checking ? 0.5 : 1.0);
    connect(m_retry, &QAbstractButton::clicked, this, [this] { send({WelcomeEvent::Retry {}}); });
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
    return notice;
}

// Shown while the sign-in goes on in the browser. The spinner, the message and the link stand in
// the middle; the cancel button is added to the outer stack and so stays at the bottom. Setting
// `m_cancel` also turns on the Escape key.
QWidget* WelcomeView::waitingScreen()
{
    auto* screen = new QWidget(this);
    auto* stack = new QVBoxLayout(screen);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* column = centredColumn(stack, 16);
    // Whether the ring turns is the model's choice, as for the spinner of a method button.
    column->addWidget(new RingSpinner({.size = 30,
                                          .line = 2.5,
                                          .track = ColourRole::of(&Palette::divider),
                                          .arc = ColourRole::of(&Palette::accent)},
                          m_model->animate(), systemNow(), screen),
        0, Qt::AlignHCenter);
    column->addWidget(centredText(localText(K::finishInBrowser, m_lang),
        TextFace::fixed(17, 18.5, FontWeight::semibold), ColourRole::of(&Palette::text), screen));

    const QString again = localText(K::openPageAgain, m_lang);
    m_reopen = new PlainButton(again, screen);
    m_reopen->row()->setContentsMargins(10, 0, 10, 0);
    m_reopen->row()->setSpacing(6);
    m_reopen->add(new TextLabel(
        again, TextFace::fixed(13.5, 15, FontWeight::semibold), ColourRole::of(&Palette::accentInk), m_reopen));
    m_reopen->add(new SymbolView("arrow.up.forward.square", 12, ColourRole::of(&Palette::accentInk), m_reopen));
    m_reopen->setFixedHeight(30);
    m_reopen->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pointerLink(m_reopen);
    connect(m_reopen, &QAbstractButton::clicked, this, [this] { send({WelcomeEvent::Reopen {}}); });
    column->addWidget(m_reopen, 0, Qt::AlignHCenter);
    // The lower counterpart of the stretch in `centredColumn`.
    column->addStretch(1);

    const QString cancel = localText(K::cancel, m_lang);
    m_cancel = new PlainButton(cancel, screen);
    m_cancel->setFill(ColourRole::of(&Palette::surface), 8);
    m_cancel->setOutline(ColourRole::of(&Palette::control));
    m_cancel->row()->setContentsMargins(22, 0, 22, 0);
    m_cancel->add(new TextLabel(
        cancel, TextFace::fixed(13.5, 15, FontWeight::semibold), ColourRole::of(&Palette::text), m_cancel));
    m_cancel->setFixedHeight(32);
    m_cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { send({WelcomeEvent::Cancel {}}); });
    stack->addWidget(m_cancel, 0, Qt::AlignHCenter);
    return screen;
}

// Confirms the sign-in, with the address when there is one and a general welcome when not. Setting
// `m_continue` also turns on the Return key.
QWidget* WelcomeView::signedInScreen(const std::optional<std::string>& email)
{
    auto* screen = new QWidget(this);
    auto* stack = new QVBoxLayout(screen);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* column = centredColumn(stack, 16);

    auto* badge = new RoundedBox(ColourRole::of(&Palette::successSoft), 28, screen);
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->addWidget(new SymbolView("checkmark", 19, ColourRole::of(&Palette::success), badge), 0, Qt::AlignCenter);
    // Twice the corner radius of 28, which makes the box a circle.
    badge->setFixedSize(56, 56);
    column->addWidget(badge, 0, Qt::AlignHCenter);

    // The address in semibold, isolated so that a Latin address keeps its order in an Arabic sentence.
    QString text = localText(email ? K::signedInAsLead : K::signedInWelcomeNoEmail, m_lang);
    QList<QTextLayout::FormatRange> formats;
    if (email) {
        const QString address = utf8(BidiText::isolate(*email));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::DemiBold);
        // Noted before the address is added, while the length of the text is still the address's
        // start. The length is that of the isolated string, so characters added by the isolation
        // are covered and the last letters stay bold.
        formats.append({static_cast<int>(text.size()), static_cast<int>(address.size()), bold});
        text += address;
    }
    m_message
        = centredText(text, spacedFace(17, 18.5, FontWeight::regular, 5, 5.5), ColourRole::of(&Palette::text), screen);
    m_message->setFormats(formats);
    column->addWidget(m_message);
    column->addStretch(1);

    const QString title = localText(K::continueButton, m_lang);
    m_continue = new PlainButton(title, screen);
    m_continue->setFill(ColourRole::of(&Palette::accent), 10);
    m_continue->add(
        new TextLabel(title, TextFace::fixed(15, 16, FontWeight::semibold), ColourRole::always(Qt::white), m_continue),
        Qt::AlignCenter);
    m_continue->setFixedHeight(44);
    m_continue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_continue, &QAbstractButton::clicked, this, [this] { send({WelcomeEvent::Continue {}}); });
    // Outside the column, so the button keeps to the bottom and spans the width between the
    // margins.
    stack->addWidget(m_continue);
    return screen;
}

void WelcomeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The screens paint no background of their own, so the window colour shows behind them and in
    // the margins.
    painter.fillRect(rect(), ThemeContext::of(this).palette().window);
}

void WelcomeView::keyPressEvent(QKeyEvent* event)
{
    // Escape is the waiting screen's cancel action, Return the signed-in screen's default one.
    if (event->key() == Qt::Key_Escape && m_cancel) {
        send({WelcomeEvent::Cancel {}});
        // Sending may already have rebuilt the screen and cleared `m_cancel`, so nothing more is
        // done with this key.
        return;
    }
    // Qt reports the main key as Return and the one on the number pad as Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_continue) {
        send({WelcomeEvent::Continue {}});
        return;
    }
    // Other keys, and these on a screen without their button, get the default handling.
    QWidget::keyPressEvent(event);
}

void WelcomeView::changeEvent(QEvent* event)
{
    // The method buttons' fixed colours follow the appearance: draw them again.
    if (event->type() == QEvent::PaletteChange && m_screen)
        rebuild();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app

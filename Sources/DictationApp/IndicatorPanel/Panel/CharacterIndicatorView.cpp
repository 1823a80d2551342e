/*
 * Lays out and paints the indicator from one model: the character, the parts beside it, a card at
 * the row's end and a popover above. Each published field either updates the widgets in place or
 * has rebuild() replace the whole layout, fit the view to it and emit laidOut(). Child widgets
 * draw only their contents; paintEvent() puts the character and the pills' surfaces beneath them.
 * The rectangles for the mouse are worked out on request from the widgets the last rebuild left,
 * so they hold until the next layout.
 */
#include "IndicatorPanel/Panel/CharacterIndicatorView.h"

#include "IndicatorPanel/Cards/MilestoneCard.h"
#include "IndicatorPanel/Cards/NoticeCard.h"
#include "IndicatorPanel/Look/GlyphView.h"
#include "IndicatorPanel/Look/IndicatorGlyphs.h"
#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/PillSurface.h"
#include "IndicatorPanel/Look/PillText.h"
#include "IndicatorPanel/Look/PillWidget.h"
#include "IndicatorPanel/Pills/ControlsCapsule.h"
#include "IndicatorPanel/Pills/CreatorTag.h"
#include "IndicatorPanel/Pills/IndicatorIcon.h"
#include "IndicatorPanel/Pills/InstructionDisc.h"
#include "IndicatorPanel/Pills/SmallCapsule.h"
#include "IndicatorPanel/Pills/StyleButton.h"
#include "IndicatorPanel/Pills/StyleMenu.h"
#include "IndicatorPanel/Pills/VoiceWave.h"
#include "IndicatorPanel/Pills/WandPickerView.h"
#include "IndicatorPanel/Pills/WritingDots.h"
#include "Models/IndicatorModelObject.h"
#include "QtSupport/LocalText.h"

#include "Kit/Drawing/ShadowPainter.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

Qt::LayoutDirection indicatorLangDirection(Lang lang)
{
    return lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight;
}

// The small capsule's texts: 13 points in English, 14 in Arabic.
PillText* capsuleText(QString text, Lang lang, FontWeight weight, QColor colour, QWidget* parent, int maxWidth = 0)
{
    return new PillText(std::move(text), lang,
        {.englishSize = 13,
            .arabicSize = 14,
            .weight = weight,
            .colour = std::move(colour),
            .maxWidth = maxWidth,
            .elide = Qt::ElideMiddle},
        parent);
}

// A thin upright bar between the parts of the learned capsule.
class CapsuleBar final : public QWidget {
public:
    explicit CapsuleBar(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(1, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Ink::white(0.16)); }
};

// The corrected word on its soft accent chip.
class LearnedChip final : public QWidget {
public:
    LearnedChip(QString text, Lang lang, QWidget* parent)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(7, 1, 7, 1);
        row->setSizeConstraint(QLayout::SetFixedSize);
        row->addWidget(capsuleText(std::move(text), lang, FontWeight::semibold, Ink::accentText(), this, 160));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink::accentSoft());
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

bool showsTimeLeftCard(const IndicatorState& state)
{
    return state.kind() == IndicatorState::Kind::listeningLockedWarning;
}

} // namespace

CharacterIndicatorView::CharacterIndicatorView(IndicatorModelObject& model, Now now, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_now(std::move(now))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_restFade.setDuration(150);
    m_restFade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_restFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_restHighlight = value.toDouble();
        if (m_restHintText)
            m_restHintText->setOpacity(m_restHighlight);
        if (m_restHint)
            m_restHint->setVisible(m_restHighlight > 0);
        // The hint's surface and the character are painted by this view with the same highlight,
        // so each step of the fade needs a repaint here too.
        update();
    });
    connect(
        &m_model, &IndicatorModelObject::published, this, [this](IndicatorModel::Field field) { published(field); });
    // Comes last because the build ends in followRestHover(), which may run the fade and relies on
    // its duration and its slot.
    rebuild();
}

CharacterIndicatorView::~CharacterIndicatorView()
{
    // The views that read the model (a replaced layout may still wait for
    // deletion) go before anything else the view owns, the model included.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Sorts the model's changes by cost: what alters only values or drawing is passed to existing
// widgets, what can alter which parts exist goes to rebuild(). The switch has no default, so a
// field added to the enum does nothing until it is listed here.
void CharacterIndicatorView::published(IndicatorModel::Field field)
{
    using Field = IndicatorModel::Field;
    switch (field) {
    case Field::frame:
        frameChanged();
        return;
    case Field::hover:
        if (m_content)
            m_content->update();
        update();
        return;
    case Field::overIcon:
    case Field::dragging:
        followRestHover();
        return;
    case Field::styleButton:
        if (m_model.model().styleButton().isOpen != m_builtMenuOpen) {
            rebuild();
        } else if (m_styleButton) {
            m_styleButton->followCountdown();
        }
        return;
    case Field::listeningSince:
    case Field::autoApplyTransform:
    case Field::hiDPI:
    case Field::state:
    case Field::lang:
    case Field::wandOpen:
    case Field::restHint:
    case Field::waveRight:
    case Field::hovering:
    case Field::creatorMode:
    case Field::toneText:
    case Field::transforms:
        rebuild();
        return;
    }
}

// Takes a new animation frame. The layout is rebuilt only when the wave, the dots or the controls
// appear or go; otherwise the new values are handed to the widgets that are there.
void CharacterIndicatorView::frameChanged()
{
    const IndicatorModel& model = m_model.model();
    const IndicatorFrame& frame = model.frame();
    const bool wantsWave = !frame.wave.empty();
    // The wave wins over the dots, and result chips show no dots. buildBeside() applies the same
    // rule to set m_builtWave and m_builtDots; if the two differed, every such frame would rebuild
    // the layout.
    const bool wantsDots = !wantsWave && frame.dots && model.state().kind() != IndicatorState::Kind::resultChips;
    if (wantsWave != m_builtWave || wantsDots != m_builtDots || model.controlsShown() != m_builtControls) {
        rebuild();
        return;
    }
    if (m_wave)
        m_wave->setHeights(frame.wave);
    if (m_dots && frame.dots)
        m_dots->setLit(*frame.dots);
    followRestHover();
    // reach() is in the icon's own coordinates and is shifted into this view's. Asking for this
    // area alone lets paintEvent() skip the pills that lie farther off.
    if (m_icon)
        update(m_icon->reach().translated(m_icon->mapTo(this, QPoint(0, 0))));
}

void CharacterIndicatorView::followRestHover()
{
    const double target = m_model.model().restHover() ? 1 : 0;
    // A fade already on its way to the target is left alone: this runs on every frame that keeps
    // the layout, and a restart each time would keep pushing its end back by 150 ms.
    const bool heading
        = m_restFade.state() == QAbstractAnimation::Running && m_restFade.endValue().toDouble() == target;
    if (m_restHighlight != target && !heading) {
        m_restFade.stop();
        // Starting from the current highlight avoids a jump: a pointer that leaves at 0.4 fades
        // from 0.4 to 0.
        m_restFade.setStartValue(m_restHighlight);
        m_restFade.setEndValue(target);
        // Off screen (the snapshots) there is nothing to watch: the fade ends at once.
        if (isVisible() && !window()->testAttribute(Qt::WA_DontShowOnScreen))
            m_restFade.start();
        else
            m_restFade.setCurrentTime(m_restFade.duration());
    }
    if (m_restHint) {
        m_restHint->setVisible(m_restHighlight > 0);
        if (m_restHintText)
            m_restHintText->setOpacity(m_restHighlight);
    }
    // The resting character brightens under the pointer.
    if (m_icon)
        update(m_icon->reach().translated(m_icon->mapTo(this, QPoint(0, 0))));
}

// Replaces the layout with one built from the model as it is now. The pointers to optional parts
// are cleared first because the build functions set only those that the state calls for; m_icon
// and m_iconRow are set anew each time.
void CharacterIndicatorView::rebuild()
{
    ++m_rebuilds;
    if (m_content) {
        // The old layout may be handling the very click that changed the
        // model: it goes once that event is over.
        m_content->hide();
        m_content->deleteLater();
    }
    m_wave = nullptr;
    m_dots = nullptr;
    m_popover = nullptr;
    m_card = nullptr;
    m_controls = nullptr;
    m_styleButton = nullptr;
    m_restHint = nullptr;
    m_restHintText = nullptr;
    m_smallCapsule = nullptr;
    m_creatorTag = nullptr;

    const IndicatorModel& model = m_model.model();
    m_builtControls = model.controlsShown();
    m_builtMenuOpen = model.styleButton().isOpen;

    auto* content = new QWidget(this);
    // The direction follows waveRight and not the language. Right to left mirrors the rows, so the
    // parts stand to the left of the character, and the leading alignments turn with it. Capsules
    // therefore get their direction from the language separately.
    content->setLayoutDirection(model.waveRight() ? Qt::LeftToRight : Qt::RightToLeft);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(8);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    if (QWidget* popover = buildPopover(content)) {
        m_popover = popover;
        stack->addWidget(popover, 0, Qt::AlignLeading);
    }

    auto* mainRow = new QHBoxLayout;
    mainRow->setSpacing(8);
    auto* iconRow = new QWidget(content);
    iconRow->setFixedHeight(rowHeight);
    auto* items = new QHBoxLayout(iconRow);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    m_icon = new IndicatorIcon(m_model, iconRow);
    items->addWidget(m_icon, 0, Qt::AlignVCenter);
    buildBeside(iconRow, items);
    iconRow->setFixedSize(items->sizeHint().width(), rowHeight);
    m_iconRow = iconRow;
    mainRow->addWidget(iconRow, 0, Qt::AlignBottom);
    if (QWidget* card = buildCard(content)) {
        m_card = card;
        mainRow->addWidget(card, 0, Qt::AlignBottom);
    }
    stack->addLayout(mainRow);
    stack->setAlignment(mainRow, Qt::AlignLeading);

    m_content = content;
    // Laying out at once, and not on a later event, gives the widgets their places before
    // laidOut() goes out, so a listener can ask for the rectangles straight away.
    stack->activate();
    const QSize size = stack->totalSizeHint();
    content->setFixedSize(size);
    setFixedSize(size);
    content->move(0, 0);
    content->show();
    followRestHover();
    update();
    Q_EMIT laidOut();
}

// Picks at most one popover, the wand picker before the style menu. The menu needs chips in the
// ready phase: if it is marked open while the phase is another one, nothing is built and the
// caller leaves m_popover null.
QWidget* CharacterIndicatorView::buildPopover(QWidget* parent)
{
    const IndicatorModel& model = m_model.model();
    if (model.wandOpen() && model.controlsShown())
        return new WandPickerView(m_model, parent);
    const IndicatorState::ResultChips* chips = model.state().chips();
    if (model.styleButton().isOpen && chips != nullptr && chips->phase.kind() == ChipPhase::Kind::ready)
        return new StyleMenu(m_model, chips->applied, parent);
    return nullptr;
}

// Adds the parts in their order from the character outwards. Apart from the wave and the dots,
// which exclude each other, the checks are independent, and the widgets made are kept in members
// for later updates, painting and rectangles.
void CharacterIndicatorView::buildBeside(QWidget* row, QHBoxLayout* items)
{
    const IndicatorModel& model = m_model.model();
    const IndicatorFrame& frame = model.frame();
    const IndicatorState& state = model.state();
    const Lang lang = model.lang();
    m_builtWave = !frame.wave.empty();
    m_builtDots = !m_builtWave && frame.dots && state.kind() != IndicatorState::Kind::resultChips;
    if (m_builtWave) {
        m_wave = new VoiceWave(frame.wave, row);
        items->addWidget(m_wave, 0, Qt::AlignVCenter);
    } else if (m_builtDots) {
        m_dots = new WritingDots(*frame.dots, row);
        items->addWidget(m_dots, 0, Qt::AlignVCenter);
    }
    if (state.kind() == IndicatorState::Kind::hidden) {
        auto* hint = new SmallCapsule(32, 12, 12, indicatorLangDirection(lang), row);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* text = new PillText(QString::fromStdString(model.restHint()), lang,
            {.englishSize = 13, .arabicSize = 14, .colour = Ink::text()}, hint);
        hint->add(text);
        m_restHintText = text;
        // The view's size is fixed at the rebuild, so the hidden hint keeps its space and can fade
        // in without a new layout.
        QSizePolicy keep = hint->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        hint->setSizePolicy(keep);
        m_restHint = hint;
        items->addWidget(hint, 0, Qt::AlignVCenter);
    }
    if (const IndicatorState::ResultChips* chips = state.chips()) {
        m_styleButton = new StyleButton(m_model, chips->phase, m_now, row);
        items->addWidget(m_styleButton, 0, Qt::AlignVCenter);
    }
    if (model.controlsShown()) {
        m_controls = new ControlsCapsule(m_model, m_now, row);
        items->addWidget(m_controls, 0, Qt::AlignVCenter);
    }
    if (model.creatorTagShown()) {
        m_creatorTag = new CreatorTag(m_model, row);
        items->addWidget(m_creatorTag, 0, Qt::AlignVCenter);
    }
    if (QWidget* capsule = buildSmallCapsule(row)) {
        m_smallCapsule = capsule;
        items->addWidget(capsule, 0, Qt::AlignVCenter);
    }
}

// Builds the capsule for the four kinds that have one and returns null for the others, so the
// switch's default is not reached. The snippet and learned branches rely on the state carrying the
// cue or the correction, which they dereference.
QWidget* CharacterIndicatorView::buildSmallCapsule(QWidget* parent)
{
    const IndicatorModel& model = m_model.model();
    const IndicatorState& state = model.state();
    const Lang lang = model.lang();
    using Kind = IndicatorState::Kind;
    if (state.kind() != Kind::snippet && state.kind() != Kind::learned && state.kind() != Kind::command
        && state.kind() != Kind::preview)
        return nullptr;
    auto* capsule = new SmallCapsule(40, 6, 14, indicatorLangDirection(lang), parent);
    capsule->setAttribute(Qt::WA_TransparentForMouseEvents);
    switch (state.kind()) {
    case Kind::snippet:
        capsule->add(
            new GlyphView(IndicatorGlyphs::bolt, {.frame = 14, .lineWidth = 1.4, .colour = Ink::rec()}, capsule));
        capsule->add(capsuleText(localText(K::pillSnippet, lang), lang, FontWeight::regular, Ink::label(), capsule));
        capsule->add(
            capsuleText(QString::fromStdString(*state.cue()), lang, FontWeight::semibold, Ink::text(), capsule, 200));
        break;
    case Kind::learned: {
        const IndicatorState::Learned& learned = *state.learnedCorrection();
        capsule->add(capsuleText(localText(K::pillLearned, lang), lang, FontWeight::medium, Ink::label(), capsule));
        capsule->add(new CapsuleBar(capsule));
        capsule->add(new PillText(QString::fromStdString(learned.from), lang,
            {.englishSize = 13,
                .arabicSize = 14,
                .colour = Ink::muted(),
                .maxWidth = 160,
                .elide = Qt::ElideMiddle,
                .strikeThrough = true,
                .strikeColour = Ink::rec()},
            capsule));
        capsule->add(new GlyphView(lang == Lang::ar ? IndicatorGlyphs::arrowLeft : IndicatorGlyphs::arrowRight,
            {.frame = 11, .lineWidth = 1.6, .colour = Ink::muted()}, capsule));
        capsule->add(new LearnedChip(QString::fromStdString(learned.to), lang, capsule));
        break;
    }
    case Kind::command:
        capsule->add(new InstructionDisc(capsule));
        capsule->add(capsuleText(localText(K::sayWhatToChange, lang), lang, FontWeight::medium, Ink::text(), capsule));
        break;
    case Kind::preview:
        capsule->add(new InstructionDisc(capsule));
        capsule->add(capsuleText(localText(K::preview, lang), lang, FontWeight::regular, Ink::label(), capsule));
        break;
    default:
        break;
    }
    return capsule;
}

// Picks the card beside the row: a shown notice goes before the time-left warning. The milestone
// card needs both the notice state and one of its two kinds; a notice shown in another state gets
// the ordinary card even for those kinds.
QWidget* CharacterIndicatorView::buildCard(QWidget* parent)
{
    const IndicatorState& state = m_model.model().state();
    // Set on each build, since the warning below clears it: that card lets the mouse through, and
    // hotRects() must leave it out.
    m_cardHot = true;
    if (const Notice* notice = state.shownNotice()) {
        if (state.kind() == IndicatorState::Kind::notice
            && (notice->kind() == NoticeKind::milestone || notice->kind() == NoticeKind::voiceProfileUpdated))
            return new MilestoneCard(m_model, *notice, parent);
        return new NoticeCard(m_model, *notice, true, parent);
    }
    if (showsTimeLeftCard(state)) {
        m_cardHot = false;
        auto* card = new NoticeCard(m_model, NoticeKind::timeLeft, false, parent);
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        return card;
    }
    return nullptr;
}

QRectF CharacterIndicatorView::inView(const QWidget* widget) const
{
    return QRectF(QRect(widget->mapTo(this, QPoint(0, 0)), widget->size()));
}

QRectF CharacterIndicatorView::iconRect() const
{
    if (!m_icon)
        return {};
    return QRectF(inView(m_icon).topLeft() + IndicatorIcon::areaOrigin, QSizeF(IndicatorIcon::area));
}

// Lists the popover, the style button, the controls and a card that takes the mouse, as far as
// this layout has them. The character, the wave and the small capsule are not among them. Ask
// again after laidOut(), as a rebuild replaces the widgets.
QList<QRectF> CharacterIndicatorView::hotRects() const
{
    QList<QRectF> rects;
    if (m_popover)
        rects.append(inView(m_popover));
    if (m_styleButton)
        rects.append(inView(m_styleButton));
    if (m_controls)
        rects.append(inView(m_controls));
    if (m_card && m_cardHot)
        rects.append(inView(m_card));
    return rects;
}

std::optional<QRectF> CharacterIndicatorView::hoverRect() const
{
    if (!m_iconRow || !m_model.model().controlsShown())
        return std::nullopt;
    // The whole row counts, so the pointer may cross the gaps between the parts without leaving
    // the rectangle.
    return inView(m_iconRow);
}

// Runs before the child widgets paint, which puts everything here beneath their contents. The
// popover's shadow falls under the character, and the other pills come over it.
void CharacterIndicatorView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const auto surface = [&](const QWidget* widget) {
        const auto* pill = qobject_cast<const PillWidget*>(widget);
        // isVisibleTo() asks only whether the pill is hidden within this view, so it also holds
        // while the window itself is not shown.
        if (pill == nullptr || !pill->isVisibleTo(this))
            return;
        // A tick repaints only the character and the wave: pills out of reach are left alone.
        const QRectF area = inView(pill);
        // Shadows reach past the pill, so its area is widened before the test; a repaint strip
        // that touches only the shadow still has to redraw it.
        const double reach = ShadowPainter::reach(PillSurface::shadow(pill->isDark())) + 12;
        if (dirty.intersects(area.adjusted(-reach, -reach, reach, reach).toAlignedRect()))
            pill->paintSurface(painter, area);
    };
    surface(m_popover);
    if (m_icon)
        m_icon->paintCharacter(painter, iconRect().topLeft(), m_restHighlight);
    painter.save();
    painter.setOpacity(m_restHighlight);
    surface(m_restHint);
    painter.restore();
    for (const QWidget* pill : {static_cast<QWidget*>(m_styleButton), m_controls.data(), m_creatorTag.data(),
             m_smallCapsule.data(), m_card.data()})
        surface(pill);
}

} // namespace zorvi::app

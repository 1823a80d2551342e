/*
 * Builds the window's content afresh from the model, once at construction and again on each
 * changed() signal. rebuild() stacks a header, a middle chosen by state and width, and a footer.
 * The builders return widgets without a parent, which the layouts then take over, and clicks are
 * handed to the model. Nothing kept in a child widget survives a rebuild, a scroll position
 * included, so whatever must last belongs in the model.
 */
#include "ViewChangesWindow/ViewChangesView.h"

#include "Interface/L10n.h"
#include "Kit/Controls/ScrollBarStyle.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/PageKit/RTLFlow.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"
#include "ViewChangesWindow/ChangesChip.h"
#include "ViewChangesWindow/ChangesFace.h"
#include "ViewChangesWindow/ChangesGlyph.h"
#include "ViewChangesWindow/ChangesIconButton.h"
#include "ViewChangesWindow/ChangesText.h"
#include "ViewChangesWindow/ChangesTextButton.h"
#include "ViewChangesWindow/SkeletonBars.h"
#include "ViewChangesWindow/ViewChangesModel.h"
#include "ViewChangesWindow/WorkingDots.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr const char* changesCopyPath = "M9 9h10v11H9zM5 15V4h10";
constexpr const char* changesGoodPath
    = "M7 11v9H4v-9zM7 11l4-7c1.5 0 2.5 1 2.5 2.5V10H19a1.5 1.5 0 0 1 1.5 1.8L19 19a1.5 1.5 0 0 1-1.5 1H7";
// This is the good shape given half a turn about the point 12,12: its start 7,11 becomes 17,13 and
// its corner 19,19 becomes 5,5. A change to one outline needs the same turn in the other.
constexpr const char* changesBadPath
    = "M17 13V4h3v9zM17 13l-4 7c-1.5 0-2.5-1-2.5-2.5V14H5a1.5 1.5 0 0 1-1.5-1.8L5 5a1.5 1.5 0 0 1 1.5-1H17";
constexpr const char* changesRetryPath = "M19 12a7 7 0 1 1-2.1-5M19 4.5V9h-4.5";

// The colour is passed as a pointer to a Palette member, so callers name a role of the theme and
// not a fixed colour.
TextLabel* changesLabel(const QString& text, TextFace face, QColor Palette::*colour, QWidget* parent)
{
    return new TextLabel(text, face, ColourRole::of(colour), parent);
}

// A box with a fill, corners and padding, holding the given layout.
RoundedBox* changesBox(QColor Palette::*fill, double corner, LogicalMargins padding, QLayout* layout, QWidget* parent)
{
    auto* result = new RoundedBox(ColourRole::of(fill), corner, parent);
    // The box takes ownership here, so the layout must be a new one that belongs to no widget.
    // Widgets already added to it become children of the box.
    result->setLayout(layout);
    result->setPadding(padding);
    return result;
}

QVBoxLayout* changesVStack(int spacing)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    // A new Qt layout takes its margins from the style. They are cleared so that nested stacks add
    // no space of their own and only the margins set in this view count.
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QHBoxLayout* changesHStack(int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A scroll area over `content` that scrolls only down, shows what is behind it
// and never takes the focus.
QScrollArea* clearVerticalScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long text has to wrap. With the horizontal bar
    // off, anything wider would be out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBarStyle::apply(*scroll);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setBackgroundRole(QPalette::NoRole);
    // The area and its viewport are separate widgets, and either one filling its background would
    // cover the colour of the box behind.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Taken in, the content is set to fill its background: what is behind must show through.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

ViewChangesView::ViewChangesView(ViewChangesModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = changesVStack(0);
    setLayout(layout);
    setFocusPolicy(Qt::NoFocus);
    // The model is held by reference and must outlive the view. The signal runs rebuild() directly
    // when both live in one thread, so a click that changes the model replaces the content while
    // the clicked button is still handling its press.
    connect(&m_model, &ViewChangesModel::changed, this, &ViewChangesView::rebuild);
    // The signal tells only of later changes, so the first content is built here.
    rebuild();
}

QSize ViewChangesView::sizeHint() const
{
    // The width comes from the model with any fraction cut off, and the height is constant: a
    // model width of 620 gives 620 by 460.
    return {static_cast<int>(m_model.width()), height};
}

void ViewChangesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painted in the theme's window colour, this is what shows through the parts that fill no
    // background, such as the scrolled middle.
    painter.fillRect(rect(), ThemeContext::of(this).palette().window);
}

void ViewChangesView::rebuild()
{
    // The old content may hold the button whose press led here: it goes once the press is over.
    if (m_content != nullptr) {
        m_content->hide();
        // Without its parent the old content also leaves the layout, so it takes no room beside
        // the new content while it waits to be deleted.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // Set before the parts are built, because scrolledMiddle() reads layoutDirection() to choose
    // its margins. Children without a direction of their own inherit this one.
    setLayoutDirection(m_model.lang() == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    m_content = new QWidget(this);
    auto* stack = changesVStack(12);
    m_content->setLayout(stack);
    // No title bar runs over the content here: the window manager draws its own above it.
    // The sides are each part's own, so that a scrolled middle's bar can sit at the window's edge.
    stack->setContentsMargins(0, 18, 0, 18);
    stack->addWidget(inset(header()));
    const auto* ready = std::get_if<ViewChangesState::Ready>(&m_model.state().value);
    // Only a ready result that can be accepted shows the two texts. When narrow, texts, note and
    // chips share one scrolled part; otherwise just the texts stretch, and the note and chips stay
    // in view below them. A ready result that cannot be accepted goes to middle() with the other
    // states.
    if (ready != nullptr && ready->changes.canAccept() && ViewChanges::stacked(m_model.width())) {
        stack->addWidget(scrolledMiddle(ready->changes), 1);
    } else if (ready != nullptr && ready->changes.canAccept()) {
        stack->addWidget(inset(columns(ready->changes)), 1);
        if (QWidget* note = checkNote(ready->changes))
            stack->addWidget(inset(note));
        stack->addWidget(inset(chips()));
    } else {
        stack->addWidget(inset(middle()), 1);
    }
    stack->addWidget(inset(footer()));
    layout()->addWidget(m_content);
    // The size hint depends on the model's width, so the parent layout has to be told to ask for
    // it again.
    updateGeometry();
}

QWidget* ViewChangesView::inset(QWidget* part)
{
    auto* frame = new QWidget;
    auto* layout = changesVStack(0);
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->addWidget(part);
    frame->setLayout(layout);
    // The frame copies the part's policy so that the outer stack treats it as it would the part
    // itself, for example letting side-by-side columns ignore their height hint. It is copied
    // once, so a part must have its final policy before it comes here.
    frame->setSizePolicy(part->sizePolicy());
    return frame;
}

QWidget* ViewChangesView::scrolledMiddle(const ViewChanges& changes)
{
    // Stacked, two texts that each scrolled in half the height showed two
    // lines of a three-line text: here both show whole, and the part scrolls.
    auto* content = new QWidget;
    auto* layout = changesVStack(12);
    content->setLayout(layout);
    // The bar takes the trailing margin's place, so that the texts line up with the header.
    const int bar = ScrollBarStyle::thickness;
    // Layout margins are physical left and right and do not turn with the direction, so the
    // shortened one is swapped by hand. Left to right, the left gets 22 and the right 22 less the
    // bar; right to left, the reverse.
    layout->setContentsMargins(layoutDirection() == Qt::RightToLeft ? sideMargin - bar : sideMargin, 0,
        layoutDirection() == Qt::RightToLeft ? sideMargin : sideMargin - bar, 0);
    // Shorter than the part, the columns share what is left, as side by side.
    layout->addWidget(columns(changes), 1);
    if (QWidget* note = checkNote(changes))
        layout->addWidget(note);
    layout->addWidget(chips());
    QScrollArea* scroll = clearVerticalScroll(content, nullptr);
    scroll->setObjectName(QStringLiteral("scrolledMiddle"));
    // Always given its room, so that the texts keep their place whether or not it scrolls.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With its height hint ignored, the part takes the room that is left between header and
    // footer, and a long text scrolls instead of asking for a taller window.
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return scroll;
}

QWidget* ViewChangesView::header()
{
    auto* header = new QWidget;
    auto* layout = changesHStack(10);
    header->setLayout(layout);
    const Lang lang = m_model.lang();
    layout->addWidget(changesLabel(localText(K::vcTitle, lang), TextFace::fixed(15.5, 16.5, FontWeight::semibold),
                          &Palette::text, header),
        1, Qt::AlignVCenter);
    const ViewChangesState& state = m_model.state();
    // Stays empty in the Hidden state, which leaves the title alone. A failure carries no origin
    // over from the run: it is given a Command origin and so shows the command badge.
    std::optional<ViewChanges::Origin> origin;
    if (const auto* working = std::get_if<ViewChangesState::Working>(&state.value))
        origin = working->origin;
    else if (const auto* ready = std::get_if<ViewChangesState::Ready>(&state.value))
        origin = ready->changes.origin;
    else if (std::holds_alternative<ViewChangesState::Failed>(state.value))
        origin = ViewChanges::Origin {ViewChanges::Origin::Command {}};
    if (origin) {
        // The label can start without a parent because its layout has none yet either: both come
        // to the badge when changesBox() sets the layout.
        auto* text = changesLabel(qtText(m_model.badge(*origin)), TextFace::fixed(12.5, 13.5, FontWeight::semibold),
            &Palette::accentInk, nullptr);
        auto* inner = changesHStack(0);
        inner->addWidget(text, 0, Qt::AlignVCenter);
        RoundedBox* badge = changesBox(&Palette::accentSoft, 12, {9, 0, 9, 0}, inner, header);
        // The height of 24 is twice the box's corner of 12, which makes the ends round. Change the
        // two together.
        badge->setFixedHeight(24);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    return header;
}

QWidget* ViewChangesView::middle()
{
    const ViewChangesState& state = m_model.state();
    // rebuild() handles an acceptable result before it calls this, so a ready state that arrives
    // here has nothing to accept.
    if (const auto* ready = std::get_if<ViewChangesState::Ready>(&state.value))
        return looksGood(ready->changes);
    if (std::holds_alternative<ViewChangesState::Failed>(state.value))
        return failed();
    // Hidden ends up here too. working() therefore checks for the Working state before it reads an
    // instruction.
    return working();
}

QWidget* ViewChangesView::columns(const ViewChanges& changes)
{
    auto* both = new QWidget;
    const bool stacked = ViewChanges::stacked(m_model.width());
    // The two helpers return different layout types, and the conditional needs one common type,
    // hence the casts to QBoxLayout.
    QBoxLayout* layout
        = stacked ? static_cast<QBoxLayout*>(changesVStack(10)) : static_cast<QBoxLayout*>(changesHStack(10));
    both->setLayout(layout);
    layout->addWidget(column(localText(K::changesOriginal, m_model.lang()), changes, false), 1);
    layout->addWidget(column(localText(K::changesRewritten, m_model.lang()), changes, true), 1);
    // Stacked, the columns ask for their full height, which the scrolled part around them
    // provides. Side by side, they ignore it and share the window's height, each text scrolling by
    // itself.
    both->setSizePolicy(QSizePolicy::Expanding, stacked ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    both->setObjectName(stacked ? QStringLiteral("stackedColumns") : QStringLiteral("sideBySideColumns"));
    return both;
}

QWidget* ViewChangesView::column(const QString& title, const ViewChanges& changes, bool rewritten)
{
    auto* layout = changesVStack(8);
    RoundedBox* result
        = changesBox(rewritten ? &Palette::sidebar : &Palette::window, 12, {14, 12, 14, 12}, layout, nullptr);
    result->setOutline(ColourRole::of(&Palette::divider), 1);
    result->setObjectName(rewritten ? QStringLiteral("rewrittenColumn") : QStringLiteral("originalColumn"));
    layout->addWidget(
        changesLabel(title, TextFace::fixed(12.5, 13.5, FontWeight::semibold), &Palette::textMuted, result));

    auto* text = new ChangesText(rewritten ? changes.rewrittenSpans() : changes.originalSpans());
    // Once set, the text's direction no longer follows the view's, which comes from the interface
    // language. A text can so run against the window around it.
    text->setLayoutDirection(text->textDirection());
    text->setAutoFillBackground(false);
    // This must match the choice made in rebuild() and columns(), which ask the same function with
    // the same width. Otherwise a text would get two nested scroll areas or none.
    if (ViewChanges::stacked(m_model.width())) {
        // Stacked, the part around the columns scrolls: the text shows whole.
        layout->addWidget(text, 1);
        return result;
    }
    QScrollArea* scroll = clearVerticalScroll(text, result);
    // The text's own direction, whatever the window's: its scroll bar sits on its trailing side.
    scroll->setLayoutDirection(text->textDirection());
    // The scroll area fills what it is given; the column's own fill shows through.
    layout->addWidget(scroll, 1);
    // A column takes its share of the window's height, however long its text: the text scrolls.
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The box needs the policy as well, since it is the box, not the scroll area inside it, that
    // columns() lays out.
    result->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return result;
}

QWidget* ViewChangesView::checkNote(const ViewChanges& changes)
{
    const std::string note = L10n::checkNote(changes.missing, m_model.lang());
    // No note text means no widget at all, so callers must test for null before adding it; an
    // empty box would still take up its padding and the stack's spacing.
    if (note.empty())
        return nullptr;
    auto* layout = changesHStack(9);
    RoundedBox* result = changesBox(&Palette::warningSoft, 10, {12, 7, 12, 7}, layout, nullptr);
    result->setObjectName(QStringLiteral("checkNote"));
    layout->addWidget(new ChangesGlyph({.kind = Glyph24::Kind::warning, .size = 15, .stroke = 2},
                          ColourRole::of(&Palette::warningInk), result),
        0, Qt::AlignVCenter);
    TextLabel* text
        = changesLabel(qtText(note), TextFace::fixed(13, 14, FontWeight::medium), &Palette::warningInk, result);
    text->setWrap(TextBlock::Wrap::words);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    return result;
}

QWidget* ViewChangesView::chips()
{
    auto* result = new QWidget;
    result->setObjectName(QStringLiteral("chips"));
    auto* flow = new RTLFlow(6, 6, result);
    for (const std::string_view id : ViewChanges::retransforms) {
        auto* chip = new ChangesChip(qtText(L10n::againName(id, m_model.lang())), result);
        // The id is copied into a string owned by the handler, which runs long after this loop.
        // The click goes through act(), so the model can still drop it.
        connect(chip, &QAbstractButton::clicked, this,
            [this, id = std::string(id)] { m_model.act({ViewChangesAction::Transform {id}}); });
        flow->addWidget(chip);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width given: a narrower window may need more rows of chips. The
    // flag tells the parent layout to ask for the height at the actual width.
    policy.setHeightForWidth(true);
    result->setSizePolicy(policy);
    return result;
}

QWidget* ViewChangesView::looksGood(const ViewChanges& changes)
{
    auto* result = new QWidget;
    result->setObjectName(QStringLiteral("looksGood"));
    auto* layout = changesVStack(12);
    result->setLayout(layout);
    // This stretch and the equal one at the end keep the face and the two lines in the middle of
    // the free height.
    layout->addStretch(1);
    auto* face = new ChangesFace(result);
    layout->addWidget(face, 0, Qt::AlignHCenter);
    const Lang lang = m_model.lang();
    layout->addWidget(changesLabel(localText(K::changesLookGood, lang), TextFace::fixed(20, FontWeight::semibold),
                          &Palette::text, result),
        0, Qt::AlignHCenter);
    const QString line = qtText(m_model.goodLine(changes.origin));
    TextLabel* sentence
        = changesLabel(line, TextFace::fixed(14, 15, FontWeight::regular), &Palette::textSecondary, result);
    sentence->setAlignment(Qt::AlignHCenter);
    layout->addWidget(sentence, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return result;
}

QWidget* ViewChangesView::working()
{
    auto* layout = changesVStack(12);
    RoundedBox* result = changesBox(&Palette::sidebar, 12, {18, 18, 18, 18}, layout, nullptr);
    result->setObjectName(QStringLiteral("working"));
    const Lang lang = m_model.lang();
    if (const auto* working = std::get_if<ViewChangesState::Working>(&m_model.state().value)) {
        const auto* command = std::get_if<ViewChanges::Origin::Command>(&working->origin.value);
        // Only a command has an instruction to quote. For a transform or an empty instruction the
        // label is left out, and the bars move up.
        if (command != nullptr && !command->instruction.empty()) {
            TextLabel* instruction = changesLabel(qtText(L10n::quotedInstruction(command->instruction, lang)),
                TextFace::fixed(13, 14, FontWeight::regular), &Palette::textSecondary, result);
            instruction->setObjectName(QStringLiteral("instruction"));
            // Wrapping is set before the size hint is read for the height limit. A hint of 18, for
            // example, allows 2 * 18 + 4 = 40.
            instruction->setWrap(TextBlock::Wrap::words);
            // At most two lines.
            instruction->setMaximumHeight(2 * instruction->sizeHint().height() + 4);
            layout->addWidget(instruction);
        }
    }
    layout->addWidget(new SkeletonBars(result));
    // Takes the spare height, which keeps the status line at the bottom of the box.
    layout->addStretch(1);
    auto* status = changesHStack(10);
    auto* dots = new WorkingDots(m_model.animate, result);
    status->addWidget(dots, 0, Qt::AlignVCenter);
    status->addWidget(changesLabel(localText(K::workingOnIt, lang), TextFace::fixed(13, 14, FontWeight::regular),
                          &Palette::textSecondary, result),
        0, Qt::AlignVCenter);
    status->addStretch(1);
    layout->addLayout(status);
    return result;
}

QWidget* ViewChangesView::failed()
{
    auto* layout = changesVStack(10);
    RoundedBox* result = changesBox(&Palette::sidebar, 12, {18, 18, 18, 18}, layout, nullptr);
    result->setObjectName(QStringLiteral("failed"));
    layout->addStretch(1);
    layout->addWidget(new ChangesGlyph({.kind = Glyph24::Kind::info, .size = 22, .stroke = 1.8},
                          ColourRole::of(&Palette::textMuted), result),
        0, Qt::AlignHCenter);
    const QString sentence = localText(K::vcFailed, m_model.lang());
    TextLabel* text = changesLabel(sentence, TextFace::fixed(14, 15.5, FontWeight::regular), &Palette::text, result);
    text->setAlignment(Qt::AlignHCenter);
    text->setWrap(TextBlock::Wrap::words);
    layout->addWidget(text);
    layout->addStretch(1);
    return result;
}

QWidget* ViewChangesView::footer()
{
    auto* result = new QWidget;
    result->setObjectName(QStringLiteral("footer"));
    auto* layout = changesVStack(0);
    result->setLayout(layout);
    auto* rule = new RoundedBox(ColourRole::of(&Palette::divider), 0, result);
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    layout->addSpacing(10);

    const Lang lang = m_model.lang();
    const bool ready = std::holds_alternative<ViewChangesState::Ready>(m_model.state().value);
    const bool failed = std::holds_alternative<ViewChangesState::Failed>(m_model.state().value);
    // Null in every state but Ready, so the accept button has to test it before asking
    // canAccept().
    const ViewChanges* changes = m_model.result();
    const std::optional<bool> feedback = m_model.feedback();

    auto* icons = new QWidget(result);
    icons->setObjectName(QStringLiteral("iconGroup"));
    auto* iconRow = changesHStack(6);
    icons->setLayout(iconRow);
    // The helper captures locals by reference and is used only within this call. The press
    // handlers are kept by the connections and run later, so they capture nothing but the view.
    const auto addIcon = [&](const char* path, K help, bool on, bool enabled, const char* name, auto press) {
        auto* button = new ChangesIconButton(path, localText(help, lang), on, icons);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(enabled);
        connect(button, &QAbstractButton::clicked, this, press);
        iconRow->addWidget(button);
    };
    addIcon(changesCopyPath, K::copy, false, ready, "copy", [this] { m_model.act({ViewChangesAction::Copy {}}); });
    // With no verdict both comparisons are false and neither thumb is lit. After a press the
    // model's signal rebuilds the footer, and the chosen thumb comes back lit, with the thanks as
    // its help text.
    addIcon(changesGoodPath, feedback == true ? K::vcThanks : K::vcThumbsUp, feedback == true, ready, "good",
        [this] { m_model.pressGood(); });
    addIcon(changesBadPath, feedback == false ? K::vcThanks : K::vcThumbsDown, feedback == false, ready, "bad",
        [this] { m_model.pressBad(); });
    // Retry is also offered after a failure. The enabled flags repeat the rules in
    // ViewChangesModel::passes(), which still has the last word, so keep the two in step.
    addIcon(changesRetryPath, K::retry, false, ready || failed, "retry",
        [this] { m_model.act({ViewChangesAction::Retry {}}); });
    iconRow->addStretch(1);

    auto* texts = new QWidget(result);
    texts->setObjectName(QStringLiteral("textGroup"));
    auto* textRow = changesHStack(6);
    texts->setLayout(textRow);
    auto* configure = new ChangesTextButton(localText(K::vcConfigure, lang), ChangesTextButton::Kind::link, texts);
    configure->setObjectName(QStringLiteral("configure"));
    // Configuring skips act() and its state check, so this button stays enabled in every state.
    connect(configure, &QAbstractButton::clicked, this, [this] { m_model.configure(); });
    auto* undo = new ChangesTextButton(localText(K::undo, lang), ChangesTextButton::Kind::secondary, texts);
    undo->setObjectName(QStringLiteral("undo"));
    undo->setEnabled(ready);
    connect(undo, &QAbstractButton::clicked, this, [this] { m_model.act({ViewChangesAction::Undo {}}); });
    auto* accept = new ChangesTextButton(localText(K::vcAccept, lang), ChangesTextButton::Kind::primary, texts);
    accept->setObjectName(QStringLiteral("accept"));
    // The same condition as the model's rule for Accept: a ready result that can be accepted.
    accept->setEnabled(changes != nullptr && changes->canAccept());
    connect(accept, &QAbstractButton::clicked, this, [this] { m_model.act({ViewChangesAction::Accept {}}); });
    textRow->addWidget(configure);
    textRow->addWidget(undo);
    textRow->addWidget(accept);
    // The text buttons keep their natural size, so in the single row all spare width goes to the
    // icons, whose own stretch holds them at the leading side.
    texts->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The limit itself still counts as wide: at 480 icons and text buttons share a row, at 479 the
    // text buttons go below, against the trailing edge.
    if (m_model.width() < footerStackedBelow) {
        auto* controls = changesVStack(8);
        controls->addWidget(icons);
        controls->addWidget(texts, 0, Qt::AlignTrailing);
        layout->addLayout(controls);
    } else {
        auto* controls = changesHStack(6);
        controls->addWidget(icons, 1);
        controls->addWidget(texts);
        layout->addLayout(controls);
    }
    return result;
}

} // namespace zorvi::app

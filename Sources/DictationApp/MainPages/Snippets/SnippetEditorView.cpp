/*
 * Builds the page for one snippet and keeps it in step with its model. Input from the fields,
 * tools and buttons calls methods of the model, and the model's editorChanged signal leads to
 * refresh(), which rewrites the title, status, error, counter, link row and both previews. The cue
 * and the rich text are loaded once, in the constructor, and refresh() leaves their content alone,
 * so the user's typing is not overwritten. The constructor also stores a callback in the model's
 * editor through which a tool reaches the rich text. It has to create all the widgets before its
 * first refresh().
 */
#include "MainPages/Snippets/SnippetEditorView.h"

#include "Kit/Controls/AppButton.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Drawing/RoundedBox.h"
#include "Kit/Drawing/SymbolView.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Kit/Fields/QField.h"
#include "Kit/Text/TextLabel.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "MainPages/Snippets/RichPreview.h"
#include "MainPages/Snippets/RichTextEditor.h"
#include "Models/SnippetsPageModel.h"
#include "QtSupport/LocalText.h"
#include "SnippetEditor/SnippetEditorState.h"

#include <QApplication>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

// The two languages have their own measures, and the Arabic size is the larger one in each pair:
// 15.5 against 14 for the body, 28 against 26 for the title.
const TextFace bodyText {.english = {14, FontWeight::regular, 21}, .arabic = {15.5, FontWeight::regular, 26}};
const TextFace smallText {.english = {12.5, FontWeight::regular, 18}, .arabic = {14, FontWeight::regular, 22}};
const TextFace titleText {.english = {26, FontWeight::semibold, 32.5}, .arabic = {28, FontWeight::semibold, 35}};
const TextFace fieldLabel = TextFace::fixed(12.5, 14, FontWeight::medium);
const TextFace captionText = TextFace::fixed(11.5, 12.5, FontWeight::semibold);

// Whether the focus is in the box (its text, toolbar or link field): only
// then does it wear the accent, which would otherwise read as an error on an
// empty box the user has not reached yet.
bool focusWithin(const QWidget& box)
{
    // The focus widget is null while no widget of this application has the keyboard focus, and
    // isAncestorOf() is false for the box itself, so only a widget inside the box counts.
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && box.isAncestorOf(focused);
}

// The box's edge, drawn over its content so that the toolbar's fill does not
// hide it: the accent while the focus is in the box, the control colour else.
class EditorOutline final : public QWidget {
public:
    explicit EditorOutline(QWidget* parent)
        : QWidget(parent)
    {
        // The outline lies on top of the whole box and would otherwise catch the clicks meant for
        // the toolbar and the text.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath edge;
        // A pen 1 wide is centred on its path, so the inset of 3.5 puts the line from 3 to 4. Its
        // outer side then meets the edge of the fill in EditorBox, which is inset by 3, and the
        // radius of 9.5 plus half the pen gives the fill's 10.
        edge.addRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 9.5, 9.5);
        // The focus is looked up in the parent, since the outline has no children of its own. It
        // therefore needs a parent whenever it paints.
        painter.strokePath(edge, QPen(focusWithin(*parentWidget()) ? palette.accent : palette.control, 1));
    }
};

// The box of the rich text: the window colour inside, its edge over the
// content, and a soft focus ring round it while the focus is inside.
class EditorBox final : public QWidget {
public:
    EditorBox()
    {
        m_outline = new EditorOutline(this);
        // A focus change between children does not repaint their parent, so the box asks for it.
        // Both widgets need the update: the box draws the ring and the outline draws the line.
        // With the box as context, the connection ends when the box is destroyed.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this] {
            update();
            m_outline->update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 3 leaves room for the ring. Its pen is 6 wide and centred on this edge, so
        // it reaches from 0 to 6.
        const QRectF shape = QRectF(rect()).adjusted(3, 3, -3, -3);
        QPainterPath edge;
        edge.addRoundedRect(shape, 10, 10);
        if (focusWithin(*this))
            painter.strokePath(edge, QPen(palette.focusRing, 6));
        // The fill comes after the ring and covers its inner half, which leaves a ring 3 wide
        // outside the edge.
        painter.fillPath(edge, palette.window);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The outline is in no layout, so it has to be given the box's size by hand.
        m_outline->setGeometry(rect());
        m_outline->raise();
    }

    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        // A new child is stacked above its siblings, so the outline is raised again each time. The
        // null check matters once: creating the outline sends this event before m_outline has been
        // assigned.
        if (event->added() && m_outline)
            m_outline->raise();
    }

private:
    EditorOutline* m_outline {nullptr};
};

// A band with a fill and a 1-high divider along its bottom edge (the toolbar, the link field).
class Band final : public QWidget {
public:
    // Keeps a pointer to the palette's member and not a colour, so each paint reads the colour
    // from the palette in force at that time.
    explicit Band(QColor Palette::*fill)
        : m_fill(fill)
    { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette& palette = ThemeContext::of(this).palette();
        QPainter painter(this);
        painter.fillRect(rect(), palette.*m_fill);
        // The divider takes the lowest row of the band. The layouts of the toolbar and the link
        // field keep a bottom margin of 1 so that their content stays off it.
        painter.fillRect(QRect(0, height() - 1, width(), 1), palette.divider);
    }

private:
    QColor Palette::*m_fill;
};

// The bold and italic tools' letters, in a serif face in both languages.
class ToolLetter final : public QWidget {
public:
    ToolLetter(QString letter, bool italic)
        : m_letter(std::move(letter))
        , m_italic(italic)
    {
        setFixedSize(28, 26);
        // The letter fills its button, so clicks have to pass through it to reach the button
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("Georgia"));
        font.setStyleHint(QFont::Serif);
        font.setPixelSize(14);
        // One flag decides both styles: the letter that is not italic is bold.
        font.setBold(!m_italic);
        font.setItalic(m_italic);
        painter.setFont(font);
        painter.setPen(ThemeContext::of(this).palette().text);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    bool m_italic;
};

// Puts a label above the content, which becomes a child of the returned column. The column itself
// has no parent until the caller adds it to a layout.
QWidget* labelled(const QString& label, QWidget* content, int spacing = 6)
{
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(new TextLabel(label, fieldLabel, ColourRole::of(&Palette::textSecondary)));
    stack->addWidget(content);
    return column;
}

} // namespace

SnippetEditorView::SnippetEditorView(SnippetsPageModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    const Lang lang = model.lang();
    // The editor can be null. The page is then still built, with an empty cue and text, and
    // refresh() returns before it fills anything in.
    SnippetEditorModel* editor = model.editor();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_back = new PlainButton(localText(K::snippets, lang));
    m_back->row()->setSpacing(4);
    // The arrow points to the leading side, where the page was entered from: right in Arabic, left
    // otherwise.
    m_back->add(
        new SymbolView(lang == Lang::ar ? "chevron.right" : "chevron.left", 11, ColourRole::of(&Palette::accentInk)));
    m_back->add(new TextLabel(localText(K::snippets, lang), bodyText, ColourRole::of(&Palette::accentInk)));
    m_back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model.closeEditor(); });
    column->addWidget(m_back, 0, Qt::AlignLeading);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_title = new TextLabel({}, titleText, ColourRole::of(&Palette::text));
    header->addWidget(m_title, 1);
    // The row starts out empty; refresh() clears and refills it each time.
    m_status = new QWidget;
    auto* statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(5);
    header->addWidget(m_status);
    m_delete
        = new AppButton(localText(K::deleteSnippet, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 32});
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_model.deleteInEditor(); });
    header->addWidget(m_delete);
    column->addLayout(header);

    m_cue = new QField(QStringLiteral("my signature"));
    if (editor)
        m_cue->setBoundText(qtText(editor->state()->draft().cue));
    // Only a new snippet asks for the focus in its cue; an existing one opens without it.
    m_cue->setFocusOnAppear(m_model.isNewSnippet());
    // The labels above the fields are drawn apart from them: a screen reader hears the names here.
    m_cue->field()->setAccessibleName(localText(K::cueField, lang));
    connect(m_cue->field(), &NaturalTextField::textTyped, this,
        [this](const QString& text) { m_model.editCue(text.toStdString()); });
    column->addWidget(labelled(localText(K::cueField, lang), m_cue));

    auto* columns = new QHBoxLayout;
    columns->setSpacing(14);
    auto* box = new EditorBox;
    auto* boxColumn = new QVBoxLayout(box);
    // These margins equal the inset of the box's fill, so the content starts at the edge and stays
    // out of the focus ring.
    boxColumn->setContentsMargins(3, 3, 3, 3);
    boxColumn->setSpacing(0);
    boxColumn->addWidget(makeToolbar());
    boxColumn->addWidget(makeLinkField());
    // The draft's document is only the starting text. From here on the field holds the text, and
    // each edited document is passed to the model.
    m_editor = new RichTextEditor(
        editor ? editor->state()->draft().doc : RichDoc {}, [this](const RichDoc& doc) { m_model.editDoc(doc); });
    m_editor->setAccessibleName(localText(K::textField, lang));
    boxColumn->addWidget(m_editor, 1);
    // The callback is stored in the model's editor, whose lifetime this page does not control. The
    // QPointer turns null when the text field is deleted, so a later call does nothing instead of
    // using a dead widget.
    if (editor)
        editor->perform = [target = QPointer(m_editor)](const RichTool& tool) {
            if (target)
                target->apply(tool);
        };
    m_counter = new TextLabel({}, smallText, ColourRole::of(&Palette::textMuted));
    m_counter->setTabularDigits(true);
    // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout, so the side
    // chosen here is the final one: the trailing edge in either language.
    m_counter->setAlignment(lang == Lang::ar ? Qt::AlignLeft | Qt::AlignAbsolute : Qt::AlignRight | Qt::AlignAbsolute);
    auto* textColumn = new QWidget;
    auto* textStack = new QVBoxLayout(textColumn);
    textStack->setContentsMargins(0, 0, 0, 0);
    textStack->setSpacing(6);
    textStack->addWidget(
        new TextLabel(localText(K::textField, lang), fieldLabel, ColourRole::of(&Palette::textSecondary)));
    textStack->addWidget(box, 1);
    textStack->addWidget(m_counter);
    m_pasteNotice = new TextLabel({}, smallText, ColourRole::of(&Palette::textMuted));
    m_pasteNotice->setWrap(TextBlock::Wrap::words);
    m_pasteNotice->hide();
    textStack->addWidget(m_pasteNotice);
    // Each paste replaces the notice of the one before. With both flags set the two sentences are
    // joined by a space; with neither the list is empty and the label is hidden again.
    connect(m_editor, &RichTextEditor::pasteTaken, this, [this, lang](bool shortened, bool flattened) {
        QStringList said;
        if (shortened)
            said << localText(K::pasteShortened, lang);
        if (flattened)
            said << localText(K::pasteFlattened, lang);
        m_pasteNotice->setText(said.join(QLatin1Char(' ')));
        m_pasteNotice->setVisible(!said.isEmpty());
    });
    // The equal stretch of 1 divides the width between text and preview, and the top alignment
    // lets each keep its own height when the other grows.
    columns->addWidget(textColumn, 1, Qt::AlignTop);
    columns->addWidget(labelled(localText(K::pastePreview, lang), makePreview()), 1, Qt::AlignTop);
    column->addLayout(columns);

    m_error = new QWidget;
    auto* errorRow = new QHBoxLayout(m_error);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(6);
    errorRow->addWidget(
        new SymbolView("exclamationmark.triangle", 13, ColourRole::of(&Palette::dangerInk)), 0, Qt::AlignVCenter);
    m_errorText = new TextLabel({}, smallText, ColourRole::of(&Palette::dangerInk));
    m_errorText->setWrap(TextBlock::Wrap::words);
    errorRow->addWidget(m_errorText, 1);
    column->addWidget(m_error);

    auto* note = new RoundedBox(ColourRole::of(&Palette::bannerBg), 10);
    note->setPadding({12, 10, 12, 10});
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setSpacing(8);
    auto* info = new SymbolView("info.circle", 13, ColourRole::of(&Palette::accentInk));
    info->setContentsMargins(0, 2, 0, 0);
    noteRow->addWidget(info, 0, Qt::AlignTop);
    auto* noteText = new TextLabel(localText(K::pasteNote, lang), smallText, ColourRole::of(&Palette::text));
    noteText->setWrap(TextBlock::Wrap::words);
    noteRow->addWidget(noteText, 1);
    column->addWidget(note);
    column->addStretch(1);

    // Tab goes from the cue to the text, as the user writes them; the tools
    // and the link's address come after the text.
    QWidget* previous = m_cue->field();
    // Each step links one widget to the next: cue, text, bold, italic, list, link, address. This
    // has to follow the layout work above, because setTabOrder() needs both widgets in the same
    // window and they only share one after they have been added to the page.
    for (QWidget* next : QList<QWidget*> {m_editor} + QList<QWidget*>(m_tools.begin(), m_tools.end())
            + QList<QWidget*> {m_linkAddress}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(&m_model, &SnippetsPageModel::editorChanged, this, [this] { refresh(); });
    // Several labels were created with empty text, so this first call fills them without waiting
    // for a signal.
    refresh();
}

QWidget* SnippetEditorView::makeToolbar()
{
    const Lang lang = m_model.lang();
    auto* bar = new Band(&Palette::sidebar);
    bar->setFixedHeight(34);
    // The tools keep their order from left to right in Arabic too.
    bar->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 1);
    row->setSpacing(2);
    // The lambda captures the local row by reference and so may only be called within this
    // function. The action is moved into the connection and lives on there.
    auto addTool = [&](K label, QWidget* face, std::function<void()> action) {
        auto* tool = new PlainButton(localText(label, lang));
        tool->setToolTip(localText(label, lang));
        tool->setFixedSize(28, 26);
        tool->row()->setContentsMargins(0, 0, 0, 0);
        tool->add(face, Qt::AlignCenter);
        connect(tool, &QAbstractButton::clicked, this, std::move(action));
        row->addWidget(tool, 0, Qt::AlignVCenter);
        // The order of the calls below becomes the index in m_tools. The tab order follows it, and
        // refresh() finds the link tool at index 3, so a tool added before the link has to change
        // that index as well.
        m_tools.append(tool);
    };
    addTool(K::toolBold, new ToolLetter(QStringLiteral("B"), false), [this] { m_model.runTool(RichBoldTool {}); });
    addTool(K::toolItalic, new ToolLetter(QStringLiteral("I"), true), [this] { m_model.runTool(RichItalicTool {}); });
    addTool(K::toolList, new SymbolView("list.bullet", 12, ColourRole::of(&Palette::text)),
        [this] { m_model.runTool(RichListTool {}); });
    // Unlike the other three, this tool runs no command on the text: it only shows or hides the
    // address row.
    addTool(
        K::toolLink, new SymbolView("link", 12, ColourRole::of(&Palette::text)), [this] { m_model.toggleLinkField(); });
    row->addStretch(1);
    return bar;
}

QWidget* SnippetEditorView::makeLinkField()
{
    const Lang lang = m_model.lang();
    // The row is created once, whether or not it is open; refresh() sets its visibility from the
    // model.
    m_linkRow = new Band(&Palette::window);
    m_linkRow->setFixedHeight(36);
    auto* row = new QHBoxLayout(m_linkRow);
    row->setContentsMargins(10, 0, 10, 1);
    row->setSpacing(8);
    row->addWidget(new TextLabel(localText(K::linkAddress, lang), smallText, ColourRole::of(&Palette::textMuted)), 0,
        Qt::AlignVCenter);
    m_linkAddress = new NaturalTextField;
    m_linkAddress->setFrame(false);
    m_linkAddress->setPlaceholder(QStringLiteral("https://"));
    m_linkAddress->setTextFont(Typography::readexPro(12.5, FontWeight::regular));
    // A web address reads from left to right whatever the language of the page.
    m_linkAddress->setFixedDirection(Qt::LeftToRight);
    m_linkAddress->setAccessibleName(localText(K::linkAddress, lang));
    // The model receives the address as it is typed, so Return and the button can both call
    // addLink() without passing any text.
    connect(m_linkAddress, &NaturalTextField::textTyped, this,
        [this](const QString& text) { m_model.setLinkAddress(text.toStdString()); });
    connect(m_linkAddress, &QLineEdit::returnPressed, this, [this] { m_model.addLink(); });
    row->addWidget(m_linkAddress, 1, Qt::AlignVCenter);
    m_addLink = new AppButton(localText(K::add, lang), {.kind = AppButtonStyle::Kind::secondary, .height = 26});
    connect(m_addLink, &QAbstractButton::clicked, this, [this] { m_model.addLink(); });
    row->addWidget(m_addLink, 0, Qt::AlignVCenter);
    return m_linkRow;
}

// Stacks two boxes, the formatted preview above the plain one. Both start out empty and get their
// content from refresh().
QWidget* SnippetEditorView::makePreview()
{
    const Lang lang = m_model.lang();
    auto* panel = new RoundedBox(ColourRole::of(&Palette::sidebar), 10);
    panel->setPadding({12, 12, 12, 12});
    auto* stack = new QVBoxLayout(panel);
    stack->setSpacing(10);
    stack->addWidget(new TextLabel(localText(K::pasteRich, lang), captionText, ColourRole::of(&Palette::textMuted)));
    auto* richBox = new RoundedBox(ColourRole::of(&Palette::window), 8);
    richBox->setPadding({12, 10, 12, 10});
    auto* richLine = new QVBoxLayout(richBox);
    m_richPreview = new RichPreview({});
    richLine->addWidget(m_richPreview);
    stack->addWidget(richBox);
    stack->addWidget(new TextLabel(localText(K::pastePlain, lang), captionText, ColourRole::of(&Palette::textMuted)));
    auto* plainBox = new RoundedBox(ColourRole::of(&Palette::window), 8);
    plainBox->setPadding({12, 10, 12, 10});
    auto* plainLine = new QVBoxLayout(plainBox);
    // This widget holds nothing but the line labels, which lets plainLines() take its direct
    // children as the lines.
    m_plain = new QWidget;
    m_plainColumn = new QVBoxLayout(m_plain);
    m_plainColumn->setContentsMargins(0, 0, 0, 0);
    m_plainColumn->setSpacing(2);
    plainLine->addWidget(m_plain);
    stack->addWidget(plainBox);
    return panel;
}

QList<TextLabel*> SnippetEditorView::plainLines() const
{
    // Qt keeps children in the order they were added, which here is the order of the lines.
    return m_plain->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
}

// Replaces all the labels instead of matching old lines with new ones, so the number of lines may
// change freely between calls.
void SnippetEditorView::showPlainLines()
{
    for (TextLabel* line : plainLines()) {
        line->hide();
        line->deleteLater();
        // Removing the parent takes the label out of the layout and out of plainLines() at once,
        // while deleteLater() waits for the event loop. Without it, old and new lines would be
        // found together until then.
        line->setParent(nullptr);
    }
    const SnippetEditorModel* editor = m_model.editor();
    const std::string plain = editor ? editor->state()->draft().doc.plainText() : std::string();
    for (const std::string& text : RichDoc::lines(plain)) {
        // An empty line becomes a single space, so that its label still has text to lay out.
        auto* line = new TextLabel(text.empty() ? QStringLiteral(" ") : qtText(text),
            TextFace::fixed(14, FontWeight::regular), ColourRole::of(&Palette::text));
        line->setDirectionRule(TextLabel::Direction::content);
        line->setWrap(TextBlock::Wrap::words);
        m_plainColumn->addWidget(line);
    }
}

// Copies the model's state into the widgets and calls nothing that edits the draft. Without an
// editor it leaves the page as it was.
void SnippetEditorView::refresh()
{
    const Lang lang = m_model.lang();
    const SnippetEditorModel* editor = m_model.editor();
    if (editor == nullptr)
        return;
    const bool isNew = m_model.isNewSnippet();
    m_title->setText(localText(isNew ? K::newSnippetTitle : K::editSnippetTitle, lang));
    m_delete->setVisible(!isNew);

    auto* statusRow = static_cast<QHBoxLayout*>(m_status->layout());
    // takeAt() hands the layout item to the caller, so it is deleted here. The item does not own
    // its widget, which is removed separately. The loop ends when takeAt() returns null for the
    // empty row.
    while (QLayoutItem* item = statusRow->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // The old label is about to be deleted, so the pointer is cleared before statusText() can
    // return it. It stays null when there is no status, and the row is then hidden below.
    m_statusText = nullptr;
    if (const auto line = m_model.statusLine()) {
        const ColourRole colour = ColourRole::of(line->success ? &Palette::successInk : &Palette::textMuted);
        if (line->success)
            statusRow->addWidget(new SymbolView("checkmark", 10.5, colour), 0, Qt::AlignVCenter);
        m_statusText = new TextLabel(localText(line->text, lang), smallText, colour);
        statusRow->addWidget(m_statusText, 0, Qt::AlignVCenter);
    }
    m_status->setVisible(m_statusText != nullptr);

    // One optional value drives the mark on the cue, the error row and its text, so the three
    // cannot disagree.
    const std::optional<std::string> error = m_model.errorMessage();
    m_cue->setHasError(error.has_value());
    m_error->setVisible(error.has_value());
    m_errorText->setText(error ? qtText(*error) : QString());

    // The two characters are Unicode's left-to-right isolate and its end. They keep the counter
    // together and in order on a right-to-left page, where its parts could otherwise change
    // places.
    m_counter->setText(QStringLiteral("\u2066") + qtText(m_model.counter()) + QStringLiteral("\u2069"));
    m_counter->setColour(ColourRole::of(m_model.overLimit() ? &Palette::dangerInk : &Palette::textMuted));

    m_linkRow->setVisible(editor->linkOpen());
    // Writing the address back makes a change on the model's side, not only one typed here, show
    // in the field.
    m_linkAddress->setBoundText(qtText(editor->linkAddress()));
    PlainButton* linkTool = m_tools.at(3);
    if (editor->linkOpen())
        linkTool->setFill(ColourRole::of(&Palette::track), 6);
    else
        linkTool->setFill(ColourRole::always(Qt::transparent), 6);
    // The tool's face is its only symbol child, so it can be found by type and coloured to match
    // the open or closed row.
    if (auto* face = linkTool->findChild<SymbolView*>())
        face->setColour(ColourRole::of(editor->linkOpen() ? &Palette::accentInk : &Palette::text));

    // Both previews read the same draft, so they show the same state of the text.
    m_richPreview->setDoc(editor->state()->draft().doc);
    showPlainLines();
}

} // namespace zorvi::app

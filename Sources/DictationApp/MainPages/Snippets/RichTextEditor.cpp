/*
 * An editor for formatted snippets whose document stores marks and links, while a highlighter
 * supplies the visible fonts and colours. Edits by typing, pasting or a tool arrive through the
 * document's contentsChanged signal; the text is then converted to a RichDoc and reported if it
 * differs from the last one. Tools and pastes therefore change the document and leave the
 * reporting to that signal. Pastes are bounded first, then reduced to marks and links before they
 * enter the document.
 */
#include "MainPages/Snippets/RichTextEditor.h"

#include "Kit/Controls/ScrollBarStyle.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "MainPages/Snippets/RichFonts.h"
#include "MainPages/Snippets/RichTextDocument.h"
#include "SnippetEditor/BoundedPaste.h"
#include "Styles/RichAttributed.h"

#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zorvi::app {

// Draws the marks: the editor's face at 15 with its weight and slant, the
// text colour, and links in the accent ink, underlined. Drawn over the
// characters, so that restyling never touches the text or its undo history.
class RichTextLook final : public QSyntaxHighlighter {
public:
    explicit RichTextLook(QTextDocument* document)
        : QSyntaxHighlighter(document)
    { }

    // Highlighting runs over the whole document, so an unchanged palette returns early.
    void setPalette(const Palette& palette)
    {
        if (m_palette == palette)
            return;
        m_palette = palette;
        rehighlight();
    }

protected:
    // Derives the look of each fragment from its stored marks, so a change of mark shows as soon
    // as its block is highlighted again.
    void highlightBlock(const QString&) override
    {
        const QTextBlock block = currentBlock();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            const QTextCharFormat own = piece.charFormat();
            QTextCharFormat look;
            look.setFont(RichFonts::font(15, own.property(RichTextDocument::boldMark).toBool(),
                             own.property(RichTextDocument::italicMark).toBool()),
                QTextCharFormat::FontPropertiesAll);
            const bool linked = own.isAnchor() && !own.anchorHref().isEmpty();
            look.setForeground(linked ? m_palette.accentInk : m_palette.text);
            look.setFontUnderline(linked);
            // setFormat counts from the start of the block, while a fragment's position counts
            // from the start of the document: a piece at 105 in a block at 100 starts at 5.
            setFormat(piece.position() - block.position(), piece.length(), look);
        }
    }

private:
    Palette m_palette {Palette::light()};
};

// The order matters: the paragraph format is set before loading, and the signal is connected last,
// so that filling the editor is not reported as an edit.
RichTextEditor::RichTextEditor(const RichDoc& doc, std::function<void(const RichDoc&)> edited, QWidget* parent)
    : QTextEdit(parent)
    , m_edited(std::move(edited))
    , m_look(new RichTextLook(document()))
{
    setAcceptRichText(true);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBarStyle::apply(*this);
    setMinimumHeight(150);
    document()->setDocumentMargin(10);
    document()->setDefaultFont(RichFonts::font(15, false, false));
    QTextBlockFormat paragraph;
    paragraph.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    // Set on the empty document's first block, from which RichTextDocument::write carries the line
    // distance to the loaded lines.
    QTextCursor(document()).setBlockFormat(paragraph);
    RichTextDocument::load(doc, *document());
    // Without this, undo could take the loaded snippet away again.
    document()->clearUndoRedoStacks();
    // Read back from the document rather than copied from the argument, so that later comparisons
    // are between two results of the same conversion.
    m_last = RichTextDocument::doc(*document());
    m_look->setPalette(ThemeContext::of(this).palette());
    connect(document(), &QTextDocument::contentsChanged, this, &RichTextEditor::changed);
}

RichDoc RichTextEditor::doc() const
{
    return RichTextDocument::doc(*document());
}

// The signal also comes for changes that leave the RichDoc equal, such as one of paragraph format;
// the comparison filters those out. m_last is updated before the callback runs, so an edit made
// inside the callback is compared with the new state.
void RichTextEditor::changed()
{
    RichDoc now = doc();
    if (now == m_last)
        return;
    m_last = std::move(now);
    if (m_edited)
        m_edited(m_last);
}

void RichTextEditor::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        m_look->setPalette(ThemeContext::of(this).palette());
    QTextEdit::changeEvent(event);
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasHtml() || source->hasText();
}

// Prefers HTML when the source offers both forms, as plain text would lose marks and links.
void RichTextEditor::insertFromMimeData(const QMimeData* source)
{
    AttributedString pasted;
    BoundedPaste bounded;
    if (source->hasHtml()) {
        const QByteArray html = source->html().toUtf8();
        // Bounding comes before setHtml, so the parser and its layout get just the bounded text.
        bounded = BoundedPaste::html(std::string_view(html.constData(), static_cast<std::size_t>(html.size())));
        QTextDocument foreign;
        foreign.setHtml(QString::fromUtf8(bounded.text.data(), static_cast<qsizetype>(bounded.text.size())));
        // The temporary document uses fonts for bold and italic, hence the foreign reading, which
        // turns them into the editor's marks.
        pasted = RichTextDocument::readForeign(foreign);
    } else if (source->hasText()) {
        const QByteArray text = source->text().toUtf8();
        bounded = BoundedPaste::plain(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        pasted.append(bounded.text);
    }
    // textCursor() returns a copy. The insertion moves that copy, and setTextCursor then places
    // the visible cursor behind the pasted text.
    QTextCursor cursor = textCursor();
    RichTextDocument::insert(pasted, cursor);
    setTextCursor(cursor);
    ensureCursorVisible();
    Q_EMIT pasteTaken(bounded.shortened, bounded.flattened);
}

void RichTextEditor::apply(const RichTool& tool)
{
    if (std::holds_alternative<RichBoldTool>(tool))
        toggleMark(RichTextDocument::boldMark);
    else if (std::holds_alternative<RichItalicTool>(tool))
        toggleMark(RichTextDocument::italicMark);
    else if (std::holds_alternative<RichListTool>(tool))
        toggleBullets();
    else if (const auto* link = std::get_if<RichLinkTool>(&tool))
        addLink(QString::fromUtf8(link->address.data(), static_cast<qsizetype>(link->address.size())));
}

// Switches the mark off when the entire selection carries it and on otherwise, so a half-bold
// selection becomes bold throughout.
void RichTextEditor::toggleMark(int mark)
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection()) {
        // Only what is typed next.
        QTextCharFormat typing = currentCharFormat();
        if (typing.property(mark).toBool())
            typing.clearProperty(mark);
        else
            typing.setProperty(mark, true);
        setCurrentCharFormat(typing);
        return;
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    // The pieces are collected before the first change, because setting formats can split or join
    // the fragments being walked.
    std::vector<Piece> pieces;
    bool allOn = true;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            // Clips the fragment to the selection: with 3 to 10 selected, fragments 0 to 5 and 5
            // to 12 give the pieces 3 to 5 and 5 to 10.
            const int from = std::max(start, piece.position());
            const int to = std::min(end, piece.position() + piece.length());
            if (from >= to)
                continue;
            pieces.push_back({from, to, piece.charFormat()});
            allOn = allOn && piece.charFormat().property(mark).toBool();
        }
    }
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (Piece& piece : pieces) {
        if (allOn)
            piece.format.clearProperty(mark);
        else
            piece.format.setProperty(mark, true);
        edit.setPosition(piece.from);
        edit.setPosition(piece.to, QTextCursor::KeepAnchor);
        // Each piece gets back its own format with one property changed, so its link and its other
        // mark survive.
        edit.setCharFormat(piece.format);
    }
    edit.endEditBlock();
}

// Adds or removes bullet marks as ordinary text at the start of the lines that the selection
// touches. Without a selection both ends are the cursor, so its line alone is affected.
void RichTextEditor::toggleBullets()
{
    const QString mark = QString::fromUtf8(RichAttributed::bulletMark.data());
    const QTextCursor selection = textCursor();
    const QTextBlock first = document()->findBlock(selection.selectionStart());
    const QTextBlock last = document()->findBlock(selection.selectionEnd());
    std::vector<QTextBlock> lines;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        lines.push_back(block);
        if (block == last)
            break;
    }
    bool anyText = false;
    // A single line with text but no mark makes this false. The lines "• a" and "b" therefore both
    // end up bulleted, and a second call removes both marks.
    bool allBulleted = true;
    for (const QTextBlock& line : lines) {
        if (line.text().isEmpty())
            continue;
        anyText = true;
        allBulleted = allBulleted && line.text().startsWith(mark);
    }
    // A selection of empty lines alone has nothing to judge by: nothing changes.
    if (!anyText)
        return;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const QTextBlock& line : lines) {
        const QString text = line.text();
        if (text.isEmpty())
            continue;
        // The position is asked of the block anew here, since marks put in or taken out of earlier
        // lines have shifted it.
        edit.setPosition(line.position());
        if (allBulleted) {
            edit.setPosition(line.position() + static_cast<int>(mark.size()), QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        } else if (!text.startsWith(mark)) {
            // The empty format keeps the mark from taking on the bold, italic or link of the text
            // after it.
            edit.insertText(mark, QTextCharFormat());
        }
    }
    edit.endEditBlock();
}

// Turns the selection into a link or, without one, inserts the address as its own linked text.
void RichTextEditor::addLink(const QString& address)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(address);
        // Merging touches just the anchor properties, so bold and italic marks in the selection
        // remain.
        cursor.mergeCharFormat(link);
        return;
    }
    const QByteArray text = address.toUtf8();
    QTextCharFormat link = RichTextDocument::format(
        {{std::string(RichAttributed::link), std::string(text.constData(), static_cast<std::size_t>(text.size()))}});
    cursor.insertText(address, link);
    setTextCursor(cursor);
}

} // namespace zorvi::app

/*
 * Checks the path of formatted text between RichDoc, the app's own value, and QTextDocument, the
 * form Qt edits and draws. The first tests load and read documents without a widget, including
 * HTML from elsewhere. The fixture then hosts a RichTextEditor and applies tools, typing and
 * pastes to it, comparing editor->doc() with the expected paragraphs. Documents the editor hands
 * on through its callback gather in docs, which shows when a change was reported. The last test
 * reads the blocks that RichPreview lays out for display.
 */
#include "Kit/KitTestSupport.h"
#include "MainPages/Snippets/RichPreview.h"
#include "MainPages/Snippets/RichTextDocument.h"
#include "MainPages/Snippets/RichTextEditor.h"
#include "SnippetEditor/BoundedPaste.h"
#include "Styles/RichAttributed.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// The defaults give plain text, so an expected value names just the formatting that matters to it.
RichRun run(std::string text, bool bold = false, bool italic = false, std::optional<std::string> link = {})
{
    return RichRun {.text = std::move(text), .bold = bold, .italic = italic, .link = std::move(link)};
}

RichParagraph paragraph(std::vector<RichRun> runs, RichList list = RichList::none())
{
    return RichParagraph {.list = list, .runs = std::move(runs)};
}

TEST(RichTextDocument, EveryDocumentTheEditorCanHoldComesBackAsItWent)
{
    // The cases include places where a round trip could lose something: empty paragraphs, an empty
    // bullet, leading spaces, surrogate pairs, right-to-left text, and an item numbered 12 with no
    // eleven before it, whose number must be kept and not counted afresh.
    const std::vector<std::pair<const char*, RichDoc>> documents {
        {"empty", RichDoc {{paragraph({})}}},
        {"plain lines with an empty one", RichDoc {{paragraph({run("one")}), paragraph({}), paragraph({run("two")})}}},
        {"bold, italic and both",
            RichDoc {{paragraph({run("a ", true), run("b", false, true), run(" c", true, true)})}}},
        {"a link inside a bold run",
            RichDoc {{paragraph(
                {run("Bank: ", true), run("portal", true, false, "https://bank.example.com"), run(" now")})}}},
        {"emoji and Arabic",
            RichDoc {{paragraph({run("😀 "), run("مرحبا", true)}), paragraph({run("🇪🇬", false, true)})}}},
        {"lists, numbered past nine, with formatting",
            RichDoc {{paragraph({run("first", true)}, RichList::bullet()),
                paragraph({run("  nested", false, true)}, RichList::bullet()),
                paragraph({run("twelve")}, RichList::number(12)), paragraph({}, RichList::bullet())}}},
    };
    for (const auto& [name, doc] : documents) {
        SCOPED_TRACE(name);
        QTextDocument document;
        app::RichTextDocument::load(doc, document);
        // Checked in both forms: as paragraphs and runs, and as the string RichAttributed makes of
        // the same document.
        EXPECT_EQ(app::RichTextDocument::doc(document), doc);
        EXPECT_EQ(app::RichTextDocument::read(document), RichAttributed::string(doc));
        // Loading again replaces, never adds.
        app::RichTextDocument::load(doc, document);
        EXPECT_EQ(app::RichTextDocument::doc(document), doc);
    }
}

// HTML is parsed by Qt, read with readForeign() and turned into paragraphs by RichAttributed.
TEST(RichTextDocument, ForeignFormattingKeepsOnlyBoldItalicLinksAndListItems)
{
    QTextDocument foreign;
    foreign.setHtml(QStringLiteral("<p><b>Bold</b> <span style='color:red;font-size:30px'>red</span> <i>slanted</i> "
                                   "<a href='https://example.com'>site</a><img "
                                   "src='x.png'></p><ul><li>item</li></ul><ol><li>one</li><li>two</li></ol>"));
    const RichDoc doc = RichAttributed::doc(app::RichTextDocument::readForeign(foreign));
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    // Without its colour and size, "red" has the same format as the spaces around it, so the three
    // pieces merge into the single run " red ". The image leaves no run behind.
    EXPECT_EQ(doc.paragraphs[0].runs,
        (std::vector<RichRun> {run("Bold", true), run(" red "), run("slanted", false, true), run(" "),
            run("site", false, false, "https://example.com")}));
    EXPECT_EQ(doc.paragraphs[1], paragraph({run("item")}, RichList::bullet()));
    // Paragraphs 2 and 3 are the ordered items, so the second one carries the number 2.
    EXPECT_EQ(doc.paragraphs[3], paragraph({run("two")}, RichList::number(2)));
}

// make() may be called more than once in a test: it replaces the editor and its host, while docs
// keeps what earlier editors reported.
class RichTextEditorTest : public testing::Test {
protected:
    void make(const RichDoc& doc)
    {
        editor = new app::RichTextEditor(doc, [this](const RichDoc& edited) { docs.push_back(edited); });
        host = std::make_unique<KitHost>(editor, app::ThemeContext {}, QSize(400, 300));
    }

    // Positions count characters in the whole document, with one for each paragraph break. Equal
    // ends place a bare caret with no selection.
    void select(int from, int to)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    app::RichTextEditor* editor {nullptr};
    std::unique_ptr<KitHost> host;
    std::vector<RichDoc> docs;
};

// The selection covers "ab" in bold and "cd" in plain. A mixed selection turns wholly bold first,
// and the runs merge into "abcd"; once all of it is bold, the same tool clears it.
TEST_F(RichTextEditorTest, BoldOverAPartlyBoldSelectionBoldsAllAndASecondPressClearsIt)
{
    make(RichDoc {{paragraph({run("ab", true), run("cd")})}});
    select(0, 4);
    editor->apply(RichBoldTool {});
    EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("abcd", true)})}}));
    editor->apply(RichBoldTool {});
    EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("abcd")})}}));
    EXPECT_EQ(docs.size(), 2u) << "each change handed on once";
}

// Exercised with the italic tool. At a bare caret it sets the format for the next typed character,
// so the document is unchanged and the callback stays silent until "c" arrives.
TEST_F(RichTextEditorTest, BoldWithoutASelectionChangesOnlyWhatIsTypedNext)
{
    make(RichDoc {{paragraph({run("ab")})}});
    select(2, 2);
    editor->apply(RichItalicTool {});
    EXPECT_TRUE(docs.empty()) << "nothing changed yet";
    QTest::keyClicks(editor, "c");
    EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("ab"), run("c", false, true)})}}));
}

TEST_F(RichTextEditorTest, TheListToolBulletsNonEmptyLinesAndASecondPressRemovesThem)
{
    make(RichDoc {{paragraph({run("one")}), paragraph({}), paragraph({run("three")})}});
    // characterCount() includes the final paragraph separator, so one less is the last cursor
    // position. Here that is 3 + 0 + 5 letters and 3 separators, 11 in all, selecting 0 to 10.
    select(0, editor->document()->characterCount() - 1);
    editor->apply(RichListTool {});
    EXPECT_EQ(editor->doc(),
        (RichDoc {{paragraph({run("one")}, RichList::bullet()), paragraph({}),
            paragraph({run("three")}, RichList::bullet())}}));
    // The count is read again, so the selection covers the whole text even if adding bullets
    // changed its length.
    select(0, editor->document()->characterCount() - 1);
    editor->apply(RichListTool {});
    EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("one")}), paragraph({}), paragraph({run("three")})}}));

    // "one" takes positions 0 to 3 and its break moves on to 4, which is the empty middle
    // paragraph.
    select(4, 4);
    editor->apply(RichListTool {});
    EXPECT_EQ(editor->doc().paragraphs[1], paragraph({})) << "a lone empty line is left alone";
}

TEST_F(RichTextEditorTest, ALinkWrapsTheSelectionOrInsertsItsAddress)
{
    make(RichDoc {{paragraph({run("see here")})}});
    // "see " fills the first four positions, so 4 to 8 is exactly "here".
    select(4, 8);
    editor->apply(RichLinkTool {"https://a.example"});
    EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("see "), run("here", false, false, "https://a.example")})}}));
    // With nothing selected there is no text to wrap, so the address becomes both the inserted
    // text and its link.
    select(0, 0);
    editor->apply(RichLinkTool {"https://b.example"});
    EXPECT_EQ(editor->doc().paragraphs[0].runs.front(), run("https://b.example", false, false, "https://b.example"));
}

TEST_F(RichTextEditorTest, PastedBoldTextBecomesABoldRunAndForeignLooksAreDropped)
{
    make(RichDoc {{paragraph({run("x")})}});
    select(1, 1);
    auto* pasted = new QMimeData;
    pasted->setHtml(QStringLiteral("<b style='color:red'>Hi</b> <u>there</u>"));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(pasted);
    editor->paste();
    EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("x"), run("Hi", true), run(" there")})}}));
    const QTextBlock block = editor->document()->begin();
    // The formats are read from the document itself, because a RichRun holds text, bold, italic
    // and link and could not show a leftover colour or underline.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        EXPECT_FALSE(fragment.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
        EXPECT_FALSE(fragment.fragment().charFormat().fontUnderline());
    }
}

// Pastes that the import would take minutes over reach the editor cut to the
// bounds, and the editor says what it left out.
TEST_F(RichTextEditorTest, AHostilePasteReachesTheEditorBoundedAndSaysWhatWasCut)
{
    const auto repeated = [](const QString& piece, int times) {
        QString text;
        for (int index = 0; index < times; ++index)
            text += piece;
        return text;
    };
    // A case fills either html or text. The two flags are what pasteTaken must report for it.
    struct Paste {
        const char* name;
        QString html;
        QString text;
        bool shortened;
        bool flattened;
    };
    // Lengths are in characters: 1 << 20 is 1,048,576, and the last case repeats a five-character
    // piece 2,097,152 times, which makes 10,485,760.
    const std::vector<Paste> pastes {
        {"bold 100,000 deep", repeated(QStringLiteral("<b>"), 100'000) + QStringLiteral("deep"), {}, false, true},
        {"a 1 MiB word as HTML", QString(1 << 20, QLatin1Char('w')), {}, true, false},
        {"a 1 MiB word as text", {}, QString(1 << 20, QLatin1Char('w')), true, false},
        {"200,000 line breaks", repeated(QStringLiteral("<br>"), 200'000), {}, true, false},
        {"10 MiB of words", repeated(QStringLiteral("word "), (10 << 20) / 5), {}, true, false},
    };
    for (const Paste& paste : pastes) {
        SCOPED_TRACE(paste.name);
        // A new editor for each paste starts from an empty document and reports to this round's
        // said list.
        make(RichDoc {{paragraph({})}});
        std::vector<std::pair<bool, bool>> said;
        QObject::connect(editor, &app::RichTextEditor::pasteTaken,
            [&](bool shortened, bool flattened) { said.emplace_back(shortened, flattened); });
        auto* pasted = new QMimeData;
        if (!paste.html.isEmpty())
            pasted->setHtml(paste.html);
        else
            pasted->setText(paste.text);
        QApplication::clipboard()->setMimeData(pasted);
        editor->paste();
        const std::string plain = editor->doc().plainText();
        // Converted to QString so that UTF-16 units are counted and not the bytes of the UTF-8
        // string.
        EXPECT_LE(QString::fromStdString(plain).size(), static_cast<qsizetype>(BoundedPaste::maxCharacters));
        EXPECT_FALSE(plain.empty());
        // Comparing the whole list also requires that the signal came exactly once.
        EXPECT_EQ(said, (std::vector<std::pair<bool, bool>> {{paste.shortened, paste.flattened}}));
        if (paste.flattened) {
            // Flattening drops the nesting and not the formatting: 100,000 bold tags around "deep"
            // leave one bold run.
            EXPECT_EQ(editor->doc(), (RichDoc {{paragraph({run("deep", true)})}})) << "the text and its bold stay";
        }
    }
}

// Neither direction is set by the test, so each block must get its own from its letters.
TEST_F(RichTextEditorTest, EachParagraphTakesTheDirectionOfItsOwnText)
{
    make(RichDoc {{paragraph({run("مرحبا بك")}), paragraph({run("Hello")})}});
    const QTextBlock arabic = editor->document()->begin();
    EXPECT_EQ(arabic.textDirection(), Qt::RightToLeft);
    EXPECT_EQ(arabic.next().textDirection(), Qt::LeftToRight);
}

TEST(RichPreview, MarksEmptyParagraphsAndLinksAreDrawnAsTheyPaste)
{
    app::RichPreview preview(
        RichDoc {{paragraph({}), paragraph({}, RichList::bullet()), paragraph({run("twelve")}, RichList::number(12)),
            paragraph({run("go", true, true, "https://x.example")}), paragraph({run("عربي")})}});
    const QTextDocument& shown = preview.shown();
    // One block per paragraph, which lets the checks below walk them in the order given above.
    ASSERT_EQ(shown.blockCount(), 5);
    QTextBlock block = shown.begin();
    EXPECT_EQ(block.text(), QStringLiteral(" ")) << "an empty line keeps its height";
    block = block.next();
    // List marks are part of the shown text. An empty bullet is the mark and two spaces, and an
    // item numbered 12 starts with "12. ".
    EXPECT_EQ(block.text(), QStringLiteral("\u2022  "));
    block = block.next();
    EXPECT_EQ(block.text(), QStringLiteral("12. twelve"));
    block = block.next();
    const QTextCharFormat link = block.begin().fragment().charFormat();
    EXPECT_EQ(link.foreground().color(), QColor::fromRgb(43, 108, 176));
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_TRUE(link.font().italic());
    // Bold text is drawn at the DemiBold weight in the preview, not at QFont::Bold.
    EXPECT_EQ(link.font().weight(), QFont::DemiBold);
    // The Arabic paragraph's direction is read from its block format, so it must have been set
    // there and not just worked out from the text.
    EXPECT_EQ(block.next().blockFormat().layoutDirection(), Qt::RightToLeft);
}

} // namespace
} // namespace zorvi::test

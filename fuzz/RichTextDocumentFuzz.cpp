#include "MainPages/Snippets/RichTextDocument.h"
#include "Styles/RichAttributed.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Characters the Qt document turns into its own structure (block and frame
// breaks, line separators, embedded objects): a text holding one does not
// come back character for character.
bool holdsDocumentStructure(const zorvi::RichDoc& doc)
{
    for (const auto& paragraph : doc.paragraphs) {
        const QString text = QString::fromUtf8(paragraph.text());
        for (const QChar letter : text) {
            const char16_t code = letter.unicode();
            if (code == 0x2028 || code == 0x2029 || code == 0xFDD0 || code == 0xFDD1 || code == 0xFFFC || code == u'\r'
                || code == u'\n')
                return true;
        }
    }
    return false;
}

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "RichTextDocumentFuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

// A snippet's stored text, as the service sends it, loaded into the editor's
// document and read back: the editor must give the document it was given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    static_cast<void>(application());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RichDoc stored = RichDoc::parse(text);
    QTextDocument document;
    app::RichTextDocument::load(stored, document);
    const RichDoc shown = app::RichTextDocument::doc(document);
    const RichDoc expected = RichAttributed::doc(RichAttributed::string(stored));
    if (!holdsDocumentStructure(stored) && shown != expected)
        __builtin_trap();
    // Whatever the document holds reads and loads again.
    app::RichTextDocument::load(shown, document);
    static_cast<void>(app::RichTextDocument::read(document));
    return 0;
}

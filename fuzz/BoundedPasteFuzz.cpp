#include "MainPages/Snippets/RichTextDocument.h"
#include "SnippetEditor/BoundedPaste.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "BoundedPasteFuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

std::size_t letters(std::string_view text)
{
    std::size_t count = 0;
    for (const char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

} // namespace

// HTML or text pasted into the snippet editor, as another application put it
// on the clipboard: bounded, then read by the editor's import.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorvi;
    static_cast<void>(application());
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const BoundedPaste html = BoundedPaste::html(input);
    if (html.text.size() > BoundedPaste::maxBytes)
        __builtin_trap();
    // What the bounds keep, they keep whole: bounding it again cuts nothing.
    if (BoundedPaste::html(html.text) != BoundedPaste {.text = html.text})
        __builtin_trap();

    const BoundedPaste plain = BoundedPaste::plain(input);
    if (letters(plain.text) > BoundedPaste::maxCharacters || !input.starts_with(plain.text)
        || plain.shortened != (plain.text.size() < input.size()))
        __builtin_trap();

    QTextDocument foreign;
    foreign.setHtml(QString::fromUtf8(html.text.data(), static_cast<qsizetype>(html.text.size())));
    static_cast<void>(app::RichTextDocument::readForeign(foreign));
    return 0;
}

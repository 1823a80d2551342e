/*
 * Gathers the forms of a transcript into one clipboard item and writes them in a single call.
 */
#include "Adapters/History/TranscriptClipboard.h"

#include "Platform/Clipboard/Clipboard.h"

namespace zorvi {

TranscriptClipboard::TranscriptClipboard(Clipboard& clipboard)
    : m_clipboard(clipboard)
{ }

void TranscriptClipboard::write(const TranscriptForms& forms)
{
    ClipboardItem item {{QStringLiteral("text/plain"), QByteArray::fromStdString(forms.plain)}};
    // RTF is optional; without it the item holds just the plain text and the HTML.
    if (forms.rtf)
        item.push_back({QStringLiteral("text/rtf"), QByteArray::fromStdString(*forms.rtf)});
    item.push_back({QStringLiteral("text/html"), QByteArray::fromStdString(forms.html)});
    m_clipboard.write(item);
}

} // namespace zorvi

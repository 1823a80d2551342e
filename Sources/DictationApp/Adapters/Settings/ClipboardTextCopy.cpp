/*
 * Puts a UTF-8 string on the desktop clipboard, and does nothing when Qt offers no clipboard.
 */
#include "Adapters/Settings/ClipboardTextCopy.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zorvi::app {

void ClipboardTextCopy::copy(const std::string& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

} // namespace zorvi::app

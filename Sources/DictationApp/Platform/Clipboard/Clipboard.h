#pragma once

#include "Platform/Clipboard/ClipboardItem.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// A clipboard of the session that we read and write whether or not one of our
// windows has the focus: the X11 selection (`SystemClipboard`) or, on a native
// Wayland desktop, the compositor's clipboard (`DataControlClipboard`). Its
// change count rises with every new owner or content: our own writes at once,
// other clients' when their notice reaches the event loop. The data travels
// only when a client asks for it, so it also counts the requests for data it
// served.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::int64_t changeCount() const = 0;
    virtual std::int64_t dataRequests() const = 0;

    // Every form of the current content except the transfer protocol's own
    // targets; empty when the clipboard is empty or unreadable.
    virtual ClipboardItem snapshot() const = 0;
    // Who holds the content now (0 for nobody): another client's copy changes
    // it at once, before its notice reaches the event loop.
    virtual std::uint32_t owner() const = 0;
    // Replaces the content; an empty item leaves the clipboard empty.
    virtual void write(const ClipboardItem& item) = 0;
    virtual void clear() = 0;
    virtual std::optional<std::string> plainText() const = 0;

    // Marks content that clipboard managers and history tools should not keep.
    static ClipboardFormat concealedMarker()
    {
        return {QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")};
    }

Q_SIGNALS:
    // Another client asked for our content's data (not for the list of its
    // forms): emitted as the request arrives, before it is answered.
    void dataRequested();
};

} // namespace zorvi

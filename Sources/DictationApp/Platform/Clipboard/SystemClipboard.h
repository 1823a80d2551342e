#pragma once

#include "Platform/Clipboard/ClipboardItem.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

namespace zorvi {

// The desktop's clipboard (the X11 CLIPBOARD selection), or its primary
// selection (what was last selected, pasted by Shift+Insert or the middle
// button), through QClipboard. Its change count rises with every new owner or
// content: our own writes at once, other clients' when the XFixes owner
// notice reaches the event loop. Under X11 the data is handed over only when
// a client asks for it, so the clipboard also counts the requests for data
// that it served.
class SystemClipboard final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class Selection {
        clipboard,
        primary,
    };

    explicit SystemClipboard(Selection selection = Selection::clipboard, QObject* parent = nullptr);
    ~SystemClipboard() override;

    std::int64_t changeCount() const { return m_changeCount; }
    std::int64_t dataRequests() const { return m_dataRequests; }

    // Every form of the current content except the selection protocol's own
    // targets; empty when the clipboard is empty or unreadable.
    ClipboardItem snapshot() const;
    // The window that owns the selection now, as the X server tells (0 for
    // none, or without X11): another client's copy changes it at once, before
    // its notice reaches the event loop.
    std::uint32_t owner() const;
    // Replaces the content; an empty item leaves the clipboard empty.
    void write(const ClipboardItem& item);
    void clear();
    std::optional<std::string> plainText() const;

    // Marks content that clipboard managers and history tools should not keep.
    static ClipboardFormat concealedMarker();

Q_SIGNALS:
    // Another client asked for our content's data (not for the list of its
    // forms): emitted as the request arrives, before it is answered.
    void dataRequested();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Selection m_selection;
    std::int64_t m_changeCount {0};
    std::int64_t m_dataRequests {0};
    std::uint32_t m_selectionAtom {0};
    std::uint32_t m_protocolAtoms[4] {};
};

} // namespace zorvi

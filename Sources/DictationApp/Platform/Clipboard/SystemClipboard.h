#pragma once

#include "Platform/Clipboard/Clipboard.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace zorvi {

// The X11 clipboard (the CLIPBOARD selection), or its primary selection (what
// was last selected, pasted by Shift+Insert or the middle button), through
// QClipboard. Other clients' changes count when the XFixes owner notice
// reaches the event loop; the owner is the selection owner's window. Each
// request is told by the process of its requestor's client, where the server
// offers the X-Resource extension.
class SystemClipboard final : public Clipboard, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class Selection {
        clipboard,
        primary,
    };

    explicit SystemClipboard(Selection selection = Selection::clipboard, QObject* parent = nullptr);
    ~SystemClipboard() override;

    std::int64_t changeCount() const override { return m_changeCount; }
    std::int64_t dataRequests() const override { return m_dataRequests; }
    ClipboardItem snapshot() const override;
    std::uint32_t owner() const override;
    std::optional<pid_t> processOf(std::uint64_t window) const override;
    void write(const ClipboardItem& item) override;
    void clear() override;
    std::optional<std::string> plainText() const override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Selection m_selection;
    std::int64_t m_changeCount {0};
    std::int64_t m_dataRequests {0};
    xcb_connection_t* m_connection {nullptr};
    std::uint32_t m_selectionAtom {0};
    std::uint32_t m_protocolAtoms[4] {};
};

} // namespace zorvi

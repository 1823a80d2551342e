/*
 * Reads and writes one X11 selection through Qt's clipboard, while a native event filter counts
 * the requests other clients make before Qt answers them. The constructor gets the atoms first and
 * installs the filter last, since the filter compares each request with them. Without an X
 * connection no filter is installed: the request counts stay 0 and `owner` gives 0, but contents
 * still go through Qt.
 */
#include "Platform/Clipboard/SystemClipboard.h"

#include "Platform/Clipboard/RequestorProcess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zorvi {

namespace {

// The order matters: the event filter takes the first entry's atom for the request for the list of
// forms. `m_protocolAtoms` has one place for each entry, so both must grow together.
constexpr const char* protocolTargets[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"};

std::uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    // 0 is no valid atom, so a failed query leaves the selection unknown and `owner` then gives 0.
    return reply ? reply->atom : 0;
}

bool isProtocolFormat(const QString& format)
{
    return std::any_of(std::begin(protocolTargets), std::end(protocolTargets),
        [&](const char* target) { return format == QLatin1String(target); });
}

QClipboard::Mode modeOf(SystemClipboard::Selection selection)
{
    return selection == SystemClipboard::Selection::primary ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

SystemClipboard::SystemClipboard(Selection selection, QObject* parent)
    : Clipboard(parent)
    , m_selection(selection)
{
    // Qt tells of changes to every selection in one signal, so the mode picks out ours.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == modeOf(m_selection))
            ++m_changeCount;
    });
    // The offscreen platform offers the X11 interface without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        // The primary selection's atom is predefined by the protocol; the other one has to be
        // asked from the server.
        m_selectionAtom = m_selection == Selection::primary ? std::uint32_t {XCB_ATOM_PRIMARY}
                                                            : internAtom(connection, "CLIPBOARD");
        for (std::size_t index = 0; index < std::size(protocolTargets); ++index)
            m_protocolAtoms[index] = internAtom(connection, protocolTargets[index]);
        m_connection = connection;
        m_tellsAskers = RequestorProcess::available(connection);
        // Requests for the forms always pass the filter, but are of use only with their asker's
        // process, so both flags go together.
        m_seesFormsAsked = m_tellsAskers;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

SystemClipboard::~SystemClipboard()
{
    // The application object may be gone before this clipboard is.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool SystemClipboard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client: 0x9E and 0x1E are both a selection
    // request.
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
        return false;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
    if (request->selection != m_selectionAtom)
        return false;
    const bool protocol = std::find(std::begin(m_protocolAtoms), std::end(m_protocolAtoms), request->target)
        != std::end(m_protocolAtoms);
    const bool forms = request->target == m_protocolAtoms[0];
    if (protocol && !forms)
        return false;
    // Who asked is known only while the requestor's window lives: asked at once.
    const std::optional<pid_t> asker
        = m_tellsAskers ? RequestorProcess::of(m_connection, request->requestor) : std::nullopt;
    if (forms) {
        if (asker)
            countFormsAsker(*asker);
        // A request for the list is no fetch, so it leaves the data counts alone, even when its
        // asker could not be told.
        return false;
    }
    // Both counts rise before the signal, so that a slot connected to it already reads the new
    // numbers. An asker that could not be told is counted too, under 0.
    ++m_dataRequests;
    countAsker(asker);
    Q_EMIT dataRequested();
    // Qt still answers the request itself.
    return false;
}

ClipboardItem SystemClipboard::snapshot() const
{
    ClipboardItem item;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(modeOf(m_selection));
    if (!data)
        return item;
    for (const QString& format : data->formats()) {
        if (isProtocolFormat(format))
            continue;
        const QByteArray bytes = data->data(format);
        // A null array means the form gave no data and is left out; one that is merely empty is
        // kept as a form of its own.
        if (!bytes.isNull())
            item.push_back({format, bytes});
    }
    return item;
}

std::uint32_t SystemClipboard::owner() const
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !m_selectionAtom)
        return 0;
    // Asks the server itself and waits for the answer, so the result does not depend on notices
    // still queued. A failed query looks the same as no owner.
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selectionAtom), nullptr),
        &std::free);
    return reply ? reply->owner : 0;
}

std::optional<pid_t> SystemClipboard::processOf(std::uint64_t window) const
{
    // X ids have 32 bits: a larger number would be cut down to the id of some other window.
    if (!m_tellsAskers || window > 0xffffffffu)
        return std::nullopt;
    return RequestorProcess::of(m_connection, static_cast<std::uint32_t>(window));
}

void SystemClipboard::write(const ClipboardItem& item)
{
    if (item.empty()) {
        clear();
        return;
    }
    auto* data = new QMimeData;
    for (const auto& format : item)
        data->setData(format.mimeType, format.data);
    // Comes before the content is handed over: afterwards, it could wipe out a request already
    // made for the new forms.
    newContent();
    // Qt takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, modeOf(m_selection));
}

void SystemClipboard::clear()
{
    newContent();
    QGuiApplication::clipboard()->clear(modeOf(m_selection));
}

std::optional<std::string> SystemClipboard::plainText() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(modeOf(m_selection));
    // Content without text, such as an image alone, gives nothing rather than an empty string.
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

} // namespace zorvi

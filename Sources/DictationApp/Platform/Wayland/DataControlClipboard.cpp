/*
 * Reads and sets the Wayland clipboard through the wlr data-control protocol. The compositor's
 * events arrive in Listeners, which keep the offers, the current selection and our source up to
 * date. After write, our source stands for a copy of the item in m_served, and answer serves other
 * clients from it; once another client's copy cancels the source, snapshot and plainText fetch
 * from the selected offer through a pipe. Without a device, write and clear do nothing.
 */
#include "Platform/Wayland/DataControlClipboard.h"

#include "Platform/Clipboard/PipeHolder.h"
#include "Platform/Wayland/ClipboardTransfer.h"
#include "Platform/Wayland/WaylandConnection.h"

#include <wayland-client.h>
#include <wlr-data-control-unstable-v1-client-protocol.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace zorvi {

// Each function gets the clipboard back as `data`, the pointer that was passed when its listener
// was added.
struct DataControlClipboard::Listeners {
    static void offerType(void* data, zwlr_data_control_offer_v1* offer, const char* mimeType)
    {
        auto* self = static_cast<DataControlClipboard*>(data);
        self->m_offers[offer].emplace_back(mimeType);
    }

    static void dataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer)
    {
        auto* self = static_cast<DataControlClipboard*>(data);
        // An offer is introduced before its types and before `selection` names it. Entering it now
        // lets the destructor find even an offer without types, and the listener has to be added
        // here to catch the types.
        self->m_offers[offer];
        zwlr_data_control_offer_v1_add_listener(offer, &offerListener, self);
    }

    static void selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer)
    {
        auto* self = static_cast<DataControlClipboard*>(data);
        // The replaced offer leaves the map and is destroyed together, so that the destructor does
        // not destroy it again. A null `offer` means the clipboard is empty.
        if (self->m_selection && self->m_selection != offer) {
            self->m_offers.erase(self->m_selection);
            zwlr_data_control_offer_v1_destroy(self->m_selection);
        }
        self->m_selection = offer;
        // While our source lives the new selection is ours: another client's
        // copy cancels our source before its selection is announced. The
        // compositor tells its clients of a selection before its data
        // controls.
        if (self->m_source) {
            // Each write adds one and each announcement takes one away: after two writes in a row
            // only the second announcement emits `announced`.
            if (self->m_unannounced > 0 && --self->m_unannounced == 0)
                Q_EMIT self->announced();
            return;
        }
        // Reached whenever we have no source, also for an empty selection, which therefore counts
        // as a change of owner too.
        self->m_unannounced = 0;
        ++self->m_changeCount;
        ++self->m_otherOwner;
    }

    static void finished(void* data, zwlr_data_control_device_v1* device)
    {
        auto* self = static_cast<DataControlClipboard*>(data);
        zwlr_data_control_device_v1_destroy(device);
        // With the device null, later calls to write and clear return at once and the destructor
        // does not destroy it twice.
        self->m_device = nullptr;
    }

    static void primarySelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer)
    {
        // The primary selection is not ours to keep.
        auto* self = static_cast<DataControlClipboard*>(data);
        // The current selection is spared because m_selection still refers to it; any other offer
        // would otherwise stay in the map until the end.
        if (offer && offer != self->m_selection) {
            self->m_offers.erase(offer);
            zwlr_data_control_offer_v1_destroy(offer);
        }
    }

    static void send(void* data, zwlr_data_control_source_v1*, const char* mimeType, std::int32_t fd)
    {
        auto* self = static_cast<DataControlClipboard*>(data);
        self->answer(mimeType, fd);
    }

    static void cancelled(void* data, zwlr_data_control_source_v1* source)
    {
        auto* self = static_cast<DataControlClipboard*>(data);
        zwlr_data_control_source_v1_destroy(source);
        // Only the end of the current source empties m_served; any other source is just destroyed.
        if (self->m_source == source) {
            self->m_source = nullptr;
            self->m_served.clear();
        }
    }

    // libwayland keeps a pointer to these tables, so they must outlive the objects they are added
    // to. The functions stand in the order of the protocol's events.
    static constexpr zwlr_data_control_offer_v1_listener offerListener {offerType};
    static constexpr zwlr_data_control_device_v1_listener deviceListener {
        dataOffer, selection, finished, primarySelection};
    static constexpr zwlr_data_control_source_v1_listener sourceListener {send, cancelled};
};

DataControlClipboard::DataControlClipboard(WaylandConnection& connection, Diagnostics diagnostics, QObject* parent)
    : Clipboard(parent)
    , m_connection(connection)
    , m_diagnostics(std::move(diagnostics))
{
    // Without the manager or a seat m_device stays null, and the clipboard does nothing.
    if (!connection.dataControl() || !connection.seat())
        return;
    m_device = zwlr_data_control_manager_v1_get_data_device(connection.dataControl(), connection.seat());
    zwlr_data_control_device_v1_add_listener(m_device, &Listeners::deviceListener, this);
    ucred peer {};
    socklen_t length = sizeof peer;
    // The process at the other end of the Wayland socket is the compositor; askerOf compares
    // readers with it.
    if (getsockopt(wl_display_get_fd(connection.display()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
        m_compositor = peer.pid;
    m_tellsAskers = PipeHolder::available();
    // The current selection is announced at once.
    connection.roundtrip();
}

DataControlClipboard::~DataControlClipboard()
{
    if (m_source)
        zwlr_data_control_source_v1_destroy(m_source);
    // The current selection is in this map as well, so it needs no destroying of its own.
    for (const auto& [offer, types] : m_offers)
        zwlr_data_control_offer_v1_destroy(offer);
    if (m_device)
        zwlr_data_control_device_v1_destroy(m_device);
    m_connection.flush();
}

void DataControlClipboard::write(const ClipboardItem& item)
{
    if (!m_device)
        return;
    // An empty item has no type to offer, so writing it means clearing the clipboard.
    if (item.empty()) {
        clear();
        return;
    }
    if (m_source)
        zwlr_data_control_source_v1_destroy(m_source);
    m_source = zwlr_data_control_manager_v1_create_data_source(m_connection.dataControl());
    zwlr_data_control_source_v1_add_listener(m_source, &Listeners::sourceListener, this);
    // All types have to be offered before the source becomes the selection; the protocol treats a
    // later offer as an error.
    for (const std::string& type : ClipboardTransfer::offeredTypes(item))
        zwlr_data_control_source_v1_offer(m_source, type.c_str());
    m_served = item;
    zwlr_data_control_device_v1_set_selection(m_device, m_source);
    ++m_unannounced;
    ++m_changeCount;
    // Requests only gather in a buffer until they are flushed; without this the copy could wait
    // for some later traffic.
    m_connection.flush();
}

void DataControlClipboard::clear()
{
    if (!m_device)
        return;
    // Our content goes at once, so snapshot and plainText stop returning it without waiting for
    // the compositor's announcement.
    dropSource();
    zwlr_data_control_device_v1_set_selection(m_device, nullptr);
    ++m_changeCount;
    m_connection.flush();
}

void DataControlClipboard::dropSource()
{
    if (!m_source)
        return;
    zwlr_data_control_source_v1_destroy(m_source);
    m_source = nullptr;
    m_served.clear();
}

void DataControlClipboard::answer(const std::string& mimeType, int fd)
{
    ++m_dataRequests;
    // The asker is looked up before anything is written, since it may close its end as soon as it
    // has the data.
    countAsker(askerOf(fd));
    Q_EMIT dataRequested();
    if (const ClipboardFormat* format = ClipboardTransfer::served(m_served, mimeType))
        ClipboardTransfer::writeAll(fd, format->data, ClipboardTransfer::transferLimit);
    // Closing tells the reader that the data is complete. A type we do not have is closed
    // unwritten, so the reader gets an empty result instead of waiting.
    close(fd);
}

std::optional<pid_t> DataControlClipboard::askerOf(int fd)
{
    if (!m_tellsAskers)
        return std::nullopt;
    return askerOf(fd, {expectedAsker(), expectedThrough(), m_compositor}, [this](pid_t pid, int pipe) {
        const PipeHolder::Answer answer = PipeHolder::holds(pid, pipe);
        // Logged once per clipboard, as the same answer could return with every request.
        if (pid == m_compositor && answer == PipeHolder::Answer::cannotTell && !m_compositorUnseenTold) {
            m_compositorUnseenTold = true;
            m_diagnostics.log("clipboard: the compositor (process " + std::to_string(pid)
                + ") cannot be looked into; a fetch it may have made for an X program counts, untold");
        }
        return answer;
    });
}

// Gives the expected process, `anotherProcess`, or nothing when it cannot be told. With 100
// expected and compositor 50: a pipe held by 100 gives 100; one held by 50 gives 100 only if the
// paste goes through the compositor, else nothing; one held by neither gives `anotherProcess`,
// provided both could be looked into.
std::optional<pid_t> DataControlClipboard::askerOf(int fd, const Askers& askers, const PipeLook& look)
{
    // A process that cannot be looked into may be the one that asked: only
    // where every look says no is the request another process's.
    bool untold = false;
    if (askers.expected) {
        const PipeHolder::Answer expected = look(*askers.expected, fd);
        if (expected == PipeHolder::Answer::holds)
            return askers.expected;
        untold = expected == PipeHolder::Answer::cannotTell;
    }
    // The compositor reads for its X clients (XWayland) and for programs of
    // its own: which one asked cannot be told, unless the paste is for an X
    // client, which only that bridge serves (a clipboard manager of the
    // desktop's reads through data control, with a pipe of its own).
    if (askers.compositor > 0 && askers.compositor != askers.expected) {
        const PipeHolder::Answer compositor = look(askers.compositor, fd);
        if (compositor == PipeHolder::Answer::holds)
            return askers.expected && askers.through == Through::compositor ? askers.expected : std::nullopt;
        untold = untold || compositor == PipeHolder::Answer::cannotTell;
    }
    if (untold)
        return std::nullopt;
    return anotherProcess;
}

// 0 stands for an empty clipboard and 1 for our own content; with m_otherOwner at 3, another
// client's content gives 4. A changed number tells that the owner changed.
std::uint32_t DataControlClipboard::owner() const
{
    if (m_source)
        return 1;
    // Above our own mark: every other client's content is told apart.
    return m_selection ? m_otherOwner + 1 : 0;
}

std::optional<QByteArray> DataControlClipboard::receive(const std::string& mimeType) const
{
    int fds[2] {-1, -1};
    if (!m_selection || pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::nullopt;
    zwlr_data_control_offer_v1_receive(m_selection, mimeType.c_str(), fds[1]);
    // libwayland holds its own copy of the descriptor for the request. Ours must be closed, or the
    // read would never see the end of the data.
    close(fds[1]);
    // The other client has to get the request before we wait for its data; left in the buffer, it
    // would make every read time out.
    const_cast<WaylandConnection&>(m_connection).flush();
    auto data = ClipboardTransfer::readAll(fds[0], ClipboardTransfer::transferLimit, ClipboardTransfer::maxContentSize);
    close(fds[0]);
    return data;
}

ClipboardItem DataControlClipboard::snapshot() const
{
    // Our own content is taken from memory: through a pipe we would wait here for data that only
    // our own `answer` could write.
    if (m_source)
        return m_served;
    const auto offer = m_selection ? m_offers.find(m_selection) : m_offers.end();
    if (offer == m_offers.end())
        return {};
    // Each type travels through a pipe of its own with its own time limit, so the longest wait
    // grows with the number of types.
    return ClipboardTransfer::collect(
        offer->second, [this](const std::string& type) { return receive(type); }, ClipboardTransfer::maxContentSize);
}

std::optional<std::string> DataControlClipboard::plainText() const
{
    if (m_source)
        return ClipboardTransfer::servedText(m_served);
    const auto offer = m_selection ? m_offers.find(m_selection) : m_offers.end();
    if (offer == m_offers.end())
        return std::nullopt;
    return ClipboardTransfer::firstText(offer->second, [this](const std::string& type) { return receive(type); });
}

} // namespace zorvi

#pragma once

#include "Platform/Clipboard/Clipboard.h"
#include "Platform/Clipboard/PipeHolder.h"
#include "Support/Diagnostics.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace zorvi {

class WaylandConnection;

// The clipboard of a native Wayland desktop through the compositor's data
// control (wlroots desktops, KDE), which lets a client without a focused
// window watch, read and set it. What we offer is handed over in every text
// form Wayland and X applications ask for; each request for its data counts,
// told by the process that holds the pipe it is written into, and untold
// where that process cannot be looked into.
// Main thread.
class DataControlClipboard final : public Clipboard {
    Q_OBJECT
public:
    explicit DataControlClipboard(
        WaylandConnection& connection, Diagnostics diagnostics = Diagnostics::silent(), QObject* parent = nullptr);
    ~DataControlClipboard() override;

    // False where the compositor offers no data control.
    bool available() const { return m_device != nullptr; }

    std::int64_t changeCount() const override { return m_changeCount; }
    std::int64_t dataRequests() const override { return m_dataRequests; }
    ClipboardItem snapshot() const override;
    std::uint32_t owner() const override;
    void write(const ClipboardItem& item) override;
    void clear() override;
    std::optional<std::string> plainText() const override;

    // Whom a request whose data goes into pipe `fd` is counted for, as
    // `look` answers whether a process holds the pipe: the expected asker
    // where it holds it; the compositor's read where it does (the expected
    // X client's, where the paste is for one, else untold); another process
    // where every look says no; untold (nothing) where a look could not be made.
    struct Askers {
        std::optional<pid_t> expected;
        Through through;
        pid_t compositor;
    };
    using PipeLook = std::function<PipeHolder::Answer(pid_t pid, int fd)>;
    static std::optional<pid_t> askerOf(int fd, const Askers& askers, const PipeLook& look);

protected:
    bool announcedToClients() const override { return m_unannounced == 0; }

private:
    struct Listeners;
    std::optional<QByteArray> receive(const std::string& mimeType) const;
    void answer(const std::string& mimeType, int fd);
    // The asker of a request as this session's processes can be looked into.
    std::optional<pid_t> askerOf(int fd);
    void dropSource();

    WaylandConnection& m_connection;
    zwlr_data_control_device_v1* m_device {nullptr};
    // Offers announced with their forms; one becomes the selection.
    std::map<zwlr_data_control_offer_v1*, std::vector<std::string>> m_offers {};
    zwlr_data_control_offer_v1* m_selection {nullptr};
    // Ours while we hold the clipboard, with what it serves.
    zwlr_data_control_source_v1* m_source {nullptr};
    ClipboardItem m_served {};
    std::int64_t m_changeCount {0};
    std::int64_t m_dataRequests {0};
    // Our contents set that the compositor has not announced back to us yet.
    int m_unannounced {0};
    // Rises with every content another client sets.
    std::uint32_t m_otherOwner {0};
    pid_t m_compositor {0};
    Diagnostics m_diagnostics;
    // Whether the log told that the compositor cannot be looked into.
    bool m_compositorUnseenTold {false};
};

} // namespace zorvi

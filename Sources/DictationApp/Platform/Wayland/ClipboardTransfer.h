#pragma once

#include "Platform/Clipboard/ClipboardItem.h"

#include <QByteArray>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the clipboards of a native Wayland desktop share: the names plain text
// goes by, and the pipes its data travels through between clients.
namespace zorvi::ClipboardTransfer {

// What applications ask for plain text by: Wayland's and X's names.
inline constexpr std::array<const char*, 5> textTypes {
    "text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"};

// How long one exchange with another client (or the compositor) may take.
inline constexpr std::chrono::milliseconds transferLimit {1000};
// Contents larger than this are not kept.
inline constexpr std::size_t maxContentSize {64U << 20U};

bool isTextType(const std::string& type);
// The X selection protocol's own targets, which XWayland may pass on.
bool isProtocolType(const std::string& type);
// The forms we offer for a content: each as it is, and plain text also under
// the names Wayland and X applications ask for it by.
std::vector<std::string> offeredTypes(const ClipboardItem& item);
// The form of `item` that answers a request for `type`, or null.
const ClipboardFormat* served(const ClipboardItem& item, const std::string& type);

// Another client's content in each of its `types` that `receive` reads,
// without the transfer protocol's own targets; empty when it all comes to
// more than `maxSize` bytes.
using Receiver = std::function<std::optional<QByteArray>(const std::string& type)>;
ClipboardItem collect(const std::vector<std::string>& types, const Receiver& receive, std::size_t maxSize);
// Its plain text, read in the first text form it offers.
std::optional<std::string> firstText(const std::vector<std::string>& types, const Receiver& receive);
// The plain text of a content we serve.
std::optional<std::string> servedText(const ClipboardItem& item);

// Writes all of `data` to `fd` within `limit`: a reader that stops reading
// does not hold up the application, and one that closes its end early (or
// dies) ends only this write. Leaves `fd` open.
void writeAll(int fd, const QByteArray& data, std::chrono::milliseconds limit);
// Reads `fd` to its end within `limit`; nothing on time-out, error, or more
// than `maxSize` bytes. Leaves `fd` open.
std::optional<QByteArray> readAll(int fd, std::chrono::milliseconds limit, std::size_t maxSize);

} // namespace zorvi::ClipboardTransfer

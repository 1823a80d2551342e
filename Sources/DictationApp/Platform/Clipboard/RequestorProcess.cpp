/*
 * Sends a query the xcb core has no call for, as a hand-built request, and blocks until the server
 * answers. `of` first makes sure through `available` that the extension is there, then leaves
 * reading the raw bytes to `ClientIdsReply::processOf`.
 */
#include "Platform/Clipboard/RequestorProcess.h"

#include "Platform/Clipboard/ClientIdsReply.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <memory>

namespace zorvi::RequestorProcess {

namespace {

// xcb keeps the extension's opcode in here once it was asked.
xcb_extension_t resourceExtension {"X-Resource", 0};

// The query of one client's ids: the client named by any of its resources.
constexpr std::uint8_t queryClientIds = 4;
constexpr std::uint32_t processMask = 0x02;

// Goes onto the wire as it lies in memory: the fields add up to 16 bytes with no padding between
// them.
struct QueryClientIdsRequest {
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint32_t specs;
    std::uint32_t client;
    std::uint32_t mask;
};

} // namespace

bool available(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension
        = connection ? xcb_get_extension_data(connection, &resourceExtension) : nullptr;
    return extension && extension->present;
}

std::optional<pid_t> of(xcb_connection_t* connection, std::uint32_t window)
{
    if (!window || !available(connection))
        return std::nullopt;
    // The opcodes and the length stay 0 here: xcb fills them in as it sends.
    QueryClientIdsRequest request {0, 0, 0, 1, window, processMask};
    // xcb uses the two entries before the one it is given for itself, so the request sits in the
    // third.
    iovec parts[3] {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol {1, &resourceExtension, queryClientIds, 0};
    const unsigned int sequence = xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &protocol);
    if (!sequence)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> reply(
        static_cast<std::uint8_t*>(xcb_wait_for_reply(connection, sequence, &error)), &std::free);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const auto* header = reinterpret_cast<const xcb_generic_reply_t*>(reply.get());
    // One id with a 4-byte value takes 12 + 4 bytes, so a length of 4 gives 48 bytes in all.
    return ClientIdsReply::processOf(reply.get(), 32 + std::size_t {header->length} * 4);
}

} // namespace zorvi::RequestorProcess

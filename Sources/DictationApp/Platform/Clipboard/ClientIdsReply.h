#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zorvi {

// The X server's answer to the X-Resource extension's query of a client's
// ids, as it comes off the wire (in the client's byte order): the process of
// the client, where the server knows it (a local client).
namespace ClientIdsReply {

std::optional<pid_t> processOf(const std::uint8_t* reply, std::size_t size);

} // namespace ClientIdsReply

} // namespace zorvi

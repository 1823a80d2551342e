#pragma once

#include "Output/AppContext.h"
#include "Output/TextContext.h"
#include "Ports/ServerMessage.h"
#include "Styles/StyleChoice.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The JSON messages of one dictation over the socket. Stateless; each message is
// one JSON object sent as one text frame. Audio travels as binary frames of raw
// 16 kHz mono s16le PCM and never passes through here.
namespace ProtocolCodec {

// The most Unicode scalars sent of each text around the cursor.
inline constexpr std::size_t maxContextScalars = 1000;

// `purpose` is "dictation" or "instruction"; a practice target turns "dictation"
// into "practice". The text context is cut to the last 1000 scalars before the
// cursor and the first 1000 after it and of the selection; empty cuts are left out.
std::string start(std::string_view id, const AppContext& context, const std::optional<TextContext>& text,
    std::string_view dialect, std::string_view purpose, std::string_view timeZone);

std::string stop(std::string_view id, const std::optional<StyleChoice>& choice = std::nullopt);

std::string cancel(std::string_view id);

// Nothing for unreadable or incomplete messages, which the caller drops silently.
std::optional<ServerMessage> decode(std::string_view bytes);

} // namespace ProtocolCodec

} // namespace zorvi

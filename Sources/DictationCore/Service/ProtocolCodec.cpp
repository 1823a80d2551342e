/*
 * Writes the start, stop and cancel messages of a dictation and reads the service's replies.
 * Outgoing messages are built as ordered JSON, so their keys keep the order in which they are set
 * here. Incoming ones must be an object with a string "type" and "id"; the type then picks the
 * reader. A result without its text is dropped, but its other fields fall back to a default or
 * stay empty, so one odd extra does not cost the user the transcript.
 */
#include "Service/ProtocolCodec.h"

#include "Support/JsonField.h"
#include "Support/JsonRead.h"
#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi::ProtocolCodec {

namespace {

void putIfNotEmpty(OrderedJson& object, const char* key, std::string value)
{
    if (!value.empty())
        object[key] = std::move(value);
}

// A nested field of an object-valued field, read with the given exact-type reader.
template <typename Read>
auto nested(const Json& message, std::string_view outer, std::string_view inner, Read&& read)
    -> decltype(read(message, inner))
{
    // A missing outer field, one that is not an object and a missing inner field all give nothing,
    // so callers need a single fallback.
    const Json* object = JsonField::find(message, outer);
    if (!object || !object->is_object())
        return std::nullopt;
    return read(*object, inner);
}

ServerMessage::Result decodeResult(const Json& message, std::string id, std::string text)
{
    ServerMessage::Result result;
    result.id = std::move(id);
    result.text = std::move(text);
    // Any other value, or none, leaves the member at its default; the insert mode below works the
    // same way.
    if (JsonField::string(message, "quality") == "quick")
        result.quality = Quality::quick;
    if (JsonField::string(message, "insert") == "ax")
        result.insert = InsertMode::ax;
    result.totalMs = nested(message, "timings", "totalMs", JsonField::integer<Json>).value_or(0);
    result.snippets = JsonRead::lenient(message, "snippets", std::vector<std::string> {}, JsonRead::asStrings);

    if (auto raw = JsonField::string(message, "style"))
        result.style.style = fromRaw<StyleId>(*raw).value_or(StyleId::asSpoken);
    result.style.asSpoken = JsonField::string(message, "asSpoken");
    // Passed on without a fallback, unlike the flags below, so a missing guard is not reported as
    // a failed one.
    result.style.guardOk = nested(message, "guard", "ok", JsonField::boolean<Json>);
    result.style.styleFailed = JsonField::boolean(message, "styleFailed").value_or(false);
    result.style.email = JsonField::boolean(message, "email").value_or(false);

    result.details.raw = JsonField::string(message, "raw");
    result.details.category = JsonField::string(message, "category");
    result.details.tone = JsonField::string(message, "tone");
    result.details.cleanupLevel = JsonField::string(message, "cleanupLevel");
    // An id that fails the check is left out on its own; the rest of the result is kept.
    if (auto historyId = JsonField::string(message, "historyId"); historyId && ResultDetails::isHistoryId(*historyId))
        result.details.historyId = std::move(historyId);
    return result;
}

} // namespace

std::string start(std::string_view id, const AppContext& context, const std::optional<TextContext>& text,
    std::string_view dialect, std::string_view purpose, std::string_view timeZone)
{
    OrderedJson contextObject;
    contextObject["bundleId"] = context.appId;
    contextObject["windowTitle"] = context.windowTitle;
    if (context.site)
        contextObject["site"] = *context.site;
    if (text) {
        // The suffix is taken here and the prefix for the text after, so both cuts keep what lies
        // nearest the cursor: of 1200 scalars before it, the first 200 go.
        putIfNotEmpty(contextObject, "before", Unicode::suffixScalars(text->before, maxContextScalars));
        putIfNotEmpty(contextObject, "after", Unicode::prefixScalars(text->after, maxContextScalars));
        putIfNotEmpty(contextObject, "selection", Unicode::prefixScalars(text->selection, maxContextScalars));
    }

    OrderedJson message;
    message["type"] = "start";
    message["id"] = id;
    // Only "dictation" is replaced; an "instruction" keeps its purpose even in a practice target.
    message["purpose"] = context.practice && purpose == "dictation" ? std::string_view("practice") : purpose;
    message["settings"] = OrderedJson {
        {"dialect", dialect},
        {"timeZone", timeZone},
        {"answerBudget", "scaled"},
    };
    message["context"] = std::move(contextObject);
    return dumpJson(message);
}

std::string stop(std::string_view id, const std::optional<StyleChoice>& choice)
{
    OrderedJson message;
    message["type"] = "stop";
    message["id"] = id;
    // Without a choice the "settings" key is absent altogether, not null.
    if (choice)
        message["settings"] = OrderedJson {{"style", toRaw(choice->style)}, {"email", choice->email}};
    return dumpJson(message);
}

std::string cancel(std::string_view id)
{
    return dumpJson(OrderedJson {{"type", "cancel"}, {"id", id}});
}

std::optional<ServerMessage> decode(std::string_view bytes)
{
    auto message = parseJson(bytes);
    if (!message || !message->is_object())
        return std::nullopt;
    auto type = JsonField::string(*message, "type");
    auto id = JsonField::string(*message, "id");
    if (!type || !id)
        return std::nullopt;

    if (*type == "ready")
        return ServerMessage {ServerMessage::Ready {std::move(*id)}};
    if (*type == "result") {
        auto text = JsonField::string(*message, "text");
        if (!text)
            return std::nullopt;
        return ServerMessage {decodeResult(*message, std::move(*id), std::move(*text))};
    }
    if (*type == "error") {
        // An error needs no more than its id: a missing code or message gets a stand-by value, so
        // the failure still reaches the caller.
        return ServerMessage {ServerMessage::Error {
            std::move(*id),
            JsonField::string(*message, "code").value_or("internal"),
            JsonField::string(*message, "message").value_or("Something went wrong."),
        }};
    }
    return std::nullopt;
}

} // namespace zorvi::ProtocolCodec

/*
 * Turns a later start's arguments into one line of JSON and back, and does the same for the answer
 * the running instance sends. The sender writes what encode gives; the receiver runs decode, which
 * yields either the arguments or a Refusal that refusalAnswer makes into one line. The sender then
 * passes that line to readAnswer. Both directions bound their sizes and replace control bytes,
 * since neither end relies on the other's text.
 */
#include "Launch/InstanceMessage.h"

#include "Support/Json.h"

#include <nlohmann/json.hpp>

namespace zorvi::InstanceMessage {

namespace {

constexpr std::string_view argumentsField = "arguments";
// A reason is one short line of our own; anything past it is not read.
constexpr std::size_t maxReasonBytes = 512;

} // namespace

// JSON escapes a line feed inside an argument, so the one added here can mark the end of the
// message.
std::string encode(const std::vector<std::string>& arguments)
{
    Json message = Json::object();
    message[std::string(argumentsField)] = arguments;
    return dumpJson(message) + "\n";
}

Refusal tooLong()
{
    return {"the request is longer than the " + std::to_string(maxBytes) + " bytes a running Zorvi reads"};
}

std::variant<std::vector<std::string>, Refusal> decode(std::string_view line)
{
    if (line.size() > maxBytes)
        return tooLong();
    const Refusal malformed {"the request is not a list of arguments"};
    const auto message = parseJson(line);
    // An extra member beside the list is refused too, not ignored.
    if (!message || !message->is_object() || message->size() != 1)
        return malformed;
    const auto found = message->find(argumentsField);
    if (found == message->end() || !found->is_array())
        return malformed;
    if (found->size() > maxArguments)
        return Refusal {"the request has " + std::to_string(found->size()) + " arguments, more than the "
            + std::to_string(maxArguments) + " a running Zorvi takes"};
    std::vector<std::string> arguments;
    for (const Json& argument : *found) {
        if (!argument.is_string())
            return malformed;
        arguments.push_back(argument.get<std::string>());
    }
    return arguments;
}

std::string refusalAnswer(const Refusal& refusal)
{
    // The cast matters: bytes of UTF-8 text above 0x7f could be negative as plain char and would
    // count as control characters.
    std::string answer(refusalPrefix);
    // One line, whatever the reason holds.
    for (const char byte : refusal.reason.substr(0, maxReasonBytes))
        answer += static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f ? ' ' : byte;
    return answer + "\n";
}

Answer readAnswer(std::string_view answer)
{
    if (answer == acknowledgement)
        return Taken {};
    if (!answer.starts_with(refusalPrefix) || !answer.ends_with('\n')
        || answer.size() > refusalPrefix.size() + maxReasonBytes + 1)
        return Unanswered {};
    Refusal refusal;
    // Cuts off the prefix and the final newline: "refused: busy\n" has 14 bytes, so 14 - 9 - 1
    // leaves the 4 of "busy".
    for (const char byte : answer.substr(refusalPrefix.size(), answer.size() - refusalPrefix.size() - 1))
        refusal.reason += static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f ? '?' : byte;
    if (refusal.reason.empty())
        return Unanswered {};
    return refusal;
}

} // namespace zorvi::InstanceMessage

#include "Launch/InstanceMessage.h"

#include "Support/Json.h"

#include <nlohmann/json.hpp>

namespace zorvi::InstanceMessage {

namespace {

constexpr std::string_view argumentsField = "arguments";

} // namespace

std::string encode(const std::vector<std::string>& arguments)
{
    Json message = Json::object();
    message[std::string(argumentsField)] = arguments;
    return dumpJson(message) + "\n";
}

std::optional<std::vector<std::string>> decode(std::string_view line)
{
    if (line.size() > maxBytes)
        return std::nullopt;
    const auto message = parseJson(line);
    if (!message || !message->is_object() || message->size() != 1)
        return std::nullopt;
    const auto found = message->find(argumentsField);
    if (found == message->end() || !found->is_array() || found->size() > maxArguments)
        return std::nullopt;
    std::vector<std::string> arguments;
    for (const Json& argument : *found) {
        if (!argument.is_string())
            return std::nullopt;
        arguments.push_back(argument.get<std::string>());
    }
    return arguments;
}

} // namespace zorvi::InstanceMessage

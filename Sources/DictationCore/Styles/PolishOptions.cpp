/*
 * Reads, writes and validates the polish settings and builds the partial JSON updates for them.
 * The table of option names drives both fromJson and toJson, and the index operators lead from an
 * option to its bool member through switchOf. Instruction limits are enforced in
 * patchInstructions; fromJson takes a stored list without checking them.
 */
#include "Styles/PolishOptions.h"

#include "Support/JsonRead.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Returns a pointer to member, so one mapping serves both the const and the mutable operator. A
// new option needs a case here as well as a row in rawTable; without the case it would end up at
// strengthen.
bool PolishOptions::*switchOf(PolishOption option)
{
    switch (option) {
    case PolishOption::concise:
        return &PolishOptions::concise;
    case PolishOption::clarify:
        return &PolishOptions::clarify;
    case PolishOption::readable:
        return &PolishOptions::readable;
    case PolishOption::structure:
        return &PolishOptions::structure;
    case PolishOption::keepVoice:
        return &PolishOptions::keepVoice;
    case PolishOption::mainIdea:
        return &PolishOptions::mainIdea;
    case PolishOption::strengthen:
        break;
    }
    return &PolishOptions::strengthen;
}

} // namespace

std::optional<PolishInstructionError> PolishOptions::instructionError(std::string_view instruction)
{
    const std::string trimmed = Unicode::trimWhitespaceAndNewlines(instruction);
    // Either limit alone refuses: 50 words pass and 51 fail, 400 units pass and 401 fail.
    if (BidiText::wordCount(trimmed) > instructionWords || Unicode::utf16Length(trimmed) > instructionChars)
        return PolishInstructionError::tooLong;
    return std::nullopt;
}

Json::object_t PolishOptions::patch(PolishOption option, bool on)
{
    return {{"polish", Json::object({{toRawString(option), on}})}};
}

std::optional<Json::object_t> PolishOptions::patchInstructions(const std::vector<std::string>& instructions)
{
    std::vector<std::string> kept;
    for (const std::string& instruction : instructions) {
        if (std::string trimmed = Unicode::trimWhitespaceAndNewlines(instruction); !trimmed.empty())
            kept.push_back(std::move(trimmed));
    }
    // Counted after the blanks are dropped, so six entries with one blank among them still pass as
    // five.
    if (kept.size() > maxInstructions)
        return std::nullopt;
    for (const std::string& instruction : kept) {
        if (instructionError(instruction))
            return std::nullopt;
    }
    return Json::object_t {{"polish", Json::object({{"instructions", kept}})}};
}

bool& PolishOptions::operator[](PolishOption option)
{
    return this->*switchOf(option);
}

bool PolishOptions::operator[](PolishOption option) const
{
    return this->*switchOf(option);
}

PolishOptions PolishOptions::fromJson(const Json& value)
{
    JsonRead::expectObject(value);
    PolishOptions options;
    // The option's current value, still the standard one here, serves as the fallback.
    for (const auto& [option, key] : rawTable<PolishOption>)
        options[option] = JsonRead::lenient(value, key, options[option], JsonRead::asBool);
    options.instructions = JsonRead::lenient(value, "instructions", std::vector<std::string> {}, JsonRead::asStrings);
    return options;
}

OrderedJson PolishOptions::toJson() const
{
    OrderedJson json = OrderedJson::object();
    for (const auto& [option, key] : rawTable<PolishOption>)
        json[std::string(key)] = (*this)[option];
    json["instructions"] = instructions;
    return json;
}

} // namespace zorvi

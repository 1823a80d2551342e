#pragma once

#include "Styles/PolishInstructionError.h"
#include "Styles/PolishOption.h"
#include "Support/Json.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// How the polish transform rewrites: seven switches and the user's own instructions.
struct PolishOptions {
    bool concise {true};
    bool clarify {true};
    bool readable {true};
    bool structure {true};
    bool keepVoice {true};
    bool mainIdea {false};
    bool strengthen {false};
    std::vector<std::string> instructions;

    static constexpr std::size_t maxInstructions = 5;
    // Words of one instruction, counted as everywhere else.
    static constexpr std::int64_t instructionWords = 50;
    // UTF-16 units of one trimmed instruction.
    static constexpr std::size_t instructionChars = 400;

    static PolishOptions standard() { return {}; }

    // Empty entries count: the page offers no sixth field even while one is blank.
    bool canAddInstruction() const { return instructions.size() < maxInstructions; }
    // None for an instruction that may be saved, an empty one included.
    static std::optional<PolishInstructionError> instructionError(std::string_view instruction);
    // {"polish": {option: on}}.
    static Json::object_t patch(PolishOption option, bool on);
    // {"polish": {"instructions": [...]}} with the instructions trimmed and the
    // empty ones dropped; none when the list may not be saved (more than five,
    // or one too long). An empty list clears the instructions.
    static std::optional<Json::object_t> patchInstructions(const std::vector<std::string>& instructions);

    bool& operator[](PolishOption option);
    bool operator[](PolishOption option) const;

    // Starts from `standard`: each unreadable switch keeps its standard value and
    // unreadable instructions read as none; only a value that is not an object fails.
    static PolishOptions fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const PolishOptions&) const = default;
};

} // namespace zorvi

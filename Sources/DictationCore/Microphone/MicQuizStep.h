#pragma once

#include "Audio/MicTakeScore.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// One microphone's part in a quiz.
struct MicQuizResult {
    std::string name;
    std::string deviceId;
    // None when the device could not be opened or gave less than 0.5 s of audio.
    std::optional<MicTakeScore> take {};

    bool operator==(const MicQuizResult&) const = default;
};

struct MicQuizOutcome {
    // Best first.
    std::vector<MicQuizResult> results;
    std::optional<std::string> recommended {};
    // Microphones were really compared; false when only one could take part.
    bool compared {false};

    bool operator==(const MicQuizOutcome&) const = default;
};

// What the quiz shows.
struct MicQuizStep {
    struct Reading {
        std::size_t index;
        std::size_t total;
        std::string name;
        bool operator==(const Reading&) const = default;
    };
    struct Done {
        MicQuizOutcome outcome;
        bool operator==(const Done&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct NoMicrophones {
        bool operator==(const NoMicrophones&) const = default;
    };

    std::variant<Reading, Done, Idle, NoMicrophones> value {Idle {}};

    bool operator==(const MicQuizStep&) const = default;
};

} // namespace zorvi

#pragma once

#include "Styles/Tone.h"

#include <optional>
#include <string>

namespace zorvi {

// One sample text of the styles page: the same message written in one tone.
struct ToneSample {
    Tone tone {Tone::formal};
    std::string arabic;
    // The message in English for chats and work messages; for e-mails and
    // documents a short English description of the tone.
    std::string english;
    // The lines above and below the text of an e-mail sample.
    std::optional<std::string> greeting {};
    std::optional<std::string> signOff {};

    bool operator==(const ToneSample&) const = default;
};

} // namespace zorvi

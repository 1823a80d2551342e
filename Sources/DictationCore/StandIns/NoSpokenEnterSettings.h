#pragma once

#include "Ports/SpokenEnterSettingsPort.h"

namespace zorvi {

// Spoken press-Enter stays off and its prompt is never due. The default wherever none is given.
class NoSpokenEnterSettings final : public SpokenEnterSettingsPort {
public:
    bool isOn() const override { return false; }
    bool promptShown() const override { return false; }
    void markPromptShown() override { }
    void answerPrompt(bool) override { }
};

} // namespace zorvi

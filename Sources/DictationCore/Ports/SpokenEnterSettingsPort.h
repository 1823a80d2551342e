#pragma once

namespace zorvi {

// The spoken press-Enter option and its one-time prompt.
class SpokenEnterSettingsPort {
public:
    virtual ~SpokenEnterSettingsPort() = default;
    virtual bool isOn() const = 0;
    virtual bool promptShown() const = 0;
    virtual void markPromptShown() = 0;
    // Keeps the option on, or turns it off.
    virtual void answerPrompt(bool keepOn) = 0;
};

} // namespace zorvi

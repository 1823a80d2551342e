#pragma once

#include "Ports/SpokenEnterSettingsPort.h"

#include <memory>
#include <string_view>

namespace zorvi {

class Defaults;

// The spoken press-Enter option in the preferences store; absent keys read as false.
class UserDefaultsSpokenEnterSettings final : public SpokenEnterSettingsPort {
public:
    static constexpr std::string_view onKey = "experimental.pressEnter";
    static constexpr std::string_view promptKey = "experimental.pressEnterPromptShown";

    explicit UserDefaultsSpokenEnterSettings(std::shared_ptr<Defaults> defaults);

    bool isOn() const override;
    bool promptShown() const override;
    void markPromptShown() override;
    void answerPrompt(bool keepOn) override;
    // What the settings row writes.
    void setOn(bool on);

private:
    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi

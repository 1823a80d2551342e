#pragma once

#include <functional>

namespace zorvi {

// The live input level of the microphone a dictation would use.
class MicLevelMeter {
public:
    static constexpr int bars {12};

    // A root-mean-square level as the ear judges it, 0…1.
    static double perceptual(double rms);
    static int litBars(double level);

    double level() const { return m_level; }
    // Calls the change handler when the level differs.
    void setLevel(double level);
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    double m_level {0};
    std::function<void()> m_onChange {};
};

} // namespace zorvi

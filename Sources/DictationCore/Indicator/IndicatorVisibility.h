#pragma once

namespace zorvi {

class IndicatorState;

// Whether the indicator shows its icon and the creator tag.
namespace IndicatorVisibility {

// What decides whether the hidden state still shows the resting icon.
struct Resting {
    // A done or oops animation is still playing.
    bool oneShotPlaying {false};
    bool alwaysVisible {true};
    // Something else asks for the indicator to stay out of the way.
    bool suppressed {false};
    bool hiddenForAnHour {false};
};

// Every state but hidden shows the icon; hidden shows it to finish a one-shot
// animation, or at rest when it is always visible and not held back.
bool showsIcon(const IndicatorState& state, const Resting& resting);
// The tag shows while the user is dictating, in creator mode only.
bool showsCreatorTag(bool creatorMode, const IndicatorState& state);

} // namespace IndicatorVisibility

} // namespace zorvi

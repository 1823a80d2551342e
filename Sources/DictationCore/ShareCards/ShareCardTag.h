#pragma once

namespace zorvi {

// Names a kind of share card without its figures: the card a share sheet opens at.
enum class ShareCardTag {
    monthWords,
    timeSaved,
    streak,
    voiceProfile,
    milestone,
};

} // namespace zorvi

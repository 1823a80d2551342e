#pragma once

#include "Settings/SpellingPreset.h"
#include "Settings/UserSettings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// One word of the writing page's sample sentence; a marked word depends on a choice.
struct PreviewToken {
    std::string text;
    bool marked {false};

    bool operator==(const PreviewToken&) const = default;
};

// The writing page's choices as the page shows them, and the sample sentence
// they produce. Values the page does not know select nothing and write the
// sentence as the non-matching case (Egyptian words, Western digits, English
// words with the article).
struct WritingPreview {
    std::string dialect {"gulf"};
    std::string digits {"western"};
    std::string englishTerms {"latin"};
    std::map<std::string, std::string> spelling {};

    // The profile's choices; the defaults before a profile is loaded and for
    // a choice it leaves empty.
    static WritingPreview of(const std::optional<UserSettings>& settings);

    // The sample sentence's words in reading order (first at the right).
    std::vector<PreviewToken> tokens(const std::vector<SpellingPreset>& presets) const;
    // The words as the flow places them: an article "الـ" stays with the word after it.
    static std::vector<std::vector<PreviewToken>> groups(const std::vector<PreviewToken>& tokens);

    bool operator==(const WritingPreview&) const = default;
};

} // namespace zorvi

#pragma once

#include "Interface/Lang.h"
#include "Profile/ProfileView.h"
#include "Styles/RichDoc.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi::Samples {

// The invented people, brand and products of the samples: no real person,
// account or address.
namespace SampleNames {
inline constexpr std::string_view fullName = "Karim Adel";
inline constexpr std::string_view fullNameArabic = "كريم عادل";
inline constexpr std::string_view firstName = "Karim";
inline constexpr std::string_view firstNameArabic = "كريم";
inline constexpr std::string_view email = "karim.adel@example.com";
inline constexpr std::string_view userId = "user_sample";
inline constexpr std::string_view brand = "Nileva";
inline constexpr std::string_view brandArabic = "نيليفا";
// Three Latin words; the dictionary search of the samples looks for the first.
inline constexpr std::string_view adTool = "Adwise Campaign Manager";
inline constexpr std::string_view shopPlatform = "Shopora";
inline constexpr std::string_view socialNetwork = "Friendloop";
inline constexpr std::string_view analytics = "Metric Lens";
inline constexpr std::string_view engineer = "م. حازم";
inline constexpr std::string_view website = "portal.example.com";
} // namespace SampleNames

struct SampleProfileOptions {
    bool autoLearn {true};
    // No dictionary words, corrections, snippets or recent learning; the same settings.
    bool empty {false};
    // The settings' "commandKey"; none leaves the key out of the document.
    std::optional<std::string> commandKey {};
};

// The sample profile of the language: Egyptian Arabic settings with five
// spelling pairs, and (unless empty) 7 dictionary words, 3 corrections,
// 4 snippets and 3 recent learning items. Built anew on every call.
ProfileView sampleProfile(Lang lang, const SampleProfileOptions& options = {});

// The sample profile with custom transforms: "t1" (a professional-network post
// in the language, with two long samples) and up to seven more English ones
// ("t2" "Tweet" … "t8" "Thank-you note") as `count` allows; the auto-applied
// transform and two polish instructions in the language.
ProfileView transformsProfile(Lang lang, int count, std::optional<std::string> autoApply);

// The sample profile of the style page: tones for the four categories (or
// none), one website filed under personal, the clean-up level, and a sign-off
// with the first name, or pointing at the signature snippet "s3".
struct StyleProfileOptions {
    bool tones {true};
    bool snippetSignOff {false};
    std::string cleanup {"light"};
};
ProfileView stylesProfile(Lang lang, const StyleProfileOptions& options = {});

// The formatted address of the snippet "s4".
const RichDoc& addressSnippet();

} // namespace zorvi::Samples

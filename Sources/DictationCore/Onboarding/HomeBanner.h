#pragma once

#include "Interface/Lang.h"
#include "Support/RawEnum.h"

#include <optional>
#include <set>
#include <string>

namespace zorvi {

// The teaching banners of the home page, one at a time, in this order.
enum class HomeBanner { stylesNotice, soundLikeYou, quietSpeaking };

template <>
inline constexpr auto rawTable<HomeBanner> = std::to_array<RawPair<HomeBanner>>({
    {HomeBanner::stylesNotice, "stylesNotice"},
    {HomeBanner::soundLikeYou, "soundLikeYou"},
    {HomeBanner::quietSpeaking, "quietSpeaking"},
});

namespace HomeBanners {

// The key under which a closed banner is remembered: "home." + its raw value.
std::string key(HomeBanner banner);
// The banner to show: none while the getting-started card shows, else the
// first not yet closed; the tone banner is passed over once a tone is set.
std::optional<HomeBanner> choose(bool checklistVisible, const std::set<std::string>& closed, bool tonesSet);

std::string title(HomeBanner banner, Lang lang);
std::string message(HomeBanner banner, Lang lang);
// A text link under the message, where the banner has one.
std::optional<std::string> link(HomeBanner banner, Lang lang);
// The action button's title, where the banner has one.
std::optional<std::string> action(HomeBanner banner, Lang lang);
// Whether acting on the banner also closes it.
bool closesOnAction(HomeBanner banner);

} // namespace HomeBanners

} // namespace zorvi

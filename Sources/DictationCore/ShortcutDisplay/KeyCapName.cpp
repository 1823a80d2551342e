/*
 * Names the side of a shortcut that is a single right-hand modifier, in Arabic or English; other
 * shortcuts give an empty string.
 */
#include "ShortcutDisplay/KeyCapName.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zorvi::KeyCapName {

namespace {

constexpr auto rightHand = std::to_array<std::string_view>({"Alt Right", "Ctrl Right", "Super Right", "Shift Right"});

} // namespace

std::string name(const std::vector<std::string>& caps, Lang lang)
{
    // The size test comes first because front() needs a non-empty list.
    if (caps.size() != 1 || std::find(rightHand.begin(), rightHand.end(), caps.front()) == rightHand.end())
        return {};
    return lang == Lang::ar ? "يمين" : "right";
}

} // namespace zorvi::KeyCapName

#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The page of the main window, in the order of its sidebar.
enum class MainPage { home, insights, dictionary, snippets, style, transforms, writing };

template <>
inline constexpr auto rawTable<MainPage> = std::to_array<RawPair<MainPage>>({
    {MainPage::home, "home"},
    {MainPage::insights, "insights"},
    {MainPage::dictionary, "dictionary"},
    {MainPage::snippets, "snippets"},
    {MainPage::style, "style"},
    {MainPage::transforms, "transforms"},
    {MainPage::writing, "writing"},
});

inline constexpr auto allMainPages = rawCases<MainPage>();

} // namespace zorvi

/*
 * Checks how a stored setting and a remembered choice combine into an on/off flag and the
 * transform to show, and how that pair becomes a settings patch. The direct reading and the one
 * through the model run over the same table and must agree.
 */
#include "Styles/AutoApply.h"
#include "Styles/TransformsModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

std::vector<CustomTransform> autoApplyCustom()
{
    CustomTransform shorter;
    shorter.id = "t-1";
    shorter.name = "Shorter";
    return {shorter};
}

TEST(AutoApply, aSettingCountsOnlyWhenItNamesATransformThatExists)
{
    using Maybe = std::optional<std::string>;
    struct Case {
        const char* what;
        Maybe setting;
        Maybe remembered;
        AutoApply expected;
    };
    // A valid setting wins over the remembered choice. Otherwise the flag is off and the transform
    // is the remembered one if it still exists, else "polish". Names are compared with their case,
    // so "Polish" matches nothing.
    const std::vector<Case> cases {
        {"a built-in", "fusha", std::nullopt, {true, "fusha"}},
        {"an existing custom transform", "custom:t-1", "english", {true, "custom:t-1"}},
        // A deleted transform must not look switched on while nothing is applied.
        {"a deleted custom transform", "custom:t-9", "fusha", {false, "fusha"}},
        {"a deleted one, nothing remembered", "custom:t-9", std::nullopt, {false, "polish"}},
        {"the prefix alone", "custom:", std::nullopt, {false, "polish"}},
        {"another case", "Polish", std::nullopt, {false, "polish"}},
        {"off, remembering a custom transform", std::nullopt, "custom:t-1", {false, "custom:t-1"}},
        {"off, remembering a deleted one", std::nullopt, "custom:t-9", {false, "polish"}},
        {"off, nothing remembered", std::nullopt, std::nullopt, {false, "polish"}},
    };
    // The model gets the same custom list as the direct call, or the two could rightly differ.
    const TransformsModel model {autoApplyCustom(), ShortcutSet::defaults()};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(AutoApply::of(item.setting, item.remembered, autoApplyCustom()), item.expected);
        EXPECT_EQ(model.autoApply(item.setting, item.remembered), item.expected) << "the page reads it the same way";
    }
}

TEST(AutoApply, thePatchStoresTheIdOrANull)
{
    EXPECT_EQ(Json(AutoApply({true, "custom:t-1"}).patch()), Json::parse(R"({"autoApplyTransform": "custom:t-1"})"));
    // Off is stored as null even though the pair still holds "fusha".
    EXPECT_EQ(Json(AutoApply({false, "fusha"}).patch()), Json::parse(R"({"autoApplyTransform": null})"));
}

} // namespace
} // namespace zorvi

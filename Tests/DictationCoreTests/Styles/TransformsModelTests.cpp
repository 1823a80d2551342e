#include "Styles/TransformDraft.h"
#include "Styles/TransformsModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi::test {
namespace {

CustomTransform transform(std::string id, std::string name)
{
    CustomTransform made;
    made.id = std::move(id);
    made.name = std::move(name);
    return made;
}

TEST(TransformsModelTests, refsNameCustomTransformsOnly)
{
    EXPECT_EQ(TransformsModel::ref("t-1"), "custom:t-1");
    EXPECT_EQ(TransformsModel::customId("custom:t-1"), "t-1");
    EXPECT_EQ(TransformsModel::customId("custom:"), std::nullopt);
    EXPECT_EQ(TransformsModel::customId("polish"), std::nullopt);
    EXPECT_EQ(fromRaw<BuiltinTransform>("prompt_engineer"), BuiltinTransform::promptEngineer);
    EXPECT_EQ(fromRaw<BuiltinTransform>("Polish"), std::nullopt);
}

TEST(TransformsModelTests, theAddedIdIsTheOnlyNewOneElseTheOneNamedLikeTheDraft)
{
    const std::set<std::string> before {"old"};
    EXPECT_EQ(TransformsModel::addedId(before, {transform("old", "B"), transform("new", "X")}, "B"), "new");
    EXPECT_EQ(TransformsModel::addedId(before, {transform("a", "A"), transform("b", "B")}, " b "), "b");
    EXPECT_EQ(TransformsModel::addedId(before, {transform("a", "A"), transform("b", "B")}, "C"), std::nullopt);
    EXPECT_EQ(TransformsModel::addedId(before, {transform("old", "B")}, "B"), std::nullopt)
        << "an existing transform is never the added one";
}

TEST(TransformsModelTests, builtInsCarryTheirSlotsChordsAndOptionsFollowCaseOrder)
{
    TransformsModel model {{transform("t-1", "Shorter")}, ShortcutSet::defaults()};
    const auto cards = model.builtIns();
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[0].transform, BuiltinTransform::polish);
    EXPECT_EQ(cards[0].chords, model.shortcuts.chords(ShortcutAction::transform1));
    EXPECT_EQ(cards[4].chords, model.shortcuts.chords(ShortcutAction::transform5));

    const auto options
        = model.autoApplyOptions([](BuiltinTransform builtin) { return "name of " + toRawString(builtin); });
    ASSERT_EQ(options.size(), 6u);
    EXPECT_EQ(options[1], (TransformOption {"prompt_engineer", "name of prompt_engineer"}));
    EXPECT_EQ(options[5], (TransformOption {"custom:t-1", "Shorter"}));

    EXPECT_TRUE(model.canAdd());
    model.custom.resize(TransformsModel::maxCustom);
    EXPECT_FALSE(model.canAdd());
}

TEST(TransformsModelTests, aDraftSendsItsSamplesTrimmedWithoutEmptyOnes)
{
    const TransformDraft draft {.name = " Name ", .prompt = "\nPrompt\n", .samples = {"", "  one  ", " \n", "two"}};
    EXPECT_EQ(draft.fields(), (Json::object_t {{"name", "Name"}, {"prompt", "Prompt"}, {"samples", {"one", "two"}}}));
}

} // namespace
} // namespace zorvi::test

/*
 * Checks the options of the polish transform: lenient reading from JSON, writing in a fixed key
 * order, the limits on an instruction's length and number, and the patches that store a change. A
 * patch holds just the part that changed, under the "polish" key, and an instruction list that
 * breaks a limit gives no patch at all.
 */
#include "Styles/PolishOptions.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(PolishOptions, EachUnreadableSwitchKeepsItsStandardValue)
{
    // Starting from the standard values shows that "yes" and null leave their switches alone while
    // the readable false is taken.
    PolishOptions expected = PolishOptions::standard();
    expected.concise = false;
    EXPECT_EQ(
        PolishOptions::fromJson(Json::parse(R"({"concise": false, "mainIdea": "yes", "strengthen": null})")), expected);

    // One entry of the wrong type empties the whole list, so the valid "a" is not kept either.
    const auto withInstructions = PolishOptions::fromJson(Json::parse(R"({"instructions": ["a", 2]})"));
    EXPECT_TRUE(withInstructions.instructions.empty());
    EXPECT_THROW(PolishOptions::fromJson(Json::array()), JsonDecodeError);
}

TEST(PolishOptions, WritesAllEightKeysInOrder)
{
    PolishOptions options = PolishOptions::standard();
    // Setting a switch by its enum value must change the field of the same name, which the checks
    // below read directly.
    options[PolishOption::keepVoice] = false;
    options[PolishOption::strengthen] = true;
    options.instructions = {"Use bullet points"};
    EXPECT_FALSE(options.keepVoice);
    EXPECT_TRUE(options.strengthen);
    const std::string expected = R"({"concise":true,"clarify":true,"readable":true,"structure":true,)"
                                 R"("keepVoice":false,"mainIdea":false,"strengthen":true,)"
                                 R"("instructions":["Use bullet points"]})";
    EXPECT_EQ(dumpJson(options.toJson()), expected);
    EXPECT_EQ(PolishOptions::fromJson(Json::parse(expected)), options);
}

// Joins the words with single spaces and puts none before the first, so 51 times "a" is 101 units
// long.
std::string polishWords(std::size_t count, const std::string& word)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += (index ? " " : "") + word;
    return text;
}

TEST(PolishOptions, anInstructionIsLimitedTo50WordsAnd400Utf16Units)
{
    // 49 words of 7 letters and one of 8 with 49 spaces: 50 words, 400 units.
    const std::string edge = polishWords(49, "abcdefg") + " abcdefgh";
    struct Case {
        const char* what;
        std::string instruction;
        bool tooLong;
    };
    // The last two long cases break one limit each: 401 units are still 50 words, and 51 words are
    // far below 400 units.
    const std::vector<Case> cases {
        {"50 words in 400 units", edge, false},
        {"spaces around are trimmed", "  \n" + edge + " \n", false},
        {"401 units", edge + "i", true},
        {"51 words", polishWords(51, "a"), true},
        {"empty", "", false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(PolishOptions::instructionError(item.instruction).has_value(), item.tooLong);
    }
    // Each letter takes two bytes in UTF-8, so a limit counted in bytes would refuse this text at
    // 800.
    std::string arabic;
    for (int index = 0; index < 400; ++index)
        arabic += "ب";
    EXPECT_FALSE(PolishOptions::instructionError(arabic)) << "400 Arabic letters are 400 units";
    EXPECT_EQ(PolishOptions::instructionError(arabic + "ب"), PolishInstructionError::tooLong);
    // Each emoji is a surrogate pair, so 200 of them fill the 400 units and one more character is
    // too much.
    std::string emoji;
    for (int index = 0; index < 200; ++index)
        emoji += "\U0001F44D";
    EXPECT_FALSE(PolishOptions::instructionError(emoji));
    EXPECT_EQ(PolishOptions::instructionError(emoji + "!"), PolishInstructionError::tooLong);
}

TEST(PolishOptions, theInstructionsPatchTrimsDropsEmptyOnesAndRefusesWhatCannotBeSaved)
{
    // Six entries pass because the blank one is dropped before the limit of five is applied.
    const auto patch = PolishOptions::patchInstructions({" one ", "two", "   ", "three", "four", "\nfive"});
    ASSERT_TRUE(patch);
    EXPECT_EQ(Json(*patch), Json::parse(R"({"polish": {"instructions": ["one", "two", "three", "four", "five"]}})"));
    EXPECT_FALSE(PolishOptions::patchInstructions({"1", "2", "3", "4", "5", "6"}));
    // One instruction that is too long refuses the whole list, including the valid one beside it.
    EXPECT_FALSE(PolishOptions::patchInstructions({"fine", polishWords(51, "a")}));
    EXPECT_EQ(
        Json(PolishOptions::patchInstructions({"", " "}).value()), Json::parse(R"({"polish": {"instructions": []}})"))
        << "an empty list clears them";
}

TEST(PolishOptions, aSwitchIsPatchedAloneAndASixthInstructionNeverOffered)
{
    EXPECT_EQ(
        Json(PolishOptions::patch(PolishOption::keepVoice, false)), Json::parse(R"({"polish": {"keepVoice": false}})"));
    PolishOptions options;
    // Five entries fill the list even though four are empty; with one removed there is room again.
    options.instructions = {"a", "", "", "", ""};
    EXPECT_FALSE(options.canAddInstruction()) << "empty entries count";
    options.instructions.pop_back();
    EXPECT_TRUE(options.canAddInstruction());
}

} // namespace
} // namespace zorvi

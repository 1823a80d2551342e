/*
 * Checks the view-changes model on its own, with no widget or window. The tests work on fresh
 * models, driving them through their setters and then reading back a getter, a built string or
 * what reached a callback. An action given to act() passes a filter on the current state before
 * onAction hears it, so the state has to be set first. The fixed states at the top feed the filter
 * table and the change-signal test.
 */
#include "ViewChangesWindow/ViewChangesModel.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using app::ViewChangesModel;

ViewChanges modelChanged()
{
    return ViewChanges("send it tmrw", "Send it tomorrow.", {ViewChanges::Origin::Transform {"polish"}}, {});
}

// Only whitespace at the ends differs: nothing to accept.
ViewChanges modelUnchanged()
{
    return ViewChanges("Send it.", "  Send it.\n", {ViewChanges::Origin::Transform {"polish"}}, {});
}

const ViewChangesState modelHidden {};
const ViewChangesState modelWorking {ViewChangesState::Working {{ViewChanges::Origin::Command {"shorter"}}}};
const ViewChangesState modelReady {ViewChangesState::Ready {modelChanged()}};
const ViewChangesState modelReadyUnchanged {ViewChangesState::Ready {modelUnchanged()}};
const ViewChangesState modelFailed {ViewChangesState::Failed {"shorter"}};

struct FilterCase {
    const char* name;
    ViewChangesAction action;
    // Passed in: hidden, working, ready, ready but unchanged, failed.
    std::array<bool, 5> passes;
};

TEST(ViewChangesModel, PassesOnlyTheActionsThatMakeSenseInTheState)
{
    const std::array<ViewChangesState, 5> states {
        modelHidden, modelWorking, modelReady, modelReadyUnchanged, modelFailed};
    const std::vector<FilterCase> cases {
        {"accept", {ViewChangesAction::Accept {}}, {false, false, true, false, false}},
        {"undo", {ViewChangesAction::Undo {}}, {false, false, true, true, false}},
        {"copy", {ViewChangesAction::Copy {}}, {false, false, true, true, false}},
        {"retry", {ViewChangesAction::Retry {}}, {false, false, true, true, true}},
        {"transform", {ViewChangesAction::Transform {"list"}}, {false, false, true, true, true}},
        {"close", {ViewChangesAction::Close {}}, {false, true, true, true, true}},
    };
    // Six actions against five states make thirty runs, each with a new model so that nothing
    // carries over from the run before.
    for (const FilterCase& filter : cases) {
        for (std::size_t index = 0; index < states.size(); ++index) {
            ViewChangesModel model;
            std::vector<ViewChangesAction> heard;
            model.onAction = [&](const ViewChangesAction& action) { heard.push_back(action); };
            model.setState(states[index]);
            model.act(filter.action);
            // The index into passes is the index into states, so both arrays must keep the same
            // order. Accept at index 3, ready but unchanged, expects 0 calls while undo there
            // expects 1.
            EXPECT_EQ(heard.size(), filter.passes[index] ? 1U : 0U) << filter.name << " in state " << index;
            // EXPECT_EQ does not stop the test, and front() on an empty vector is undefined, hence
            // the check.
            if (!heard.empty()) {
                EXPECT_EQ(heard.front(), filter.action) << filter.name;
            }
        }
    }
}

TEST(ViewChangesModel, TheVerdictButtonsToggleAndReplaceEachOther)
{
    ViewChangesModel model;
    model.pressGood();
    EXPECT_EQ(model.feedback(), std::optional(true));
    model.pressGood();
    // A second press of the same button withdraws the verdict, leaving no value rather than false,
    // which means bad.
    EXPECT_EQ(model.feedback(), std::nullopt);
    model.pressGood();
    model.pressBad();
    EXPECT_EQ(model.feedback(), std::optional(false));
    model.pressBad();
    EXPECT_EQ(model.feedback(), std::nullopt);
}

TEST(ViewChangesModel, TheBadgeNamesWhatProducedTheText)
{
    ViewChangesModel model;
    model.transformName = [](std::string_view id) { return "name of " + std::string(id); };
    EXPECT_EQ(model.badge({ViewChanges::Origin::Command {"shorter"}}), "Instruction");
    // A built-in id such as list takes its own label even though transformName is set; custom:7
    // gets its name from the callback.
    EXPECT_EQ(model.badge({ViewChanges::Origin::Transform {"list"}}), "Turn into a list");
    EXPECT_EQ(model.badge({ViewChanges::Origin::Transform {"custom:7"}}), "name of custom:7");
    model.setLang(Lang::ar);
    // An empty instruction still has a badge.
    EXPECT_EQ(model.badge({ViewChanges::Origin::Command {""}}), "تعليمات");
}

// What had nothing to change, as the sentence names it: polish by its Arabic
// noun, any other transform by its isolated badge, an instruction plainly.
TEST(ViewChangesModel, TheLooksGoodLineNamesWhatHadNothingToChange)
{
    ViewChangesModel model;
    model.transformName = [](std::string_view id) { return id == "polish" ? "تحسين" : "Emoji"; };
    EXPECT_EQ(model.goodLine({ViewChanges::Origin::Command {"shorter"}}), "Nothing needed changing.");
    // The two characters around the name are Unicode isolates, which keep a name of either
    // direction from reordering the sentence around it.
    EXPECT_EQ(model.goodLine({ViewChanges::Origin::Transform {"emoji"}}), "\u2068Emoji\u2069 had nothing to change.");
    model.setLang(Lang::ar);
    EXPECT_EQ(model.goodLine({ViewChanges::Origin::Transform {"polish"}}), "لم يجد التحسين ما يغيّره.");
    EXPECT_EQ(model.goodLine({ViewChanges::Origin::Transform {"emoji"}}), "لم يجد \u2068Emoji\u2069 ما يغيّره.");
}

TEST(ViewChangesModel, TellsItsViewOfEveryChangeButNotOfTheSameValue)
{
    ViewChangesModel model;
    int changes = 0;
    QObject::connect(&model, &ViewChangesModel::changed, [&] { ++changes; });
    model.setState(modelReady);
    model.setState(modelReady);
    model.setWidth(540);
    model.setLang(Lang::ar);
    model.setFeedback(true);
    model.setFeedback(true);
    // Six calls, of which the second setState and the second setFeedback repeat the value held: 6
    // - 2 = 4.
    EXPECT_EQ(changes, 4);
}

} // namespace
} // namespace zorvi::test

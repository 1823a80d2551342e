/*
 * Steps a StyleWizard through its pages over a StyleModel and compares each returned StyleChange
 * with the tones that the call stored. The wizard tracks the step and the finish while the model
 * keeps the tones, so one model is passed to every call of a run. Leaving a page or skipping fills
 * in formal where no tone was picked, and an empty change means that the model stayed as it was.
 */
#include "Settings/StyleModel.h"
#include "Settings/StyleWizard.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

StyleChange tones(std::map<std::string, std::string> entries)
{
    // With no overrides and no cleanup level, an equal result also proves that the step changed
    // nothing but tones.
    return {std::move(entries), {}, std::nullopt};
}

TEST(StyleWizard, NextStoresFormalForACategoryLeftWithoutATone)
{
    StyleModel model;
    StyleWizard wizard;
    EXPECT_EQ(wizard.dashes(), 1);
    EXPECT_FALSE(wizard.canGoBack());
    EXPECT_EQ(wizard.selected(model), std::nullopt);
    EXPECT_TRUE(wizard.choose(Tone::casual, model).isEmpty());
    EXPECT_TRUE(wizard.next(model).isEmpty());
    EXPECT_EQ(wizard.step, StyleWizard::Step::personal);

    EXPECT_EQ(wizard.selected(model), Tone::formal) << "shown pre-selected";
    EXPECT_EQ(wizard.next(model), tones({{"personal", "formal"}}));
    // The wizard is on the work page by now, so this pick is stored at once and the following next
    // has nothing to add.
    EXPECT_EQ(wizard.choose(Tone::excited, model), tones({{"work", "excited"}}));
    EXPECT_TRUE(wizard.next(model).isEmpty()) << "a picked tone stays";
    EXPECT_EQ(model.selected(StyleCategory::work), Tone::excited);
    EXPECT_TRUE(wizard.choose(Tone::veryCasual, model).isEmpty()) << "not an e-mail tone";
    wizard.next(model);

    EXPECT_TRUE(wizard.isLast());
    EXPECT_EQ(wizard.dashes(), 5);
    EXPECT_EQ(wizard.next(model), tones({{"other", "formal"}}));
    EXPECT_TRUE(wizard.isFinished);
    EXPECT_EQ(wizard.step, StyleWizard::Step::other);
    EXPECT_TRUE(wizard.next(model).isEmpty());
}

TEST(StyleWizard, SkipGivesFormalToEveryCategoryWithoutATone)
{
    StyleModel fresh;
    StyleWizard first;
    EXPECT_EQ(first.skip(fresh), tones({{"personal", "formal"}, {"work", "formal"}, {"email", "formal"}, {"other", "formal"}}));
    EXPECT_TRUE(first.isFinished);
    EXPECT_EQ(first.step, StyleWizard::Step::intro);

    StyleModel model;
    model.choose(Tone::excited, StyleCategory::work);
    StyleWizard wizard {StyleWizard::Step::email};
    // Skipping from the email page also fills personal, which lies before it; work is left out
    // because it already has a tone.
    EXPECT_EQ(wizard.skip(model), tones({{"personal", "formal"}, {"email", "formal"}, {"other", "formal"}}));
    EXPECT_EQ(model.selected(StyleCategory::work), Tone::excited);
}

TEST(StyleWizard, BackStopsAtTheIntroductionAndKeepsTheFinish)
{
    StyleWizard wizard;
    wizard.back();
    EXPECT_EQ(wizard.step, StyleWizard::Step::intro);
    wizard = StyleWizard {StyleWizard::Step::other};
    wizard.isFinished = true;
    wizard.back();
    EXPECT_EQ(wizard.step, StyleWizard::Step::email);
    EXPECT_TRUE(wizard.isFinished);
}

} // namespace
} // namespace zorvi

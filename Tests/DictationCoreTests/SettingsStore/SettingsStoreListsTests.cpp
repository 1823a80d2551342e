/*
 * Checks the lists the store derives for its pages: dictionary rows, transforms, and the names of
 * built-in transforms. Each test feeds a profile through a load and reads the result back. The
 * rows also depend on page state such as sort, filter and search, while the names depend on the
 * language that the profile sets.
 */
#include "SettingsStore/StoreFixture.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

class SettingsStoreListsTests : public StoreFixture { };

TEST_F(SettingsStoreListsTests, theDictionaryRowsFollowThePageStateAndEmptinessIgnoresIt)
{
    EXPECT_TRUE(store->dictionaryRows().empty());
    ProfileView view = profileAt(6);
    DictionaryEntry zorvi;
    zorvi.id = "w-1";
    zorvi.term = "Zorvi";
    zorvi.hits = 1;
    Replacement fix;
    fix.id = "r-1";
    fix.from = "teh";
    fix.to = "the";
    fix.starred = true;
    view.dictionary = {zorvi};
    view.replacements = {fix};
    store->load();
    service->answer(view);

    EXPECT_EQ(store->dictionaryRows().all(), (std::vector {DictionaryRow::word(zorvi), DictionaryRow::correction(fix)}));
    store->setDictionarySort(DictionarySort::az);
    // The correction from "teh" now comes before the word "Zorvi", which needs an ordering that
    // ignores case: by plain character codes the capital Z would come first.
    EXPECT_EQ(store->dictionaryRows()[0].id, "r-1");
    store->setDictionaryFilter(DictionaryFilter::starred);
    EXPECT_EQ(store->dictionaryRows().all(), (std::vector {DictionaryRow::correction(fix)}));
    store->setDictionaryFilter(DictionaryFilter::all);
    store->setSearch("nothing like it");
    EXPECT_TRUE(store->dictionaryRows().empty());
    // Emptiness is asked of the dictionary itself, not of the visible rows, so a page can tell an
    // empty dictionary from a search without matches.
    EXPECT_FALSE(store->dictionaryIsEmpty()) << "a search that finds nothing leaves the dictionary as it is";

    // Rows read once are made again when the profile changes, and go with it.
    store->setSearch("");
    EXPECT_EQ(store->dictionaryRows().size(), 2u);
    // Revision 7 no longer has the correction. The read just above has already produced two rows,
    // so a kept result that outlived its profile would show up here as a second row.
    view = profileAt(7);
    view.dictionary = {zorvi};
    store->load();
    service->answer(view);
    EXPECT_EQ(store->dictionaryRows().all(), std::vector {DictionaryRow::word(zorvi)});
    store->didSignOut();
    EXPECT_TRUE(store->dictionaryRows().empty());
}

TEST_F(SettingsStoreListsTests, transformsComeFromTheProfileAndTheShortcutSet)
{
    EXPECT_TRUE(store->transformsModel().custom.empty());
    EXPECT_TRUE(store->shortcutTransforms().empty());

    ProfileView view = profileAt(6);
    CustomTransform shorter;
    shorter.id = "t-1";
    shorter.name = "Shorter";
    CustomTransform kinder;
    kinder.id = "t-2";
    kinder.name = "Kinder";
    view.transforms = {shorter, kinder};
    store->load();
    service->answer(view);

    // The model joins the profile's transforms, in their order, with the store's current shortcut
    // set. The shortcut panel gets just the id and name of each.
    EXPECT_EQ(store->transformsModel(), (TransformsModel {{shorter, kinder}, store->shortcuts()}));
    EXPECT_EQ(
        store->shortcutTransforms(), (std::vector<ShortcutPanelTransform> {{"t-1", "Shorter"}, {"t-2", "Kinder"}}));
}

TEST_F(SettingsStoreListsTests, builtInNamesFollowTheStoreLanguage)
{
    EXPECT_EQ(store->builtinName(BuiltinTransform::polish), "Polish");
    EXPECT_EQ(store->builtinName(BuiltinTransform::promptEngineer), "Prompt Engineer");
    EXPECT_EQ(store->builtinName(BuiltinTransform::professional), "Professional");

    ProfileView view = profileAt(6);
    view.settings.uiLanguage = "ar";
    store->load();
    service->answer(view);
    EXPECT_EQ(store->builtinName(BuiltinTransform::fusha), "فصحى");
    EXPECT_EQ(store->builtinName(BuiltinTransform::english), "إنجليزي");
    // The id stays "polish" in both languages because it is the stored value. Only the label is
    // translated.
    EXPECT_EQ(store->autoApplyOptions().front(), (TransformOption {"polish", "تحسين"}));
}

} // namespace
} // namespace zorvi::test

/*
 * Supplies the store setups behind the pictures of the dictionary and snippets pages, found by row
 * name. The rows share one builder: it loads a sample profile, selects the page and then runs an
 * optional step for what is special to the row, such as a search, a filter or an open editor.
 * Looking up a name only returns a closure; the store changes when that closure is run. Because
 * the row's own step comes last, it can rely on the profile being loaded and has the final word on
 * the page's state.
 */
#include "Snapshot/DictionaryStates.h"

#include "Models/SettingsStoreObject.h"
#include "Samples/SampleProfile.h"
#include "Samples/SampleSetups.h"
#include "SettingsStore/SnippetEditorModel.h"
#include "SnippetEditor/SnippetEditorState.h"

#include <cctype>
#include <map>

namespace zorvi::app {

namespace {

using PageFurther = std::function<void(SettingsStore&)>;

// The sample profile (or the empty one) on the page, then the row's own settings.
TableSetup personalPageState(MainPage page, bool empty, PageFurther further = {})
{
    // The closure owns its copy of further, since it runs long after this call has returned. The
    // step may be empty, as in the snippets-normal row, and is therefore tested before it is
    // called.
    return [page, empty, further = std::move(further)](SettingsStoreObject& object, Lang lang) {
        SettingsStore& store = object.store();
        Samples::loadSample(store, Samples::sampleProfile(lang, {.empty = empty}));
        store.setPage(page);
        if (further)
            further(store);
    };
}

TableSetup dictionaryState(PageFurther further = {})
{
    return personalPageState(MainPage::dictionary, false, std::move(further));
}

TableSetup snippetsState(PageFurther further = {})
{
    return personalPageState(MainPage::snippets, false, std::move(further));
}

// The first word of the advertising tool's name, in lower case.
std::string adToolSearch()
{
    std::string name(Samples::SampleNames::adTool);
    // Without a space, find gives npos and substr keeps the whole name; a name like "Blue Kite"
    // would end up as "blue".
    name = name.substr(0, name.find(' '));
    for (char& letter : name)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return name;
}

} // namespace

TableSetup DictionaryStates::setup(std::string_view name)
{
    // Built anew on each call; the string_view keys are sound because they point at string
    // literals.
    const std::map<std::string_view, TableSetup> setups {
        {"dictionary-normal", dictionaryState([](SettingsStore& store) { store.setHovered("d2"); })},
        {"dictionary-search", dictionaryState([](SettingsStore& store) { store.setSearch(adToolSearch()); })},
        {"dictionary-noresults", dictionaryState([](SettingsStore& store) { store.setSearch("zaru"); })},
        {"dictionary-empty", personalPageState(MainPage::dictionary, true)},
        {"dictionary-starred", dictionaryState([](SettingsStore& store) {
             store.closeBanner("dictionary");
             store.setDictionaryFilter(DictionaryFilter::starred);
         })},
        {"dictionary-sortmenu", dictionaryState([](SettingsStore& store) { store.setSortMenuOpen(true); })},
        {"dictionary-imported-az", dictionaryState([](SettingsStore& store) {
             store.closeBanner("dictionary");
             store.setDictionarySort(DictionarySort::az);
         })},
        {"dictionary-learned", dictionaryState([](SettingsStore& store) {
             store.closeBanner("dictionary");
             store.setDictionaryFilter(DictionaryFilter::learned);
         })},
        {"dictionary-import", dictionaryState([](SettingsStore& store) { Samples::sampleImport(store); })},
        {"snippets-editor", snippetsState([](SettingsStore& store) {
             // Holds a copy of the snippet with id s4. If the profile has none, it stays empty and
             // the editor is made with the same arguments as in the new-snippet row.
             std::optional<Snippet> sample;
             for (const Snippet& snippet : store.profile()->snippets)
                 if (snippet.id == "s4")
                     sample = snippet;
             auto editor = std::make_shared<SnippetEditorModel>(sample, store);
             editor->sampleStatus = AutosaveStatus::saved;
             store.setSnippetEditor(editor);
         })},
        {"snippets-editor-new", snippetsState([](SettingsStore& store) {
             auto editor = std::make_shared<SnippetEditorModel>(std::nullopt, store);
             // The argument's type picks the edit overload: a std::string here, a RichDoc on the
             // next line. A bare literal would leave that choice to implicit conversion.
             editor->state()->edit(std::string("my address"));
             editor->state()->edit(RichDoc::plain(""));
             store.setSnippetEditor(editor);
         })},
        {"snippets-import", snippetsState([](SettingsStore& store) { Samples::snippetsImport(store); })},
        {"snippets-normal", snippetsState()},
        {"snippets-empty", personalPageState(MainPage::snippets, true)},
        {"template-dictionary", dictionaryState([](SettingsStore& store) {
             // Comes after the shared builder has loaded the profile, so this row has both the
             // dictionary words and a synced account.
             store.loadSampleAccount(Samples::sampleAccount(), SyncChip::synced);
             store.setHovered("d2");
         })},
    };
    const auto found = setups.find(name);
    return found == setups.end() ? TableSetup {} : found->second;
}

} // namespace zorvi::app

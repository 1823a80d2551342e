/*
 * Gathers what the styles page draws from the settings store into one value and hands the page's
 * actions back to the store. No page state is kept here: the store's signals are relayed as
 * `changed`, and whoever hears it calls `state()` for a fresh snapshot. The typed sign-off name
 * travels apart from that snapshot, with a signal and a getter of its own. Application names come
 * from a lookup given to the constructor, whose default reads desktop entries and remembers each
 * answer.
 */
#include "Models/StylesPageModel.h"

#include "Interface/StylePageCopy.h"
#include "Models/SettingsStoreObject.h"
#include "Output/DesktopEntryText.h"
#include "Platform/System/AppIconFiles.h"
#include "Settings/ToneSamples.h"
#include "Support/FileContents.h"

#include <QIcon>
#include <algorithm>
#include <map>
#include <memory>

namespace zorvi::app {

namespace {

// What follows this prefix in an application's id is the desktop-file id that the name lookup is
// asked for.
constexpr std::string_view ownAppPrefix = "app:";
// A desktop entry is a few kilobytes; anything far larger is not one.
constexpr std::size_t desktopEntryLimit = 256 * 1024;

std::vector<StylesPageModel::ToneChoice> toneChoices(StyleCategory category, std::optional<Tone> selected)
{
    std::vector<StylesPageModel::ToneChoice> choices;
    for (ToneSample& sample : ToneSamples::samples(category)) {
        // Compared before the sample is moved from on the next line. An empty `selected` equals no
        // tone, so then no card is marked.
        const bool chosen = selected == sample.tone;
        choices.push_back({std::move(sample), chosen});
    }
    return choices;
}

} // namespace

StylesPageModel::StylesPageModel(SettingsStoreObject& store, AppNames names, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_names(std::move(names))
{
    // These signals cover the parts of the store that `state()` reads. A field taken from another
    // part needs its signal added here, or the page keeps drawing an old snapshot.
    for (auto signal : {&SettingsStoreObject::profileChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::styleTargetsChanged, &SettingsStoreObject::pendingStyleChanged,
             &SettingsStoreObject::styleTabChanged, &SettingsStoreObject::wizardChanged,
             &SettingsStoreObject::bannersChanged, &SettingsStoreObject::highlightedRowChanged})
        connect(&m_store, signal, this, &StylesPageModel::changed);
    // Kept out of the list above so that a change of the draft alone does not announce a new page
    // state.
    connect(&m_store, &SettingsStoreObject::signOffNameDraftChanged, this, &StylesPageModel::signOffDraftChanged);
}

Lang StylesPageModel::lang() const
{
    return m_store.store().lang();
}

const std::string& StylesPageModel::signOffNameDraft() const
{
    return m_store.store().signOffNameDraft();
}

StylesPageModel::StylesPageState StylesPageModel::state() const
{
    const SettingsStore& store = m_store.store();
    // Taken once, so that the tones, the cleanup level and the wizard's cards of one snapshot come
    // from the same model.
    const StyleModel style = store.style();
    StylesPageState state;
    state.lang = store.lang();
    state.wizard = store.wizard();
    state.tab = store.styleTab();
    state.bannerShown = !store.banners().isClosed(MainPage::style);
    state.tones = toneChoices(state.tab, style.selected(state.tab));
    state.apps = appRows(state.tab);
    if (state.tab == StyleCategory::email)
        state.signOff = signOffState();
    state.cleanup = style.cleanupLevel;
    if (state.wizard) {
        // A step without a category has no tones to choose, and `wizardTones` then stays empty.
        if (const auto category = StyleWizard::category(state.wizard->step))
            state.wizardTones = toneChoices(*category, state.wizard->selected(style));
    }
    return state;
}

std::vector<StylesPageModel::AppRow> StylesPageModel::appRows(StyleCategory category) const
{
    const SettingsStore& store = m_store.store();
    const std::vector<StyleApp> apps = store.style().apps(category);
    std::vector<AppRow> rows;
    for (std::size_t index = 0; index < apps.size(); ++index) {
        // A copy, because the name may be replaced for display while the store's own entry keeps
        // what it has.
        StyleApp app = apps[index];
        // An application the user placed shows as its desktop entry names it.
        if (app.isUserOwn() && app.id.starts_with(ownAppPrefix) && m_names) {
            // For the id "app:editor" the prefix takes four characters and the lookup is asked for
            // "editor". When it finds nothing, the stored name stays.
            if (auto name = m_names(app.id.substr(ownAppPrefix.size())))
                app.name = std::move(*name);
        }
        AppRow row;
        // Built after the lookup so that the chip carries the replaced name. With three entries,
        // index 2 gives 2 + 1 == 3 and marks the last one.
        row.chip = StylePageCopy::chipText(app.name, index + 1 == apps.size(), store.lang());
        row.highlighted = store.highlightedRow() == app.id;
        row.moveTargets = StylePageCopy::moveTargets(category);
        row.removableHost = app.host();
        // Moved last, because the lines above still read the name, the id and the host from `app`.
        row.app = std::move(app);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<StylesPageModel::SignOffState> StylesPageModel::signOffState() const
{
    const SettingsStore& store = m_store.store();
    SignOffState signOff;
    signOff.usesSnippet = store.signOffUsesSnippet();
    const std::optional<std::string>& currentId = store.styleSettings().signOff.snippetId;
    std::optional<std::string> currentTitle;
    // Before a profile is loaded the list stays empty, and the page then offers no snippet mode.
    if (store.profile()) {
        for (const Snippet& snippet : store.profile()->snippets) {
            // The first snippet of that id is the current one.
            const bool current = !currentTitle && currentId == snippet.id;
            SnippetChoice choice {snippet.id, StylePageCopy::snippetTitle(snippet.cue), current};
            // The title is copied before the choice is moved into the list. Once set,
            // `currentTitle` also keeps a later snippet with the same id from being marked as
            // current.
            if (current)
                currentTitle = choice.title;
            signOff.snippets.push_back(std::move(choice));
        }
    }
    signOff.offersSnippets = !signOff.snippets.empty();
    // With no snippet id stored, or one that matches no snippet in the profile, the title of an
    // empty cue is used.
    signOff.currentTitle = currentTitle.value_or(StylePageCopy::snippetTitle(""));
    return signOff;
}

void StylesPageModel::selectTab(StyleCategory category)
{
    m_store.store().setStyleTab(category);
}

void StylesPageModel::chooseTone(Tone tone)
{
    SettingsStore& store = m_store.store();
    // The tone goes to the tab the store has selected at the moment of the call, which is also the
    // tab `state()` reports.
    store.chooseTone(tone, store.styleTab());
}

void StylesPageModel::moveApp(const StyleApp& app, StyleCategory category)
{
    m_store.store().moveApp(app, category);
}

void StylesPageModel::removeWebsite(const std::string& host)
{
    m_store.store().removeWebsite(host);
}

void StylesPageModel::addAppOrWebsite()
{
    SettingsStore& store = m_store.store();
    store.openAddWebsite(store.styleTab());
}

void StylesPageModel::setCleanupLevel(CleanupLevel level)
{
    m_store.store().setCleanupLevel(level);
}

void StylesPageModel::closeBanner()
{
    m_store.store().closeBanner("style");
}

void StylesPageModel::startWizard()
{
    SettingsStore& store = m_store.store();
    // The styles page is selected before the wizard opens, so the call does not depend on that
    // page being shown already.
    store.setPage(MainPage::style);
    store.openWizard();
}

void StylesPageModel::wizardChoose(Tone tone)
{
    m_store.store().wizardChoose(tone);
}

void StylesPageModel::wizardNext()
{
    m_store.store().wizardNext();
}

void StylesPageModel::wizardSkip()
{
    m_store.store().wizardSkip();
}

void StylesPageModel::wizardBack()
{
    m_store.store().wizardBack();
}

void StylesPageModel::editSignOffName(const std::string& text)
{
    m_store.store().setSignOffNameDraft(text);
}

void StylesPageModel::signOffNameFocused(bool focused)
{
    m_store.store().setSignOffNameFocused(focused);
}

void StylesPageModel::commitSignOffName()
{
    m_store.store().commitSignOffName();
}

void StylesPageModel::chooseSignOffSnippetMode(bool snippet)
{
    SettingsStore& store = m_store.store();
    const bool usesSnippet = store.signOffUsesSnippet();
    if (snippet == usesSnippet)
        return;
    // No mode flag is written here: the name mode is entered by committing the typed draft, the
    // snippet mode by storing a snippet's id. The latter starts with the profile's first snippet
    // and does nothing when there is none, since `front()` needs a filled list.
    if (!snippet) {
        store.commitSignOffName();
        return;
    }
    // The snippets as they are now: the profile may have changed since the page was drawn.
    if (store.profile() && !store.profile()->snippets.empty())
        store.setSignOff(store.profile()->snippets.front().id);
}

void StylesPageModel::chooseSignOffSnippet(const std::string& id)
{
    m_store.store().setSignOff(id);
}

StylesPageModel::AppNames StylesPageModel::desktopNames()
{
    std::vector<std::string> searchPaths;
    // Paths that begin with a colon point into Qt's compiled-in resources, not to directories on
    // disk, so they are no use for finding desktop files.
    for (const QString& path : QIcon::themeSearchPaths())
        if (!path.startsWith(u':'))
            searchPaths.push_back(path.toStdString());
    const auto places = std::make_shared<AppIconFiles::Places>(AppIconFiles::places(searchPaths, ""));
    // Each id is read once: a page drawn again costs no file reads.
    auto known = std::make_shared<std::map<std::string, std::optional<std::string>>>();
    // The lambda holds shared pointers, so copies of the returned function share one set of places
    // and one memory of names. The map is changed without a lock, which ties all those copies to
    // one thread.
    return [places, known](const std::string& appId) -> std::optional<std::string> {
        // A remembered "no name" is an answer too: an application without a usable entry is not
        // searched for again, and one installed later stays unnamed for this lookup.
        if (const auto found = known->find(appId); found != known->end())
            return found->second;
        std::optional<std::string> name;
        if (const auto file = AppIconFiles::desktopFile(appId, *places)) {
            if (const auto contents = FileContents::read(*file, desktopEntryLimit))
                name = DesktopEntryText::value(*contents, "Name");
        }
        // An empty Name counts as none, so the caller keeps the name it has instead of showing a
        // blank chip.
        if (name && name->empty())
            name.reset();
        (*known)[appId] = name;
        return name;
    };
}

} // namespace zorvi::app

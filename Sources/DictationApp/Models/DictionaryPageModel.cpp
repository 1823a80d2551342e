/*
 * Gives the dictionary page its state and actions on top of the settings store, with file import
 * handed to a helper that shares the store. The store's signals are sorted by the part of the page
 * they affect, so hovering a row or opening the sort menu need not redraw the list. Setters
 * compare with the store before they write, and views learn of a change through the signals rather
 * than from the call. The profile can be absent, and each method that reads it here has an answer
 * for that.
 */
#include "Models/DictionaryPageModel.h"

#include "Interface/L10n.h"
#include "Models/SettingsStoreObject.h"
#include "Text/BidiText.h"

#include <QTimeZone>

namespace zorvi::app {

DictionaryPageModel::DictionaryPageModel(SettingsStoreObject& store, ChooseFile chooseFile, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_import(store, ImportKind::dictionary, std::move(chooseFile))
{
    for (auto signal : {&SettingsStoreObject::langChanged, &SettingsStoreObject::bannersChanged,
             &SettingsStoreObject::importScreenChanged})
        connect(&store, signal, this, &DictionaryPageModel::pageChanged);
    // A new profile can alter the full warning around the list as well as the rows in it, so both
    // parts are told.
    connect(&store, &SettingsStoreObject::profileChanged, this, [this] {
        Q_EMIT pageChanged();
        Q_EMIT contentChanged();
    });
    connect(&store, &SettingsStoreObject::searchChanged, this, [this] {
        Q_EMIT searchChanged();
        Q_EMIT contentChanged();
    });
    // The toolbar shows the filter and the sort while the rows follow from them, so each change
    // reaches both.
    for (auto signal : {&SettingsStoreObject::dictionaryFilterChanged, &SettingsStoreObject::dictionarySortChanged}) {
        connect(&store, signal, this, [this] {
            Q_EMIT toolbarChanged();
            Q_EMIT contentChanged();
        });
    }
    connect(&store, &SettingsStoreObject::sortMenuOpenChanged, this, &DictionaryPageModel::toolbarChanged);
    connect(&store, &SettingsStoreObject::hoveredChanged, this, &DictionaryPageModel::hoverChanged);
    // Only the learned list shows times relative to now, through learnedWhen(). Under the other
    // filters a clock tick would redraw rows that look the same.
    connect(&store, &SettingsStoreObject::nowChanged, this, [this] {
        if (filter() == DictionaryFilter::learned)
            Q_EMIT contentChanged();
    });
}

Lang DictionaryPageModel::lang() const
{
    return m_store.store().lang();
}

SettingsStore& DictionaryPageModel::store() const
{
    return m_store.store();
}

const SettingsStore::ImportScreen* DictionaryPageModel::importScreen() const
{
    return m_import.screen();
}

bool DictionaryPageModel::bannerShown() const
{
    return !store().banners().isClosed(MainPage::dictionary);
}

void DictionaryPageModel::closeBanner()
{
    // The page is named by a string here but by MainPage::dictionary in bannerShown(); both must
    // mean the same page, or closing would not hide the banner.
    store().closeBanner("dictionary");
}

bool DictionaryPageModel::isEmpty() const
{
    return store().dictionaryIsEmpty();
}

bool DictionaryPageModel::showsFullWarning() const
{
    const auto& profile = store().profile();
    // The warning appears at exactly fullAt words, not one later. Without a profile there is none.
    return profile && profile->dictionary.size() >= fullAt;
}

// The order of the tests decides. An empty dictionary wins even over the learned filter, and the
// learned list never reports a failed search. No rows without a search, such as a starred filter
// with nothing starred, still counts as Content::rows.
DictionaryPageModel::Content DictionaryPageModel::content() const
{
    if (isEmpty())
        return Content::empty;
    if (filter() == DictionaryFilter::learned)
        return Content::learned;
    if (rows().empty() && !search().empty())
        return Content::noMatches;
    return Content::rows;
}

const std::string& DictionaryPageModel::search() const
{
    return store().search();
}

void DictionaryPageModel::setSearch(std::string search)
{
    // Writing only a different text stops a loop in which a search field, refreshed from the
    // store, reports the same text back.
    if (search != store().search())
        store().setSearch(std::move(search));
}

DictionaryFilter DictionaryPageModel::filter() const
{
    return store().dictionaryFilter();
}

void DictionaryPageModel::chooseFilter(DictionaryFilter filter)
{
    if (filter != store().dictionaryFilter())
        store().setDictionaryFilter(filter);
    // Runs even when the filter was already chosen, so picking the current entry still closes an
    // open menu. chooseSort() does the same.
    closeSortMenu();
}

DictionarySort DictionaryPageModel::sort() const
{
    return store().dictionarySort();
}

void DictionaryPageModel::chooseSort(DictionarySort sort)
{
    if (sort != store().dictionarySort())
        store().setDictionarySort(sort);
    closeSortMenu();
}

bool DictionaryPageModel::sortMenuOpen() const
{
    return store().sortMenuOpen();
}

void DictionaryPageModel::toggleSortMenu()
{
    store().setSortMenuOpen(!store().sortMenuOpen());
}

void DictionaryPageModel::closeSortMenu()
{
    if (store().sortMenuOpen())
        store().setSortMenuOpen(false);
}

bool DictionaryPageModel::showsSort() const
{
    return filter() != DictionaryFilter::learned;
}

const DictionaryList::Rows& DictionaryPageModel::rows() const
{
    return store().dictionaryRows();
}

const std::optional<std::string>& DictionaryPageModel::hovered() const
{
    return store().hovered();
}

void DictionaryPageModel::enterRow(const std::string& rowId)
{
    if (store().hovered() != rowId)
        store().setHovered(rowId);
}

void DictionaryPageModel::leaveRow(const std::string& rowId)
{
    // Clears only its own hover. If the pointer enters row B before row A reports leaving, B is
    // already stored and A's late call leaves it alone.
    if (store().hovered() == rowId)
        store().setHovered(std::nullopt);
}

void DictionaryPageModel::toggleStar(const DictionaryRow& row)
{
    store().toggleStar(row);
}

// Finds the full entry behind a row by its id, since the sheet needs the entry and not the row. If
// the profile is absent or the entry has gone meanwhile, no sheet opens.
void DictionaryPageModel::edit(const DictionaryRow& row)
{
    const auto& profile = store().profile();
    if (!profile)
        return;
    if (row.kind == DictionaryRow::Kind::word) {
        for (const DictionaryEntry& entry : profile->dictionary)
            if (entry.id == row.id)
                return store().open(EditWordSheet {entry});
        // Ends the search for a word here, so a missing word cannot go on to match a replacement
        // that has the same id.
        return;
    }
    for (const Replacement& replacement : profile->replacements)
        if (replacement.id == row.id)
            return store().open(EditReplacementSheet {replacement});
}

void DictionaryPageModel::remove(const DictionaryRow& row)
{
    store().remove(row);
}

void DictionaryPageModel::addWord()
{
    store().open(AddDictionarySheet {});
}

void DictionaryPageModel::chooseImport()
{
    m_import.choose(lang());
}

void DictionaryPageModel::closeImport()
{
    m_import.close();
}

void DictionaryPageModel::confirmImport()
{
    m_import.confirm();
}

std::string DictionaryPageModel::noMatchesLine() const
{
    const Lang language = lang();
    // In an Arabic sentence the query is isolated, so that Latin letters or punctuation in it do
    // not reorder the words around it.
    const std::string query = language == Lang::ar ? BidiText::isolate(search()) : search();
    return L10n::format(L10n::t(K::noMatches, language), query);
}

std::vector<RecentItem> DictionaryPageModel::learned() const
{
    const auto& profile = store().profile();
    return profile ? profile->recent : std::vector<RecentItem> {};
}

bool DictionaryPageModel::learningOff() const
{
    const auto& profile = store().profile();
    // False without a profile too, so learning is not reported as off before the setting is known.
    return profile && !profile->settings.autoLearn;
}

void DictionaryPageModel::turnOnLearning()
{
    store().setSetting("autoLearn", Json(true));
}

void DictionaryPageModel::undo(const RecentItem& item)
{
    store().undo(item);
}

// Any kind other than the two tested is treated as a replacement, so a new kind needs its own test
// here.
K DictionaryPageModel::meaning(const RecentItem& item)
{
    if (item.kind == "spelling")
        return K::meaningSpelling;
    if (item.kind == "dictionary")
        return K::meaningDictionary;
    return K::meaningReplacement;
}

K DictionaryPageModel::filterTitle(DictionaryFilter filter)
{
    switch (filter) {
    case DictionaryFilter::all:
        return K::filterAll;
    case DictionaryFilter::starred:
        return K::filterStarred;
    case DictionaryFilter::imported:
        return K::filterImported;
    case DictionaryFilter::learned:
        return K::tagLearned;
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can still warn when a new filter lacks a title.
    return K::filterAll;
}

K DictionaryPageModel::sortTitle(DictionarySort sort)
{
    switch (sort) {
    case DictionarySort::mostUsed:
        return K::sortMostUsed;
    case DictionarySort::newest:
        return K::sortNewest;
    case DictionarySort::az:
        return K::sortAZ;
    }
    return K::sortMostUsed;
}

std::string DictionaryPageModel::learnedWhen(const RecentItem& item) const
{
    // The zone needs a named variable: the string view below only points into its bytes, which
    // must last until the call returns.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    return L10n::relative(item.learnedAt, store().now(), lang(),
        std::string_view(zone.constData(), static_cast<std::size_t>(zone.size())));
}

} // namespace zorvi::app

#pragma once

#include "Interface/K.h"
#include "Interface/Lang.h"
#include "Models/PageImport.h"
#include "Profile/DictionaryFilter.h"
#include "Profile/DictionaryRow.h"
#include "Profile/DictionarySort.h"
#include "Profile/ImportKind.h"
#include "Profile/RecentItem.h"
#include "SettingsStore/SettingsStore.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class SettingsStoreObject;

// What the dictionary page binds to: the store's list state (search, filter,
// sort, the open sort menu, the row under the pointer), what the page shows
// in place of its rows, the learned items, and the page's actions. The page
// keeps nothing of its own, so leaving it and coming back finds it as it was.
class DictionaryPageModel final : public QObject {
    Q_OBJECT

public:
    using ChooseFile = PageImport::ChooseFile;
    // What stands under the toolbar.
    enum class Content { empty, learned, noMatches, rows };

    // The words at which the dictionary is full.
    static constexpr std::size_t fullAt = 500;

    DictionaryPageModel(SettingsStoreObject& store, ChooseFile chooseFile, QObject* parent = nullptr);

    Lang lang() const;

    // The open import preview of a word list; a snippets preview leaves the page alone.
    const SettingsStore::ImportScreen* importScreen() const;
    bool bannerShown() const;
    void closeBanner();
    // No profile, or one without words and corrections: the empty state, no toolbar.
    bool isEmpty() const;
    bool showsFullWarning() const;
    Content content() const;

    const std::string& search() const;
    void setSearch(std::string search);
    DictionaryFilter filter() const;
    // Chooses the filter and closes the sort menu.
    void chooseFilter(DictionaryFilter filter);
    DictionarySort sort() const;
    void chooseSort(DictionarySort sort);
    bool sortMenuOpen() const;
    void toggleSortMenu();
    void closeSortMenu();
    bool showsSort() const;

    const DictionaryList::Rows& rows() const;
    const std::optional<std::string>& hovered() const;
    void enterRow(const std::string& rowId);
    // Clears the hover mark only while it still names this row.
    void leaveRow(const std::string& rowId);
    void toggleStar(const DictionaryRow& row);
    // The edit sheet of the row's word or correction.
    void edit(const DictionaryRow& row);
    void remove(const DictionaryRow& row);
    void addWord();
    void chooseImport();
    void closeImport();
    void confirmImport();
    // "No matches for “…”" with the search as typed (isolated in Arabic).
    std::string noMatchesLine() const;

    // The learned items, in the profile's order.
    std::vector<RecentItem> learned() const;
    // Learning from corrections is off in a loaded profile.
    bool learningOff() const;
    void turnOnLearning();
    void undo(const RecentItem& item);
    static K meaning(const RecentItem& item);
    static K filterTitle(DictionaryFilter filter);
    static K sortTitle(DictionarySort sort);
    // When the item was learned, relative to the store's clock; empty for an unreadable date.
    std::string learnedWhen(const RecentItem& item) const;

Q_SIGNALS:
    // The page's frame: language, banner, emptiness, the full warning or the import preview.
    void pageChanged();
    // Filter, sort or the sort menu.
    void toolbarChanged();
    void searchChanged();
    // The rows, or what stands in their place.
    void contentChanged();
    void hoverChanged();

private:
    SettingsStore& store() const;

    SettingsStoreObject& m_store;
    PageImport m_import;
};

} // namespace zorvi::app

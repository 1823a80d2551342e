#pragma once

#include "Interface/Lang.h"
#include "Profile/ImportKind.h"
#include "SettingsStore/SettingsStore.h"

#include <QString>
#include <functional>
#include <optional>

namespace zorvi::app {

class SettingsStoreObject;

// A page's import of its own kind of file (the dictionary's word lists, the
// snippets page's snippets): the file the user chooses on the desktop, the
// store's preview of it, which only that page shows, and closing or
// confirming that preview.
class PageImport final {
public:
    // The desktop's file dialog: the chosen file's path, none when cancelled.
    using ChooseFile = std::function<std::optional<QString>(ImportKind kind, Lang lang)>;

    PageImport(SettingsStoreObject& store, ImportKind kind, ChooseFile chooseFile);

    // The open preview of this kind of file; another kind's leaves the page alone.
    const SettingsStore::ImportScreen* screen() const;
    // Reads the chosen file into a preview; cancelling changes nothing.
    void choose(Lang lang) const;
    void close() const;
    void confirm() const;

private:
    SettingsStoreObject& m_store;
    ImportKind m_kind;
    ChooseFile m_chooseFile;
};

} // namespace zorvi::app

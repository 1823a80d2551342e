/*
 * Passes one page's import steps on to the settings store, which holds the preview; this object
 * keeps only the kind, the file dialog and the reference to the store, so even choosing a file is
 * const.
 */
#include "Models/PageImport.h"

#include "Adapters/Settings/ImportFileReader.h"
#include "Models/SettingsStoreObject.h"

#include <QFileInfo>

namespace zorvi::app {

PageImport::PageImport(SettingsStoreObject& store, ImportKind kind, ChooseFile chooseFile)
    : m_store(store)
    , m_kind(kind)
    , m_chooseFile(std::move(chooseFile))
{ }

const SettingsStore::ImportScreen* PageImport::screen() const
{
    const auto& screen = m_store.store().importScreen();
    // A preview of another kind gives null, the same answer as no preview.
    return screen && screen->preview.kind == m_kind ? &*screen : nullptr;
}

void PageImport::choose(Lang lang) const
{
    if (!m_chooseFile)
        return;
    const std::optional<QString> path = m_chooseFile(m_kind, lang);
    if (!path)
        return;
    m_store.store().startImport(m_kind, ImportFileReader::read(*path), QFileInfo(*path).fileName().toStdString());
}

void PageImport::close() const
{
    m_store.store().closeImport();
}

void PageImport::confirm() const
{
    m_store.store().confirmImport();
}

} // namespace zorvi::app

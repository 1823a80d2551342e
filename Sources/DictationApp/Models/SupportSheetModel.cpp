/*
 * Presents one support sheet of the store and stays tied to that sheet. The constructor remembers
 * its address and entry; a later support change that finds another sheet, or none, clears the
 * address for good. From then on the text, counter and problem read as empty, while title,
 * placeholder and symbol still follow the remembered entry. Calls that act on the sheet first
 * compare the store's current one with the remembered address.
 */
#include "Models/SupportSheetModel.h"

#include "Models/SettingsStoreObject.h"
#include "QtSupport/LocalText.h"
#include "SettingsStore/SupportSheetCopy.h"
#include "SupportMessages/SupportSheet.h"

namespace zorvi::app {

SupportSheetModel::SupportSheetModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_shown(store.store().support())
{
    // Copied because it has to outlast the sheet: the title and symbol are still asked for after
    // the store has let go.
    if (m_shown)
        m_entry = m_shown->entry();
    connect(&m_store, &SettingsStoreObject::supportChanged, this, [this] {
        // Only the sheet this model was made for: a later one gets a model of its own.
        if (m_store.store().support() != m_shown)
            m_shown = nullptr;
        // By now the pointer to a dropped sheet is cleared and the count raised, so a receiver of
        // `changed` that calls the getters meets null and the new revision.
        ++m_revision;
        Q_EMIT changed();
    });
}

const SupportSheet* SupportSheetModel::sheet() const
{
    return m_shown;
}

bool SupportSheetModel::isOpen() const
{
    return m_shown != nullptr;
}

Lang SupportSheetModel::lang() const
{
    return m_store.store().lang();
}

SupportEntry SupportSheetModel::entry() const
{
    return m_entry;
}

QString SupportSheetModel::title() const
{
    return qtText(SupportSheetCopy::title(m_entry, lang()));
}

QString SupportSheetModel::placeholder() const
{
    return localText(SupportSheetCopy::placeholder(m_entry), lang());
}

QString SupportSheetModel::symbol() const
{
    return qtText(SupportSheetCopy::symbol(m_entry));
}

QString SupportSheetModel::text() const
{
    return sheet() ? qtText(sheet()->text()) : QString();
}

void SupportSheetModel::setText(const QString& text)
{
    // `m_shown` is const, so the sheet to write to is fetched from the store and used only if it
    // is the same one.
    if (SupportSheet* shown = m_store.store().support(); shown && shown == m_shown)
        shown->setText(text.toStdString());
}

TextDirection SupportSheetModel::direction() const
{
    return SupportSheetCopy::direction(sheet() ? std::string_view(sheet()->text()) : std::string_view(), lang());
}

QString SupportSheetModel::counter() const
{
    return sheet() ? qtText(SupportSheetCopy::counter(*sheet())) : QString();
}

bool SupportSheetModel::isOverLimit() const
{
    return sheet() && sheet()->isOverLimit();
}

std::optional<QString> SupportSheetModel::problem() const
{
    if (!sheet())
        return std::nullopt;
    const std::optional<std::string> problem = SupportSheetCopy::problem(*sheet(), lang());
    return problem ? std::optional(qtText(*problem)) : std::nullopt;
}

bool SupportSheetModel::canSend() const
{
    return sheet() && sheet()->canSend();
}

void SupportSheetModel::send()
{
    if (SupportSheet* shown = m_store.store().support(); shown && shown == m_shown && shown->canSend())
        shown->send();
}

void SupportSheetModel::cancel()
{
    // When another sheet has taken this one's place, a late cancel from the old view leaves it
    // open.
    if (m_store.store().support() == m_shown)
        m_store.store().closeSupport();
}

} // namespace zorvi::app

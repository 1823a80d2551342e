/*
 * Stands between the account views and the settings store. Reads go to the store each time and no
 * answer is kept here, so a view has to ask again after a signal. Actions also go straight to the
 * store and emit nothing themselves; their effect comes back only through the store's own signals,
 * which the constructor regroups into three.
 */
#include "Models/AccountPanelModel.h"

#include "InsightsPage/InsightsPageModel.h"
#include "Models/SettingsStoreObject.h"
#include "ShareCards/LinkedInCertification.h"
#include "ShareCards/LinkedInRow.h"

namespace zorvi::app {

AccountPanelModel::AccountPanelModel(SettingsStoreObject& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // These signals share one type, so a single loop can forward them all to changed. The form and
    // copy signals stay out of it and keep their own outlets, so neither of them redraws the whole
    // panel.
    for (const auto signal : {&SettingsStoreObject::signedInChanged, &SettingsStoreObject::fetchedAccountChanged,
             &SettingsStoreObject::profileChanged, &SettingsStoreObject::syncChipChanged,
             &SettingsStoreObject::insightsChanged, &SettingsStoreObject::langChanged,
             &SettingsStoreObject::signInEmailChanged})
        connect(&m_store, signal, this, &AccountPanelModel::changed);
    connect(&m_store, &SettingsStoreObject::formChanged, this, &AccountPanelModel::formChanged);
    connect(&m_store, &SettingsStoreObject::linkedInCopiedChanged, this, &AccountPanelModel::copiedChanged);
}

Lang AccountPanelModel::lang() const
{
    return m_store.store().lang();
}

bool AccountPanelModel::signedIn() const
{
    return m_store.store().signedIn();
}

std::optional<std::string> AccountPanelModel::accountName() const
{
    return m_store.store().accountName();
}

std::optional<std::string> AccountPanelModel::accountEmail() const
{
    // An account without an address has an empty one: the panel shows none.
    std::optional<std::string> email = m_store.store().accountEmail();
    return email && !email->empty() ? email : std::nullopt;
}

SyncChip AccountPanelModel::syncChip() const
{
    return m_store.store().syncChip();
}

bool AccountPanelModel::animateSpinners() const
{
    return m_store.store().animateSpinners();
}

std::optional<LinkedInVariant> AccountPanelModel::certificateVariant() const
{
    // Worked out from the current word count on each call, which is why insightsChanged is among
    // the signals that lead to changed.
    return LinkedInRow::variant(m_store.store().insights().lifetimeWords());
}

void AccountPanelModel::signIn()
{
    // The handler is optional; while none is set, the request does nothing. signOut() follows the
    // same rule.
    if (m_store.store().onSignIn)
        m_store.store().onSignIn();
}

void AccountPanelModel::signOut()
{
    if (m_store.store().onSignOut)
        m_store.store().onSignOut();
}

void AccountPanelModel::openCertificate(const LinkedInVariant& variant)
{
    m_store.store().openCertificate(variant);
}

void AccountPanelModel::openDeleteAccount()
{
    m_store.store().openDeleteAccount();
}

const SheetForm& AccountPanelModel::form() const
{
    return m_store.store().form();
}

void AccountPanelModel::typeConfirmation(const std::string& text)
{
    // Text and error change within one edit, so the sheet does not show the new text beside the
    // old failure.
    m_store.store().editForm([&text](SheetForm& form) {
        form.confirmText = text;
        form.error.reset();
    });
}

void AccountPanelModel::setConfirmFocused(bool focused)
{
    // A report of the focus already stored stops here, so a redraw that repeats it cannot set off
    // another edit.
    if (m_store.store().form().confirmFocused == focused)
        return;
    m_store.store().editForm([focused](SheetForm& form) { form.confirmFocused = focused; });
}

void AccountPanelModel::confirmDelete()
{
    // Takes no text, because what the user typed is already in the store's form through
    // typeConfirmation().
    m_store.store().confirmDeleteAccount();
}

void AccountPanelModel::cancelDelete()
{
    // A late cancel of a sheet that another replaced meanwhile leaves that one alone.
    const SettingsStore& store = m_store.store();
    // The order matters: the sheet is tested for being present before it is dereferenced to see
    // which kind it is.
    if (store.form().deleting || !store.sheet() || !std::holds_alternative<DeleteAccountSheet>(*store.sheet()))
        return;
    m_store.store().setSheet(std::nullopt);
}

std::vector<LinkedInField> AccountPanelModel::certificateFields(const LinkedInVariant& variant) const
{
    return m_store.store().certificate(variant).fields();
}

// Empty while no field counts as copied. The store keeps this state, and copiedChanged tells the
// view to read it again.
std::optional<LinkedInField::FieldLabel> AccountPanelModel::copied() const
{
    return m_store.store().linkedInCopied();
}

void AccountPanelModel::copyField(const LinkedInField& field)
{
    m_store.store().copyCertificateField(field);
}

void AccountPanelModel::openCertificateForm(const LinkedInVariant& variant)
{
    m_store.store().openCertificateForm(variant);
}

} // namespace zorvi::app

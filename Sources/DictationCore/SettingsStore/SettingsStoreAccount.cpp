#include "SettingsStore/SettingsStore.h"

#include "ShareCards/LinkedInCertification.h"
#include "Interface/L10n.h"
#include "Profile/ProfileServicePort.h"
#include "Settings/DeleteConfirmation.h"
#include "Settings/SignOutGate.h"
#include "SettingsStore/LinkOpenerPort.h"
#include "SettingsStore/TextCopyPort.h"

namespace zorvi {

void SettingsStore::setLinkedInCopied(std::optional<LinkedInField::FieldLabel> label)
{
    m_linkedInCopied = label;
    notify(StoreChange::linkedInCopied);
}

void SettingsStore::openCertificate(const LinkedInVariant& variant)
{
    setLinkedInCopied(std::nullopt);
    push(LinkedInSubpanel {variant});
}

void SettingsStore::openDeleteAccount()
{
    m_form.reset();
    notify(StoreChange::form);
    setSheet(DeleteAccountSheet {});
}

LinkedInCertification SettingsStore::certificate(const LinkedInVariant& variant) const
{
    // A words certificate is issued in the month of the store's date.
    return LinkedInCertification(variant, m_now, LinkedInCertification::gregorian(currentTimeZoneId()));
}

void SettingsStore::copyCertificateField(const LinkedInField& field)
{
    if (m_textCopy)
        m_textCopy->copy(field.value);
    setLinkedInCopied(field.label);
}

void SettingsStore::openCertificateForm(const LinkedInVariant& variant)
{
    // Whether a browser took it is neither examined nor reported.
    if (m_shareEffects.links)
        m_shareEffects.links->open(certificate(variant).addURL());
}

void SettingsStore::confirmDeleteAccount()
{
    // One deletion at a time: a second press while one runs sends nothing.
    if (!DeleteConfirmation::isConfirmed(m_form.confirmText) || m_form.deleting)
        return;
    m_form.deleting = true;
    m_form.error.reset();
    notify(StoreChange::form);
    // The service's account-deleted signal must not sign the user out halfway.
    if (m_signOutGate)
        m_signOutGate->hold();
    m_diagnostics.log("account delete: started");
    AccountDeletion::run(
        [client = m_client](std::function<void(std::exception_ptr)> done) { client->deleteAccount(std::move(done)); },
        m_alive.weakly([this](std::function<void()> retry) {
            m_deletionRetry = std::move(retry);
            m_deletionRetryAt = m_clock() + deletionRetryPause;
        }),
        m_alive.weakly([this](AccountDeletion::Outcome outcome) { finishDeletion(outcome); }));
}

void SettingsStore::finishDeletion(const AccountDeletion::Outcome& outcome)
{
    m_form.deleting = false;
    notify(StoreChange::form);
    const bool deleteSheetShown = m_sheet && std::holds_alternative<DeleteAccountSheet>(*m_sheet);

    if (std::holds_alternative<AccountDeletion::Deleted>(outcome)) {
        m_diagnostics.log("account delete: done");
        if (m_signOutGate)
            m_signOutGate->end();
        setSheet(std::nullopt);
        if (onAccountDeleted)
            onAccountDeleted();
        return;
    }

    const auto& failed = std::get<AccountDeletion::Failed>(outcome);
    m_diagnostics.error(std::string("account delete: failed closeFailed=") + (failed.closeFailed ? "true" : "false"));
    // With the settings window closed nobody could retry; closing the sheet releases the gate.
    if (!m_windowOpen && deleteSheetShown)
        setSheet(std::nullopt);
    else if (!deleteSheetShown && m_signOutGate)
        m_signOutGate->end();
    // While the sheet stays open the gate keeps holding, so that a retry can follow.

    std::string text;
    if (!failed.closeFailed)
        text = L10n::t(K::deleteFailed, m_lang);
    else if (m_lang == Lang::en && failed.serverMessage)
        text = *failed.serverMessage;
    else
        text = L10n::t(K::deleteCloseFailed, m_lang);
    setFormError(std::move(text));
}

} // namespace zorvi

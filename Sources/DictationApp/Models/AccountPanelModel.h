#pragma once

#include "Interface/Lang.h"
#include "Settings/SyncChip.h"
#include "SettingsStore/SheetForm.h"
#include "ShareCards/LinkedInField.h"
#include "ShareCards/LinkedInVariant.h"

#include <QObject>
#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

class SettingsStoreObject;

// What the account panel, its delete-account sheet and its certificate
// sub-panel show and do, read from the settings store each time it is asked.
// `changed` redraws the panel, `formChanged` the sheet and `copiedChanged`
// the certificate's copy buttons.
class AccountPanelModel final : public QObject {
    Q_OBJECT

public:
    explicit AccountPanelModel(SettingsStoreObject& store, QObject* parent = nullptr);

    Lang lang() const;
    bool signedIn() const;
    // The profile's account, else the fetched one.
    std::optional<std::string> accountName() const;
    std::optional<std::string> accountEmail() const;
    SyncChip syncChip() const;
    bool animateSpinners() const;
    // The certificate the account has earned by its lifetime words; none below the threshold.
    std::optional<LinkedInVariant> certificateVariant() const;

    void signIn();
    void signOut();
    void openCertificate(const LinkedInVariant& variant);
    void openDeleteAccount();

    // The delete-account sheet.
    const SheetForm& form() const;
    // A typed edit: it hides the last failure.
    void typeConfirmation(const std::string& text);
    void setConfirmFocused(bool focused);
    void confirmDelete();
    // Closes the sheet unless a deletion runs.
    void cancelDelete();

    // The certificate sub-panel: the four values of the certificate as of now.
    std::vector<LinkedInField> certificateFields(const LinkedInVariant& variant) const;
    std::optional<LinkedInField::FieldLabel> copied() const;
    void copyField(const LinkedInField& field);
    void openCertificateForm(const LinkedInVariant& variant);

Q_SIGNALS:
    void changed();
    void formChanged();
    void copiedChanged();

private:
    SettingsStoreObject& m_store;
};

} // namespace zorvi::app

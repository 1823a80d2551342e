#pragma once

#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "ShareCards/LinkedInField.h"
#include "ShareCards/LinkedInVariant.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace zorvi::app {

class AppButton;
class AccountPanelModel;

// The sub-panel that helps the user add the dictation certificate to a
// professional profile: the four values the add-certification form asks
// for, each with a copy button that reads "Copied" on the row copied last,
// and a button that opens the form in the browser with the values filled in.
// The values are the account's certificate of the moment.
class LinkedInPanel final : public QWidget {
    Q_OBJECT

public:
    LinkedInPanel(AccountPanelModel& model, LinkedInVariant variant, std::optional<PanelHeader::Link> back,
        QWidget* parent = nullptr);

    const QList<AppButton*>& copyButtons() const { return m_copy; }
    const QList<QLabel*>& values() const { return m_values; }
    AppButton* openButton() const { return m_open; }

private:
    void followCopied();

    AccountPanelModel& m_model;
    LinkedInVariant m_variant;
    std::vector<LinkedInField> m_fields;
    QList<AppButton*> m_copy;
    QList<QLabel*> m_values;
    AppButton* m_open {nullptr};
};

} // namespace zorvi::app

#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "Models/DataPrivacyPanelModel.h"

#include "SettingsStore/SettingsRowId.h"
#include <QPointer>

namespace zorvi::app {

// The data and privacy panel: how long dictations stay on this computer, the
// synced data switches the account offers, the data export and deleting every
// transcript (the last two only for a known account).
class DataPrivacyPanel final : public RebuildingView {
    Q_OBJECT

public:
    // The model belongs to the window's page models.
    explicit DataPrivacyPanel(DataPrivacyPanelModel& model, QWidget* parent = nullptr);
    ~DataPrivacyPanel() override;

    DataPrivacyPanelModel& model() const { return *m_model; }

protected:
    QWidget* build() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* localStorageRows();
    QWidget* switchRow(SettingsRowId row, bool last);
    QWidget* exportRow(bool last);
    QWidget* deleteRow();

    // Guarded: the window's page models may go before the panel.
    QPointer<DataPrivacyPanelModel> m_model;
};

} // namespace zorvi::app

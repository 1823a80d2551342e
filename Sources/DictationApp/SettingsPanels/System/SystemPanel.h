#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "SettingsStore/SettingsRowId.h"

namespace zorvi::app {

class DevicePanelModel;

// The system panel (the indicator, sound, notice and creator-mode switches) or
// the experimental panel (spoken Enter, the command key with its key picker,
// pausing music), as the model's panel says: groups of switch rows.
class SystemPanel final : public RebuildingView {
    Q_OBJECT

public:
    // The model belongs to the window's page models.
    explicit SystemPanel(DevicePanelModel& model, QWidget* parent = nullptr);

    DevicePanelModel& model() const { return *m_model; }

protected:
    QWidget* build() override;

private:
    QWidget* switchRow(SettingsRowId row, bool last);
    QWidget* commandKeyControl();

    DevicePanelModel* m_model;
};

} // namespace zorvi::app

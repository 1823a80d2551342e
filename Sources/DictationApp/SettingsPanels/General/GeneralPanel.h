#pragma once

#include "Interface/K.h"
#include "Kit/PageKit/RebuildingView.h"
#include "SettingsStore/SettingsRowId.h"

#include <functional>

namespace zorvi::app {

class GeneralPanelModel;

// The general panel: the permission notice, the shortcut and microphone rows,
// language, appearance, launch at login, learning, the permission chips, the
// two checks with the applications already checked, and the version line.
class GeneralPanel final : public RebuildingView {
    Q_OBJECT

public:
    // The model belongs to the window's page models.
    explicit GeneralPanel(GeneralPanelModel& model, QWidget* parent = nullptr);

    GeneralPanelModel& model() const { return *m_model; }

protected:
    QWidget* build() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* rowView(SettingsRowId row, bool last);
    QWidget* pushToTalkCaps();
    QWidget* changeButton(const QString& rowTitle, std::function<void()> action);
    QWidget* permissionsRow();
    QWidget* quietRow(K title, bool last, std::function<void()> action);
    QWidget* learningRow();
    QWidget* versionRow();

    GeneralPanelModel* m_model;
};

} // namespace zorvi::app

#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "Models/ShortcutsPanelModel.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"

#include <QPointer>
#include <optional>

namespace zorvi::app {

// The keyboard-shortcuts sub-panel: every action with its chords as key caps,
// recording a replacement or an extra chord, removing one, the reset to the
// defaults and the alternative key preset. A recording ends with the panel.
class ShortcutsPanel final : public RebuildingView {
    Q_OBJECT

public:
    // The model belongs to the window's page models.
    ShortcutsPanel(ShortcutsPanelModel& model, std::optional<PanelHeader::Link> back, QWidget* parent = nullptr);
    ~ShortcutsPanel() override;

    ShortcutsPanelModel& model() const { return *m_model; }

protected:
    QWidget* build() override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* alternativeCard();

    // Guarded: the window's page models may go before the panel.
    QPointer<ShortcutsPanelModel> m_model;
    std::optional<PanelHeader::Link> m_back;
};

} // namespace zorvi::app

#pragma once

#include "Audio/MicPickerOptions.h"
#include "Audio/MicRankingRow.h"
#include "Interface/Lang.h"
#include "Kit/PageKit/RebuildingView.h"
#include "Microphone/MicQuizStep.h"
#include "Models/MicrophonePanelModel.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zorvi::app {

class WindowKeyObserver;

// The microphone sub-panel: auto-detect or a chosen microphone with a live
// meter on the chosen row, the other (virtual) devices on request, the
// ranking with drag and drop, and the quiz that finds the clearest
// microphone, which replaces the list while it runs.
class MicrophonePanel final : public RebuildingView {
    Q_OBJECT

public:
    // The model belongs to the window's page models.
    MicrophonePanel(MicrophonePanelModel& model, std::optional<PanelHeader::Link> back, QWidget* parent = nullptr);
    ~MicrophonePanel() override;

    MicrophonePanelModel& model() const { return *m_model; }

protected:
    QWidget* build() override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the list shows, but for the meter's level.
    struct ListLook {
        Lang lang;
        bool ranking;
        bool showOther;
        std::optional<QString> dropTarget;
        MicPickerOptions options;
        std::vector<MicRankingRow> rankingRows;
        std::vector<bool> recommended;
        bool operator==(const ListLook&) const = default;
    };
    ListLook listLook() const;
    void modelChanged();
    QWidget* list();
    QWidget* quizView(const MicQuizStep& step);
    QWidget* micRow(const QString& title, const std::optional<QString>& sub, bool selected, bool unusable,
        bool recommended, bool last, std::function<void()> action);
    QWidget* rankingRow(const MicRankingRow& row, std::size_t index, bool last);
    QWidget* findCard();
    QWidget* results(const MicQuizOutcome& outcome);
    QWidget* againButton();

    // Guarded: the window's page models may go before the panel.
    QPointer<MicrophonePanelModel> m_model;
    std::optional<PanelHeader::Link> m_back;
    WindowKeyObserver* m_windowKey {nullptr};
    // The chosen row's meter and what the list showed, while the list shows.
    QPointer<QWidget> m_meter;
    std::optional<ListLook> m_shownList;
};

} // namespace zorvi::app

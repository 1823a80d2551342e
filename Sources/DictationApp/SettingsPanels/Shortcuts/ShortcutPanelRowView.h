#pragma once

#include "Interface/K.h"
#include "ShortcutDisplay/ShortcutEditing.h"
#include "ShortcutDisplay/ShortcutPanelRow.h"

#include <functional>

#include <QWidget>

namespace zorvi::app {

class ShortcutRecorder;
class ShortcutsPanelModel;

// One row of the shortcuts panel: the title, the chord pills (or "Not set"),
// the recording capsule while this row records, the edit and add buttons
// while it is highlighted, and the error of a refused chord.
class ShortcutPanelRowView final : public QWidget {
    Q_OBJECT

public:
    ShortcutPanelRowView(
        ShortcutsPanelModel& model, ShortcutPanelRow row, std::string hoverKey, bool last, QWidget* parent = nullptr);

    const ShortcutPanelRow& row() const { return m_row; }
    bool isRecording() const { return m_recording; }
    bool isHighlighted() const { return m_highlighted; }
    ShortcutRecorder* recorder() const { return m_recorder; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* listening(const ShortcutEditing& editing);
    QWidget* comboView(const ShortcutPanelCombo& combo);
    QWidget* actions();
    QWidget* iconButton(const char* symbol, K label, bool enabled, std::function<void()> action);

    ShortcutsPanelModel& m_model;
    ShortcutPanelRow m_row;
    std::string m_hoverKey;
    bool m_last;
    bool m_recording {false};
    bool m_highlighted {false};
    ShortcutRecorder* m_recorder {nullptr};
};

} // namespace zorvi::app

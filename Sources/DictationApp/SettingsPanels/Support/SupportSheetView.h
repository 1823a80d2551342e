#pragma once

#include "Kit/PageKit/SheetCard.h"

namespace zorvi::app {

class AppButton;
class SupportEditor;
class SupportSheetModel;
class TextLabel;

// The sheet in which the user writes feedback or asks support for help: the
// entry's icon and title, the message box, the reply note with the count
// against the limit, why the message cannot go or did not, and "Cancel" and
// "Send". Escape cancels; Ctrl+Return sends when the message can go.
class SupportSheetView final : public SheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;

    explicit SupportSheetView(SupportSheetModel& model, QWidget* parent = nullptr);

    SupportEditor* editor() const { return m_editor; }
    TextLabel* counter() const { return m_counter; }
    // Hidden while there is nothing to say.
    QWidget* problemRow() const { return m_problemRow; }
    TextLabel* problemLabel() const { return m_problem; }
    AppButton* cancelButton() const { return m_cancel; }
    AppButton* sendButton() const { return m_send; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    // Ctrl+Return (or Ctrl+Enter): the shortcut of Send.
    static bool isSendChord(const QKeyEvent& event);

    SupportSheetModel& m_model;
    SupportEditor* m_editor {nullptr};
    TextLabel* m_counter {nullptr};
    QWidget* m_problemRow {nullptr};
    TextLabel* m_problem {nullptr};
    AppButton* m_cancel {nullptr};
    AppButton* m_send {nullptr};
};

} // namespace zorvi::app

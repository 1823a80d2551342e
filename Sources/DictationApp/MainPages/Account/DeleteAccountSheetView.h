#pragma once

#include "Kit/PageKit/SheetCard.h"

namespace zorvi::app {

class AppButton;
class DeleteConfirmField;
class AccountPanelModel;
class TextLabel;

// The sheet in which the user deletes the account: what is deleted, the
// word "DELETE" to type, the failure of the last attempt, and "Cancel" and
// "Delete account", which opens only for the exact word. It edits and reads
// the account's sheet form; the deletion itself is the model's. Escape cancels
// unless a deletion runs; Return deletes nothing.
class DeleteAccountSheetView final : public SheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;

    explicit DeleteAccountSheetView(AccountPanelModel& model, QWidget* parent = nullptr);

    DeleteConfirmField* confirmField() const { return m_field; }
    AppButton* cancelButton() const { return m_cancel; }
    AppButton* deleteButton() const { return m_delete; }
    // Hidden while the form holds no error.
    QWidget* errorRow() const { return m_errorRow; }
    TextLabel* errorLabel() const { return m_error; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();

    AccountPanelModel& m_model;
    DeleteConfirmField* m_field {nullptr};
    QWidget* m_errorRow {nullptr};
    TextLabel* m_error {nullptr};
    AppButton* m_cancel {nullptr};
    AppButton* m_delete {nullptr};
};

} // namespace zorvi::app

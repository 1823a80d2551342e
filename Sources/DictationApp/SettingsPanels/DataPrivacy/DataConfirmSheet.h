#pragma once

#include "Interface/Lang.h"
#include "Kit/PageKit/SheetCard.h"
#include "SettingsStore/DataSheet.h"

#include <functional>

namespace zorvi::app {

class AppButton;

// The confirmation of a destructive data choice: deleting every transcript,
// turning on auto-delete, or keeping nothing on this computer. Cancel is the
// default: Return and Escape both cancel.
class DataConfirmSheet final : public SheetCard {
    Q_OBJECT

public:
    DataConfirmSheet(DataSheet sheet, Lang lang, std::function<void()> cancel, std::function<void()> confirm,
        QWidget* parent = nullptr);

    AppButton* cancelButton() const { return m_cancel; }
    AppButton* confirmButton() const { return m_confirm; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onCancel;
    AppButton* m_cancel;
    AppButton* m_confirm;
};

} // namespace zorvi::app

#pragma once

#include "HomeHistory/HomeHistoryModel.h"
#include "Kit/PageKit/SheetCard.h"

namespace zorvi::app {

class AppButton;
class TextLabel;

// The sheet that asks before a history row is deleted or sent to the
// service to be fixed: the case's symbol, the question, a one-line preview of
// the transcript and the two buttons. Both answers close the sheet first;
// the result reaches the user as a toast of the model.
class HistoryConfirmSheet final : public SheetCard {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;

    HistoryConfirmSheet(HistorySheet sheet, HomeHistoryModel& home, Lang lang, QWidget* parent = nullptr);

    AppButton* cancelButton() const { return m_cancel; }
    AppButton* confirmButton() const { return m_confirm; }
    TextLabel* preview() const { return m_preview; }
    // The transcript on one line: every line feed a space.
    static QString previewText(const std::string& text);

    void cancel();
    void confirm();

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HistorySheet m_sheet;
    HomeHistoryModel& m_home;
    Lang m_lang;
    AppButton* m_cancel {nullptr};
    AppButton* m_confirm {nullptr};
    TextLabel* m_preview {nullptr};
};

} // namespace zorvi::app

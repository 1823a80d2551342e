#pragma once

#include <QWidget>

namespace zorvi::app {

class AppButton;
class DictionaryPageModel;
class NoticeBar;

// What the dictionary shows for the "Learned" filter: the corrections,
// spellings and names learned from the user's own fixes, each with what it
// now means, when it was learned and "Undo"; a bar with "Turn on" while
// learning is off (the rows then dimmed), or a dashed box while nothing was
// learned yet.
class LearnedList final : public QWidget {
    Q_OBJECT

public:
    explicit LearnedList(DictionaryPageModel& model, QWidget* parent = nullptr);

    NoticeBar* learningOffBar() const { return m_bar; }
    // The rows' column; none while the empty box shows.
    QWidget* rows() const { return m_rows; }
    QWidget* emptyBox() const { return m_empty; }
    const QList<AppButton*>& undoButtons() const { return m_undo; }

private:
    NoticeBar* m_bar {nullptr};
    QWidget* m_rows {nullptr};
    QWidget* m_empty {nullptr};
    QList<AppButton*> m_undo;
};

} // namespace zorvi::app

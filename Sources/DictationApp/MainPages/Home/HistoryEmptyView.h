#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

class TextLabel;

// What the history shows before the first dictation: the face and one line
// that says how to dictate, centred in the page's width.
class HistoryEmptyView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double lineWidth = 380;

    explicit HistoryEmptyView(const QString& text, QWidget* parent = nullptr);

    TextLabel* line() const { return m_line; }

private:
    TextLabel* m_line;
};

} // namespace zorvi::app

#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zorvi::app {

class PlainButton;
class TextLabel;

// The top of the editor and polish screens: a back link to the list, then the
// screen's title with an optional status at its end (green with a check mark
// when it reports success, muted otherwise).
class TransformsSubHeader final : public QWidget {
    Q_OBJECT

public:
    TransformsSubHeader(QString backTitle, QString title, std::optional<QString> status, bool statusOk,
        std::function<void()> onBack, QWidget* parent = nullptr);

    PlainButton* backButton() const { return m_back; }
    TextLabel* titleLabel() const { return m_title; }
    // None while no status shows.
    TextLabel* statusLabel() const { return m_status; }
    bool showsCheckMark() const { return m_check; }

private:
    PlainButton* m_back;
    TextLabel* m_title;
    TextLabel* m_status {nullptr};
    bool m_check {false};
};

} // namespace zorvi::app

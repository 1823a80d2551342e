#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zorvi::app {

class AppButton;
class PlainButton;
class TextLabel;

// The card with which a page teaches one thing: the face picture, a title, a
// message, small chips, an optional link, an optional action button at the
// trailing end and a close button in the top trailing corner. The page that
// makes it decides whether it shows and what its buttons do: the card only
// reports the clicks.
class TeachingBanner final : public RoundedBox {
    Q_OBJECT

public:
    struct Content {
        // Empty: no title line, and the message stands in its place in medium weight.
        QString title;
        QString message;
        // Distinct texts, in order.
        QStringList chips {};
        std::optional<QString> link {};
        std::optional<QString> action {};
    };

    static constexpr int minimumHeight = 104;
    static constexpr int faceSide = 80;

    explicit TeachingBanner(Content content, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* messageLabel() const { return m_message; }
    const QList<QWidget*>& chips() const { return m_chips; }
    PlainButton* linkButton() const { return m_link; }
    AppButton* actionButton() const { return m_action; }
    PlainButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void linkClicked();
    void actionClicked();
    void closeClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeCloseButton();

    Content m_content;
    TextLabel* m_title {nullptr};
    TextLabel* m_message {nullptr};
    QList<QWidget*> m_chips;
    PlainButton* m_link {nullptr};
    AppButton* m_action {nullptr};
    PlainButton* m_close {nullptr};
};

} // namespace zorvi::app

#pragma once

#include "Kit/Drawing/RoundedBox.h"

#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;

namespace zorvi::app {

// The card with which the home page teaches one thing: the face, a title and
// a message, a link or an action button, and a close button.
class HomeBannerCard final : public RoundedBox {
    Q_OBJECT

public:
    struct Link {
        QString title;
        std::function<void()> action;
    };
    struct Parts {
        QString title;
        QString message;
        std::optional<Link> link {};
        std::optional<Link> action {};
        std::function<void()> onClose {};
        QString closeLabel {};
    };

    explicit HomeBannerCard(Parts parts, QWidget* parent = nullptr);

    QAbstractButton* linkButton() const { return m_link; }
    QAbstractButton* actionButton() const { return m_action; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    QAbstractButton* m_link {nullptr};
    QAbstractButton* m_action {nullptr};
    QAbstractButton* m_close {nullptr};
};

} // namespace zorvi::app

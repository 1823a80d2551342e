#pragma once

#include "Kit/PageKit/PageAction.h"
#include "Kit/PageKit/PageTabs.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

namespace zorvi::app {

class AppButton;
class PageTabRow;
class TextLabel;

// The frame of a page of the main window, top to bottom 16 apart: the title
// with the header buttons and an optional accessory at its trailing end, an
// optional teaching banner, an optional tab row, and the page's content. It
// takes the width offered and sits at the top; the page area adds the margins.
class PageTemplate final : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        QString title;
        QList<PageAction> actions {};
        std::optional<PageTabs> tabs {};
        // Placed as it draws itself, under the header.
        QWidget* banner {nullptr};
        QWidget* accessory {nullptr};
    };

    PageTemplate(Parts parts, QWidget* content, QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    const QList<AppButton*>& buttons() const { return m_buttons; }
    PageTabRow* tabRow() const { return m_tabRow; }
    QWidget* content() const { return m_content; }

private:
    TextLabel* m_title {nullptr};
    QList<AppButton*> m_buttons;
    PageTabRow* m_tabRow {nullptr};
    QWidget* m_content {nullptr};
};

} // namespace zorvi::app

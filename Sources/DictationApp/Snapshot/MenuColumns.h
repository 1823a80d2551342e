#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QMenu;

namespace zorvi::app {

// Menus drawn as columns of opened menus, side by side, without opening any:
// each column its title over a card of the menu's lines (title, and its key
// text in the secondary colour), separators as thin dividers. Right to left
// puts the first column at the right edge; the key texts still read left to
// right. The view takes the size its columns need.
class MenuColumns final : public QWidget {
public:
    struct Column {
        QString title;
        // Not owned: it outlives the view.
        QMenu* menu;
    };

    MenuColumns(std::vector<Column> columns, bool rtl, QWidget* parent = nullptr);

    // The item's shortcut as the column shows it, in the portable form the
    // desktop writes it ("Ctrl+Q", "Ctrl+Shift+Z"); empty without a shortcut.
    static QString keyText(const QAction& action);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Measured {
        int width;
        int height;
    };
    Measured measure(const Column& column) const;

    std::vector<Column> m_columns;
    bool m_rtl;
};

} // namespace zorvi::app

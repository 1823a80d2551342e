#pragma once

#include "History/HistoryRow.h"
#include "Interface/K.h"
#include "Interface/Lang.h"

#include <QList>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

class QAbstractButton;
class QMenu;

namespace zorvi::app {

class AppTile;
class HomePageModel;
class RowIconButton;

// One saved dictation of the home page's history: its time, its
// application's tile, its paragraphs each in its own direction, the
// as-spoken or status line, and every action the row lists. The row shows
// what the row record says and hands every action to the page's history
// model; a click or Return copies a done row.
class HistoryRowView final : public QWidget {
    Q_OBJECT

public:
    // One entry of the "More" menu: a text with its action, or a separator.
    struct MenuEntry {
        std::optional<K> title {};
        std::optional<RowAction> action {};
        bool destructive {false};
        bool operator==(const MenuEntry&) const = default;
    };

    // Where everything of a row lies at a width, in left-to-right terms.
    struct Geometry {
        double height {0};
        QRectF time;
        QRectF tile;
        QRectF column;
        std::vector<QRectF> paragraphs;
        std::optional<QRectF> originalTag;
        std::optional<QRectF> originalLink;
        std::optional<QRectF> statusSymbol;
        std::optional<QRectF> statusText;
        std::optional<QRectF> statusDot;
        std::optional<QRectF> statusLink;
        QRectF hover;
        QRectF more;
    };

    static constexpr double margin = 10;

    HistoryRowView(HistoryRow row, HomePageModel& page, QWidget* parent = nullptr);

    const HistoryRow& row() const { return m_row; }
    // The model's hover, focus or playback changed.
    void refreshState();
    // The application's icon arrived.
    void refreshIcon();

    static Geometry rowGeometry(const HistoryRow& row, double width, Lang lang);
    static int heightFor(const HistoryRow& row, int width, Lang lang);
    // `heightFor` guessed without laying out the row's text: close for most
    // rows, exact for none, and far cheaper.
    static int estimatedHeightFor(const HistoryRow& row, int width, Lang lang);
    // The "More" menu's entries for the row, in order; the play entry reads
    // Pause while the row's recording plays.
    static std::vector<MenuEntry> menuEntries(const HistoryRow& row, bool playing);
    // The hover buttons the row lists, in order: copy, play, flag.
    static std::vector<RowAction> hoverActions(const HistoryRow& row);

    bool showsActions() const;
    bool highlighted() const;
    const QList<RowIconButton*>& hoverButtons() const { return m_hoverButtons; }
    RowIconButton* moreButton() const { return m_more; }
    // "Redo AI edit" under an undone edit, or "Retry" / "Recover" on the status line.
    QAbstractButton* lineLink() const { return m_lineLink; }
    AppTile* tile() const { return m_tile; }
    // The menu as it would open now (the caller owns it).
    QMenu* makeMenu();
    // Its pop-up menu is open now.
    bool menuOpen() const { return m_menuOpen; }

    // The row's action, as its buttons and menu perform it.
    void perform(RowAction action);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The row's geometry at its width, laid out once for its layout and its paints.
    const Geometry& boxes() const;
    void place();
    void openMenu();
    void copy();
    Lang lang() const;
    QRectF mirrored(const QRectF& box) const;

    HistoryRow m_row;
    HomePageModel& m_page;
    AppTile* m_tile;
    QList<RowIconButton*> m_hoverButtons;
    RowIconButton* m_more;
    QAbstractButton* m_lineLink {nullptr};
    bool m_menuOpen {false};
    struct PlacedBoxes {
        int width {0};
        Lang lang {Lang::en};
        Geometry geometry;
    };
    mutable std::optional<PlacedBoxes> m_boxes;
};

} // namespace zorvi::app

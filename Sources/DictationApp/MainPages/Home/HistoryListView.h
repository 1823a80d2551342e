#pragma once

#include "History/HistoryList.h"
#include "Interface/Lang.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractScrollArea;

namespace zorvi::app {

class HistoryRowView;
class HomePageModel;
class RowMenuPanel;

// The history's day sections and rows. Only the rows on screen (and a
// screen's worth around them) exist as widgets and have their text laid out:
// the list places every row by a guess at its height, lays out a row's text
// when it scrolls near (once per width and content), places the rows again
// by what it measured, and scrolls by as much as the rows above the screen
// moved, so that what the user looks at stays put. A long history costs its
// visible rows, not one layout and one widget per dictation.
class HistoryListView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double sectionGap = 14;
    static constexpr double rowGap = 2;

    explicit HistoryListView(HomePageModel& page, QWidget* parent = nullptr);

    // The sections to show; rows that stayed the same keep their widgets.
    void setList(const HistoryList& list);
    // Hover, focus or playback changed: the rows on screen redraw.
    void refreshRows();
    void refreshIcons();

    // The row widgets that exist now, top to bottom.
    std::vector<HistoryRowView*> rowViews() const;
    HistoryRowView* rowView(const std::string& rowId) const;
    // The widget of a row, made now if it is not on screen, with the row scrolled into view.
    HistoryRowView* reveal(const std::string& rowId);
    // Where a row lies in the list, once laid out at the current width.
    std::optional<QRect> rowRect(const std::string& rowId) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The drawn menu of the row the model says is open, while no pop-up shows it.
    RowMenuPanel* menuPanel() const { return m_menuPanel; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        const HistoryRow* row {nullptr};
        int section {0};
        double top {0};
        double height {0};
        // The height was measured at the laid-out width, not guessed.
        bool measured {false};
    };
    struct Title {
        QString text;
        double top {0};
        double height {0};
    };
    struct Measured {
        int width {0};
        Lang lang {Lang::en};
        std::string text;
        bool showsOriginal {false};
        HistoryStatus status {HistoryStatus::done};
        std::size_t hoverCount {0};
        int height {0};
    };

    void layOut(int width) const;
    // The tops of the titles and rows, one under the other by their heights.
    void stack() const;
    // Measures the rows in `band` that were guessed and stacks the list
    // again; whether any height changed.
    bool measureRowsIn(const QRect& band);
    const Measured* measured(const HistoryRow& row, int width) const;
    int measure(const HistoryRow& row, int width) const;
    // Makes the widgets of the rows in (or near) the visible part and drops the others.
    // With `settle`, the page takes the list's new height at once (a scroll
    // step, not a layout pass, asked for it).
    void materialise(bool settle = false);
    // Where the anchor row's top lies in the scroll area's viewport.
    int onScreen(std::size_t row) const;
    // Scrolls so that the anchor row is where it was; whether it got there.
    bool keepAnchor();
    QRect visibleBand() const;
    void watchScrollArea();
    void showMenuPanel();
    Lang lang() const;

    HomePageModel& m_page;
    std::vector<HistorySection> m_sections;
    mutable std::vector<Placed> m_rows;
    mutable std::vector<Title> m_titles;
    mutable int m_laidOutWidth {-1};
    mutable Lang m_laidOutLang {Lang::en};
    mutable double m_height {0};
    mutable std::map<std::string, Measured> m_measured;
    std::map<std::string, HistoryRowView*> m_views;
    QPointer<QAbstractScrollArea> m_scrollArea;
    // The first row on screen and where it was in the viewport before rows
    // above it were measured; kept until the page's height lets it back there.
    struct Anchor {
        std::size_t row {0};
        int onScreen {0};
    };
    std::optional<Anchor> m_anchor;
    bool m_materialising {false};
    RowMenuPanel* m_menuPanel {nullptr};
    std::string m_menuPanelRow;
};

} // namespace zorvi::app

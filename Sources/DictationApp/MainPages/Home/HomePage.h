#pragma once

#include "Models/HomePageModel.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

class HistoryListView;
class SearchField;
class PageTemplate;
class SheetOverlay;
class StatsStrip;
class TextLabel;

// The first page of the main window: "Home" with the search beside it; under
// it the bar of an unreadable history, today's figures, one teaching element,
// and the history by day or what stands in for it. The quiet-speaking guide
// takes the place of all but the title and the search while it is open. A
// row's delete or flag asks in a sheet over the window.
class HomePage final : public QWidget {
    Q_OBJECT

public:
    // The model outlives the page: it is the window's.
    explicit HomePage(HomePageModel& model, QWidget* parent = nullptr);
    ~HomePage() override;

    HomePageModel& model() const { return *m_model; }
    PageTemplate* frame() const { return m_frame; }
    SearchField* searchField() const { return m_search; }
    StatsStrip* statsStrip() const { return m_stats; }
    // The teaching element shown now; none when the slot is empty.
    QWidget* teachingView() const { return m_teaching; }
    QWidget* resetBar() const { return m_resetBar; }
    // What the history section shows now (the list, a card or a line).
    QWidget* historyView() const { return m_history; }
    HistoryListView* listView() const { return m_list; }
    QWidget* guideView() const { return m_guide; }
    // The confirmation sheet while one is open.
    QWidget* sheetView() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showContent();
    void showResetBar();
    void showTeaching();
    void showHistory();
    void showSheet();
    QWidget* makeTeaching();
    SheetOverlay* sheetOverlay();

    HomePageModel* m_model;
    PageTemplate* m_frame {nullptr};
    SearchField* m_search {nullptr};
    QWidget* m_body {nullptr};
    QVBoxLayout* m_column {nullptr};
    QWidget* m_resetBar {nullptr};
    StatsStrip* m_stats {nullptr};
    QWidget* m_teaching {nullptr};
    QWidget* m_historySlot {nullptr};
    QVBoxLayout* m_historyColumn {nullptr};
    QWidget* m_history {nullptr};
    HistoryListView* m_list {nullptr};
    std::optional<HomePageModel::Section> m_shownSection;
    QWidget* m_guide {nullptr};
    QPointer<SheetOverlay> m_sheet;
    std::optional<std::string> m_shownSheet;
};

} // namespace zorvi::app

#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "Models/DictionaryPageModel.h"

#include <QList>
#include <QPointer>
#include <optional>

class QVBoxLayout;

namespace zorvi::app {

class DictionaryListView;
class SearchField;
class ImportPreviewView;
class NoticeBar;
class PageTemplate;
class PlainButton;
class SortMenu;

// The dictionary page: "Dictionary" with Import and Add word, the teaching
// banner until it is closed, then the toolbar (search, filter chips, sort),
// the full warning, and the rows, the learned list, the empty state or the
// no-matches line. An open word-list import preview takes the page's place.
class DictionaryPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit DictionaryPage(DictionaryPageModel& model, QWidget* parent = nullptr);

    PageTemplate* frame() const { return m_frame; }
    QWidget* toolbar() const { return m_toolbar; }
    SearchField* searchField() const { return m_search; }
    const QList<PlainButton*>& chips() const { return m_chips; }
    PlainButton* sortButton() const { return m_sortButton; }
    // The open sort menu, while it is open.
    SortMenu* sortMenu() const;
    NoticeBar* fullWarning() const { return m_fullWarning; }
    // What stands under the toolbar now.
    QWidget* contentView() const { return m_content; }
    DictionaryListView* listView() const { return m_list; }
    ImportPreviewView* importView() const { return m_import; }

protected:
    QWidget* build() override;
    void replaced() override;
    bool upToDate() const override { return m_built == frameState(); }
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // Escape anywhere in the window closes the open sort menu.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the page's frame is made of; it is built again only when this changes.
    struct FrameState {
        Lang lang {Lang::en};
        std::optional<SettingsStore::ImportScreen> import;
        bool banner {false};
        bool empty {false};
        bool full {false};
        bool operator==(const FrameState&) const = default;
    };

    FrameState frameState() const;
    void buildToolbar();
    void refreshToolbar();
    void showContent();
    void placeSortMenu();

    DictionaryPageModel& m_model;
    std::optional<FrameState> m_built;
    PageTemplate* m_frame {nullptr};
    QVBoxLayout* m_column {nullptr};
    QWidget* m_toolbar {nullptr};
    SearchField* m_search {nullptr};
    QWidget* m_chipRow {nullptr};
    QList<PlainButton*> m_chips;
    PlainButton* m_sortButton {nullptr};
    QPointer<SortMenu> m_sortMenu;
    NoticeBar* m_fullWarning {nullptr};
    QWidget* m_contentSlot {nullptr};
    QVBoxLayout* m_contentColumn {nullptr};
    QWidget* m_content {nullptr};
    DictionaryListView* m_list {nullptr};
    ImportPreviewView* m_import {nullptr};
    bool m_watchingKeys {false};
};

} // namespace zorvi::app

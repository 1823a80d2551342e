#pragma once

#include "Kit/PageKit/RebuildingView.h"
#include "Models/SnippetsPageModel.h"

#include <QList>
#include <optional>

namespace zorvi::app {

class ImportPreviewView;
class PageTemplate;
class SnippetEditorView;
class SnippetRow;

// The snippets page: "Snippets" with Import and New snippet, a line on how
// cues work, then the worked example and the list of cues and texts, or the
// empty state; the privacy line at the foot. An open snippets import preview,
// else an open editor, takes the page's place.
class SnippetsPage final : public RebuildingView {
    Q_OBJECT

public:
    explicit SnippetsPage(SnippetsPageModel& model, QWidget* parent = nullptr);

    PageTemplate* frame() const { return m_frame; }
    ImportPreviewView* importView() const { return m_import; }
    SnippetEditorView* editorView() const { return m_editor; }
    // The empty state, the example card and the list: none while another view takes the page.
    QWidget* emptyState() const { return m_empty; }
    QWidget* exampleCard() const { return m_example; }
    const QList<SnippetRow*>& rows() const { return m_rows; }

protected:
    QWidget* build() override;
    bool upToDate() const override { return m_built == built(); }

private:
    struct Built {
        Lang lang {Lang::en};
        SnippetsPageModel::Shown shown {SnippetsPageModel::Shown::list};
        std::optional<SettingsStore::ImportScreen> import;
        const void* editor {nullptr};
        std::vector<Snippet> snippets;
        bool operator==(const Built&) const = default;
    };

    Built built() const;
    QWidget* makeList();

    SnippetsPageModel& m_model;
    std::optional<Built> m_built;
    PageTemplate* m_frame {nullptr};
    ImportPreviewView* m_import {nullptr};
    SnippetEditorView* m_editor {nullptr};
    QWidget* m_empty {nullptr};
    QWidget* m_example {nullptr};
    QList<SnippetRow*> m_rows;
};

} // namespace zorvi::app

#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

class AppButton;
class NaturalTextField;
class PlainButton;
class QField;
class RichPreview;
class RichTextEditor;
class SnippetsPageModel;
class TextLabel;

// The page on which one snippet is made or edited: its cue, its formatted
// text with the tools bold, italic, list and link, how it will paste with
// and without formatting, the save status, the counter against the limit and
// the error. There is no save button: every change is saved by itself.
class SnippetEditorView final : public QWidget {
    Q_OBJECT

public:
    explicit SnippetEditorView(SnippetsPageModel& model, QWidget* parent = nullptr);

    PlainButton* backButton() const { return m_back; }
    TextLabel* title() const { return m_title; }
    // The status line's text; none while no status shows.
    TextLabel* statusText() const { return m_statusText; }
    AppButton* deleteButton() const { return m_delete; }
    QField* cueField() const { return m_cue; }
    RichTextEditor* editor() const { return m_editor; }
    const QList<PlainButton*>& tools() const { return m_tools; }
    QWidget* linkField() const { return m_linkRow; }
    NaturalTextField* linkAddress() const { return m_linkAddress; }
    AppButton* addLinkButton() const { return m_addLink; }
    TextLabel* counter() const { return m_counter; }
    RichPreview* richPreview() const { return m_richPreview; }
    // The plain preview's lines, in order.
    QList<TextLabel*> plainLines() const;
    TextLabel* errorText() const { return m_errorText; }
    // What the last paste left out; hidden when it took everything.
    TextLabel* pasteNotice() const { return m_pasteNotice; }

private:
    QWidget* makeToolbar();
    QWidget* makeLinkField();
    QWidget* makePreview();
    void refresh();
    void showPlainLines();

    SnippetsPageModel& m_model;
    PlainButton* m_back {nullptr};
    TextLabel* m_title {nullptr};
    QWidget* m_status {nullptr};
    TextLabel* m_statusText {nullptr};
    AppButton* m_delete {nullptr};
    QField* m_cue {nullptr};
    QList<PlainButton*> m_tools;
    QWidget* m_linkRow {nullptr};
    NaturalTextField* m_linkAddress {nullptr};
    AppButton* m_addLink {nullptr};
    RichTextEditor* m_editor {nullptr};
    TextLabel* m_counter {nullptr};
    TextLabel* m_pasteNotice {nullptr};
    RichPreview* m_richPreview {nullptr};
    QWidget* m_plain {nullptr};
    QVBoxLayout* m_plainColumn {nullptr};
    QWidget* m_error {nullptr};
    TextLabel* m_errorText {nullptr};
};

} // namespace zorvi::app

#pragma once

#include "Profile/Snippet.h"

#include <QWidget>

namespace zorvi::app {

class SnippetsPageModel;
class SymbolView;
class TextLabel;

// One snippet of the list: its cue in quotes, its text on one line, the
// imported badge and the pencil. The row under the pointer is marked in the
// store and filled; a click opens the snippet in the editor.
class SnippetRow final : public QWidget {
    Q_OBJECT

public:
    SnippetRow(const Snippet& snippet, SnippetsPageModel& model, QWidget* parent = nullptr);

    const Snippet& snippet() const { return m_snippet; }
    TextLabel* cue() const { return m_cue; }
    TextLabel* text() const { return m_text; }
    QWidget* badge() const { return m_badge; }
    QWidget* pencil() const;
    bool hovered() const;
    // The pencil's opacity now.
    double pencilOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showHover();

    Snippet m_snippet;
    SnippetsPageModel& m_model;
    TextLabel* m_cue {nullptr};
    TextLabel* m_text {nullptr};
    QWidget* m_badge {nullptr};
    SymbolView* m_pencil {nullptr};
    bool m_pressed {false};
};

} // namespace zorvi::app

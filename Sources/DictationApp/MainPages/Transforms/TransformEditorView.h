#pragma once

#include <QWidget>

namespace zorvi::app {

class NaturalTextBox;
class ShortcutBox;
class TransformsPageModel;
class TransformsSubHeader;

// The editor of one custom transform: its name, shortcut, prompt and up to
// five writing samples, each edit passed to the page state, which checks and
// saves the draft by itself; the delete button once the transform exists.
class TransformEditorView final : public QWidget {
    Q_OBJECT

public:
    explicit TransformEditorView(TransformsPageModel& page, QWidget* parent = nullptr);

    TransformsSubHeader* header() const { return m_header; }
    ShortcutBox* shortcutBox() const { return m_shortcut; }

private:
    TransformsSubHeader* m_header {nullptr};
    ShortcutBox* m_shortcut {nullptr};
};

} // namespace zorvi::app

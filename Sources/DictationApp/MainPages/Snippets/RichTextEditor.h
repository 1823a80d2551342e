#pragma once

#include "Styles/RichDoc.h"
#include "Styles/RichTool.h"

#include <QTextEdit>
#include <functional>

namespace zorvi::app {

class RichTextLook;

// The snippet editor's text: a Qt rich-text field whose characters carry
// only the marks of formatted snippets (bold, italic, a link) and list marks
// typed as text. The fonts, colours and underlines are drawn from the marks
// and never stored; each paragraph takes the direction of its own first
// letter. Pasted or dropped formatting keeps only what a snippet can hold.
// After every change the whole text is read back as a document and handed on.
class RichTextEditor final : public QTextEdit {
    Q_OBJECT

public:
    RichTextEditor(const RichDoc& doc, std::function<void(const RichDoc&)> edited, QWidget* parent = nullptr);

    // Runs a toolbar command on the selection (or, for bold and italic
    // without one, on what is typed next).
    void apply(const RichTool& tool);
    RichDoc doc() const;

Q_SIGNALS:
    // After every paste or drop: whether its end was cut off, and whether
    // formatting nested too deeply was left out.
    void pasteTaken(bool shortened, bool flattened);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    void changed();
    void toggleMark(int mark);
    void toggleBullets();
    void addLink(const QString& address);

    std::function<void(const RichDoc&)> m_edited;
    RichTextLook* m_look;
    RichDoc m_last;
};

} // namespace zorvi::app

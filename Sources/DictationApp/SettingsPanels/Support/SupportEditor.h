#pragma once

#include "Interface/Lang.h"

#include <QWidget>

class QPlainTextEdit;

namespace zorvi::app {

class TextLabel;

// The message box of the support sheet: a 150-high framed editor with the
// entry's placeholder over it while it is empty. The owner holds the text:
// typed text arrives through `textTyped`, and `setBoundText` replaces the
// shown text only when it differs, so typing is never disturbed.
class SupportEditor final : public QWidget {
    Q_OBJECT

public:
    static constexpr int editorHeight = 150;

    explicit SupportEditor(QString placeholder, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    TextLabel* placeholder() const { return m_placeholder; }
    void setBoundText(const QString& text);
    void setContentDirection(Qt::LayoutDirection direction);
    // The frame turns to the danger colour over the limit.
    void setOverLimit(bool over);
    bool overLimit() const { return m_overLimit; }

Q_SIGNALS:
    void textTyped(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook();
    void place();

    QPlainTextEdit* m_editor;
    TextLabel* m_placeholder;
    bool m_overLimit {false};
    bool m_focusedOnce {false};
};

} // namespace zorvi::app

#pragma once

#include <QString>
#include <QWidget>

class QTextEdit;

namespace zorvi::app {

// A multi-line text box whose writing direction follows its own text (the
// placeholder's while empty), so that Arabic starts at the right and Latin at
// the left in either interface language. The owner holds the text: every edit
// reports the whole new text through `edited`, and `setText` replaces what is
// shown only when it differs. It grows with its text between the first and
// last of its line range, then scrolls. Its lines stand `lineGap` apart
// beyond the font's own spacing. The outline is red with an error
// (and no focus halo then), the accent with the focus, else the control colour.
class NaturalTextBox final : public QWidget {
    Q_OBJECT

public:
    struct Lines {
        int least {1};
        int most {12};
    };

    NaturalTextBox(QString text, QString placeholder, int minHeight, Lines lines, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setHasError(bool hasError);
    bool hasError() const { return m_hasError; }
    void setFocusedRing(bool ring);
    // Focus, with the insertion point at this UTF-16 position.
    void focusAt(int position);
    int cursorPosition() const;
    bool hasTextFocus() const;
    Qt::LayoutDirection textDirection() const;
    QTextEdit* editor() const { return m_edit; }
    // The room between two lines beyond the font's own line spacing.
    static constexpr double lineGap = 4;

    // Whether the outline shows the focus look and the halo; for the painter and the tests.
    bool showsFocusLook() const;
    bool showsHalo() const;

Q_SIGNALS:
    void edited(const QString& text);
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyDirection();
    void applyContext();
    void fitHeight();
    void applyLineGap();

    QTextEdit* m_edit;
    QString m_placeholder;
    int m_minHeight;
    Lines m_lines;
    bool m_hasError {false};
    bool m_focusedRing {false};
    bool m_settingText {false};
    bool m_spacingLines {false};
    // The text last reported or given, so that a change of look alone is no edit.
    QString m_shown;
};

} // namespace zorvi::app

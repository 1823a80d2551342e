#pragma once

#include <QWidget>

namespace zorvi::app {

class NaturalTextField;

// The field in which the user types the confirmation word: monospaced, left
// to right in every language, 32 tall on the surface colour, outlined in the
// danger colour with a soft danger ring while it has the focus.
class DeleteConfirmField final : public QWidget {
    Q_OBJECT

public:
    // The ring's frame reaches this far beyond the field on every side.
    static constexpr int ring = 3;
    static constexpr int fieldHeight = 32;

    explicit DeleteConfirmField(QWidget* parent = nullptr);

    NaturalTextField* field() const { return m_field; }
    void setFocused(bool focused);
    bool focusShown() const { return m_focused; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyColours();

    NaturalTextField* m_field;
    bool m_focused {false};
};

} // namespace zorvi::app

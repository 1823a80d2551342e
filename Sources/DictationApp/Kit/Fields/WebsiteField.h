#pragma once

#include <QWidget>

namespace zorvi::app {

class NaturalTextField;

// The website input of the add-website sheet: a single-line field that reads
// left to right in either language, on a rounded box outlined in the danger
// colour while there is an error, in the accent colour while it has the focus,
// and in the control colour otherwise, with a soft ring around the outline for
// an error or the focus. The widget keeps a margin of the ring's width around
// the box. It holds no text of its own: the owner passes the form's values.
class WebsiteField final : public QWidget {
    Q_OBJECT

public:
    // How far the ring reaches beyond the box on every side.
    static constexpr int ringReach = 3;

    explicit WebsiteField(QWidget* parent = nullptr);

    NaturalTextField* field() const { return m_field; }
    void setBoundText(const QString& text);
    void setHasError(bool hasError);
    void setFocused(bool focused);
    bool hasError() const { return m_hasError; }
    bool focused() const { return m_focused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Every change the user makes.
    void textTyped(const QString& text);
    void focusChanged(bool focused);
    void editingEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLook();

    NaturalTextField* m_field;
    bool m_hasError {false};
    bool m_focused {false};
};

} // namespace zorvi::app

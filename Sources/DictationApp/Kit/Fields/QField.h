#pragma once

#include <QWidget>

namespace zorvi::app {

class NaturalTextField;

// The text field of the edit sheets: a `NaturalTextField` in Readex Pro
// (14 px, 15.5 in Arabic) on a 32 px rounded box, outlined in the palette's
// danger colour while the form shows an error.
class QField final : public QWidget {
    Q_OBJECT

public:
    explicit QField(QString placeholder, QWidget* parent = nullptr);

    NaturalTextField* field() const { return m_field; }
    void setBoundText(const QString& text);
    void setHasError(bool hasError);
    bool hasError() const { return m_hasError; }
    void setFocusOnAppear(bool focus);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLook();

    NaturalTextField* m_field;
    bool m_hasError {false};
};

} // namespace zorvi::app

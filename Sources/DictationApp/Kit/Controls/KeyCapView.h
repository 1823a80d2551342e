#pragma once

#include <QString>
#include <QWidget>

namespace zorvi::app {

class TextBlock;
struct ThemeContext;

// One keyboard key drawn as a key cap: its name on a rounded cap with a
// 1 px lower edge, as wide as the name; it keeps that size.
class KeyCapView final : public QWidget {
    Q_OBJECT

public:
    explicit KeyCapView(QString text, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TextBlock block(const ThemeContext& context) const;

    QString m_text;
};

} // namespace zorvi::app

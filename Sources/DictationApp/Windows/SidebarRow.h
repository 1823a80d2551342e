#pragma once

#include <QAbstractButton>
#include <string>

namespace zorvi::app {

// One clickable row of a window's sidebar: a symbol and a one-line title
// (shrinking to 0.85 of its size before it is cut), on a raised rounded
// background while selected. No hover look of its own; the whole row takes
// the click.
class SidebarRow final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int rowHeight = 34;

    SidebarRow(QString title, std::string icon, bool selected, QWidget* parent = nullptr);

    const std::string& icon() const { return m_icon; }
    bool isSelected() const { return m_selected; }
    // How far the title is shrunk to fit the row's width: 1 when it fits,
    // never below 0.85 (beyond that it is cut).
    double titleScale() const;
    // The title's room beside the symbol.
    double titleWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    double scaleFor(double naturalWidth) const;

    std::string m_icon;
    bool m_selected;
};

} // namespace zorvi::app

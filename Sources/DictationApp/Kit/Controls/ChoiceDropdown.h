#pragma once

#include <QAbstractButton>
#include <QStringList>

namespace zorvi::app {

// A pop-up menu button: it shows the selected option's title with a chevron,
// and its menu lists every title in order. Options are identified by their
// position; the owner keeps the values and the selection, and hears of a
// choice through `chosen`.
class ChoiceDropdown final : public QAbstractButton {
    Q_OBJECT

public:
    ChoiceDropdown(QStringList titles, int selected, QWidget* parent = nullptr);

    const QStringList& titles() const { return m_titles; }
    int selected() const { return m_selected; }
    void setSelected(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void openMenu();

    QStringList m_titles;
    int m_selected;
};

} // namespace zorvi::app

#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QStringList>

namespace zorvi::app {

// A pop-up menu button: it shows the selected option's title with a chevron,
// and its menu lists every title in order. Options are identified by their
// position; the owner keeps the values and the selection, and hears of a
// choice through `chosen`. Options may carry a picture before their title,
// in the menu and in the box; with no option selected the box shows a
// placeholder. Assistive technologies read the box by the title it shows.
class ChoiceDropdown final : public QAbstractButton {
    Q_OBJECT

public:
    ChoiceDropdown(QStringList titles, int selected, QWidget* parent = nullptr);

    const QStringList& titles() const { return m_titles; }
    int selected() const { return m_selected; }
    void setSelected(int index);
    // A picture per option (a null image leaves its room empty), which may come later.
    void setIcon(int index, const QImage& icon);
    const QList<QImage>& icons() const { return m_icons; }
    // The text shown, muted, while no option is selected.
    void setPlaceholder(const QString& placeholder);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void openMenu();
    void nameShown();
    bool showsIcon() const;

    QStringList m_titles;
    int m_selected;
    QList<QImage> m_icons;
    QString m_placeholder;
};

} // namespace zorvi::app

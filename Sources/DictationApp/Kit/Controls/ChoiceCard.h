#pragma once

#include <QAbstractButton>
#include <QString>

class QVBoxLayout;

namespace zorvi::app {

// A selectable card: any content, padded, on a rounded rectangle that is one
// big button. Selected, it is filled with `cardSelected` inside a 2 wide
// `accent` border; otherwise `window` inside a 1 wide `divider` border. The
// whole rectangle takes clicks, which only report `clicked`: the card shows a
// new selection when its owner passes it. It has no hover or pressed look.
class ChoiceCard : public QAbstractButton {
    Q_OBJECT

public:
    // `label` names the card for assistive technologies.
    ChoiceCard(bool selected, double radius, double padding, QString label, QWidget* parent = nullptr);

    bool selected() const { return isChecked(); }
    void setSelected(bool selected);
    // The content, stretched over the width and at the top; clicks on it reach the card.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The selection is the owner's: a click leaves it as it is.
    void nextCheckState() override { }

private:
    void toggledBySomeoneElse();

    double m_radius;
    QVBoxLayout* m_column;
    // The owner is setting the selection (every other change of it is a choice).
    bool m_settingSelection {false};
    QWidget* m_content {nullptr};
};

} // namespace zorvi::app

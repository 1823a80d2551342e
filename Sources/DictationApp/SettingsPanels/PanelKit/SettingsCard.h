#pragma once

#include <QWidget>

class QVBoxLayout;

namespace zorvi::app {

// A rounded card that groups settings rows: the rows touch (each draws its
// own separator), on the window colour, outlined 1 px in the divider colour.
class SettingsCard final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsCard(QWidget* parent = nullptr);

    // Appends a row under the ones already in the card.
    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_rows;
};

} // namespace zorvi::app

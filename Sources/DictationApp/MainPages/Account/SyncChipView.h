#pragma once

#include "Interface/Lang.h"
#include "Settings/SyncChip.h"

#include <QWidget>

namespace zorvi::app {

class RingSpinner;
class TextLabel;

// The state of the profile's sync beside the account's name: a green dot and
// "Synced", a small turning ring and "Syncing…", or an orange dot and
// "Couldn't sync — retrying", on a capsule of the state's colour.
class SyncChipView final : public QWidget {
    Q_OBJECT

public:
    SyncChipView(SyncChip chip, bool animate, Lang lang, QWidget* parent = nullptr);

    SyncChip chip() const { return m_chip; }
    TextLabel* label() const { return m_label; }
    // Present while syncing.
    RingSpinner* spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SyncChip m_chip;
    TextLabel* m_label {nullptr};
    RingSpinner* m_spinner {nullptr};
};

} // namespace zorvi::app

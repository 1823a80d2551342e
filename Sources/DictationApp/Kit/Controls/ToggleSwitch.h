#pragma once

#include "Kit/Theme/ColourRole.h"

#include <QAbstractButton>
#include <optional>

namespace zorvi::app {

// The on/off switch. It never changes itself: a click asks for the opposite
// of the value it shows (`changeRequested`), and it moves only when the owner
// passes the new value. Laid out left to right in every language, so "on"
// puts the knob at the right in Arabic too.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(bool isOn, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool isOn);
    // The track's colour when on; the palette's accent when absent.
    void setTint(std::optional<QColor> tint);

    QSize sizeHint() const override;

Q_SIGNALS:
    void changeRequested(bool isOn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QColor> m_tint;
    // While setOn moves the state: the owner's own change, not a request.
    bool m_settingOn {false};
};

} // namespace zorvi::app

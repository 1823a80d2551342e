/*
 * Creates a toggle, attaches a helper that keeps its tint matched to the palette, and forwards its
 * change requests to the caller.
 */
#include "SettingsPanels/PanelKit/PanelSwitch.h"

#include "Kit/Controls/ToggleSwitch.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>

namespace zorvi::app {

namespace {

// Keeps the switch's tint on the success colour of its window's palette.
class SuccessTint final : public QObject {
public:
    // Being a child of the toggle, the filter lives exactly as long as the switch it watches.
    explicit SuccessTint(ToggleSwitch* toggle)
        : QObject(toggle)
        , m_toggle(toggle)
    {
        toggle->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A new parent can bring a different theme context, so it also refreshes the tint.
        if (watched == m_toggle && (Themed::isContextChange(event) || event->type() == QEvent::ParentChange))
            apply();
        // False lets the toggle handle the event itself as well.
        return false;
    }

private:
    void apply() { m_toggle->setTint(ThemeContext::of(m_toggle).palette().success); }

    ToggleSwitch* m_toggle;
};

} // namespace

ToggleSwitch* PanelSwitch::make(bool isOn, std::function<void(bool)> onChange, QWidget* parent)
{
    auto* toggle = new ToggleSwitch(isOn, parent);
    new SuccessTint(toggle);
    // An empty callback is not connected, since calling it would throw.
    if (onChange)
        QObject::connect(toggle, &ToggleSwitch::changeRequested, toggle, std::move(onChange));
    return toggle;
}

} // namespace zorvi::app

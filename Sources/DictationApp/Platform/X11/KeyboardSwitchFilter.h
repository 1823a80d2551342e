#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <memory>

class QSocketNotifier;

namespace zorvi::app {

// The X server tells every client "new keyboard" each time the core keyboard
// takes its keys from another device: the display's keyboard after a synthetic
// key (our own paste included), and back. Qt reads the whole keymap again on
// each such notice, a dozen round trips on the main thread just as the talk
// key goes down. When every keyboard device attached to the core keyboard has
// the same map, such a switch changes nothing, and this filter keeps the
// notice from Qt. It follows the devices' maps and the device list on an X
// connection of its own, so the map is read once per real change, never on a
// press; when the devices differ, every notice passes as before, and when a
// change ends their being alike, Qt is told to read the map again.
// Inert without an X display or XKB. Main thread.
class KeyboardSwitchFilter final : public QObject, private QAbstractNativeEventFilter {
public:
    explicit KeyboardSwitchFilter(QObject* parent = nullptr);
    ~KeyboardSwitchFilter() override;
    KeyboardSwitchFilter(const KeyboardSwitchFilter&) = delete;
    KeyboardSwitchFilter& operator=(const KeyboardSwitchFilter&) = delete;

    // Whether it follows the keyboards of an X display.
    bool following() const { return m_notifier != nullptr; }
    // Whether every keyboard device of the core keyboard has the same map
    // now, so that a switch between them is kept from Qt.
    bool keyboardsAlike() const { return m_alike; }
    // Notices kept from Qt so far.
    int noticesKept() const { return m_kept; }
    // How many times the devices' maps were read so far: once at the start
    // and once per change of a map or of the devices, never for a switch.
    int mapReads() const { return m_mapReads; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void drain();
    // Reads every keyboard device's map again; tells Qt when their being alike ended.
    void compare();
    void tellQtToReadTheMap();

    struct Display;
    std::unique_ptr<Display> m_display;
    QSocketNotifier* m_notifier {nullptr};
    bool m_alike {false};
    int m_kept {0};
    int m_mapReads {0};
};

} // namespace zorvi::app
